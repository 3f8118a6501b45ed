// The page's scanlines, by the window's rule: one band a line of the screen where the
// canvas rows can show it, faint or none where they cannot, never a beat.
import assert from 'node:assert/strict';
import test from 'node:test';

import { scanlineLights as lightsBy } from '../../platform/web/shell/scanlines.js';
import { lookTable } from './look_table.mjs';

const scanlineLights = (rows, lines) => lightsBy(rows, lines, lookTable);

// The local least values, a run of equal ones counted once.
function bands(lights) {
  let count = 0;
  let last = 0;
  for (let y = 1; y < lights.length; y++) {
    const change = lights[y] - lights[y - 1];
    if (change === 0) continue;
    if (change > 0 && last < 0) count++;
    last = change < 0 ? -1 : 1;
  }
  return count;
}

// How much the mean light over a whole number of lines (sixteen rows or more) swings along
// the picture: a beat swings it.
function swing(lights, rowsPerLine) {
  const span = rowsPerLine * Math.ceil(16 / rowsPerLine);
  const whole = Math.floor(span);
  const part = span - whole;
  let least = 256;
  let most = 0;
  for (let y = 0; y + whole + 1 <= lights.length; y++) {
    let sum = part * lights[y + whole];
    for (let i = 0; i < whole; i++) sum += lights[y + i];
    least = Math.min(least, sum / span);
    most = Math.max(most, sum / span);
  }
  return most - least;
}

test('each line of the screen is one band at twice and three times', () => {
  for (const [name, lines, rows] of [['slots-a 2x', 350, 960], ['slots-a 3x', 350, 1440],
    ['slots-c 2x', 200, 480], ['slots-c 3x', 200, 720], ['slots-c 4.5x', 200, 1080]]) {
    const lights = scanlineLights(rows, lines);
    assert.equal(lights.length, rows, name);
    assert.ok(Math.abs(bands(lights) - lines) <= 3, `${name}: ${bands(lights)} bands for ${lines} lines`);
    assert.ok(Math.max(...lights) >= 240 && Math.min(...lights) <= 180, name);
    assert.ok(swing(lights, rows / lines) <= 6, `${name}: a beat`);
  }
});

test('under about two rows a line the bands fade, and never beat', () => {
  for (const [name, lines, rows] of [['slots-c 1.5x', 200, 360], ['slots-a 1.5x', 350, 720],
    ['slots-a 1x', 350, 480], ['one row a line', 200, 200]]) {
    const lights = scanlineLights(rows, lines);
    assert.ok(Math.min(...lights) >= 240, `${name}: darkest ${Math.min(...lights)}`);
    assert.ok(swing(lights, rows / lines) <= 2, `${name}: a beat`);
  }
  assert.deepEqual(scanlineLights(0, 200), []);
});

// The window's own lights for the first rows (platform/sdl/look.cpp's ScanlineLights, at a
// whole and a fractional scale): the page follows the same rule.
test('the page has the window\'s bands', () => {
  assert.deepEqual(scanlineLights(960, 350).slice(0, 8), [207, 191, 71, 246, 136, 106, 255, 88]);
  assert.deepEqual(scanlineLights(1080, 200).slice(0, 8), [203, 256, 253, 175, 65, 149, 249, 256]);
});

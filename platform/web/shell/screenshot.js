// The button "Screenshot": the picture as the player sees it, in its look and at its 4:3
// shape, saved as a PNG named by the program, the date and the time of day
// (slots-a-2026-12-18-10-15-42.png).

import { tell } from './events.js';
import { showNote } from './overlay.js';
import { pictureBlob } from './screen.js';

const two = (n) => String(n).padStart(2, '0');

// The file's name for `program` at the local time `when`.
export function screenshotName(program, when) {
  const day = [when.getFullYear(), two(when.getMonth() + 1), two(when.getDate())];
  const time = [two(when.getHours()), two(when.getMinutes()), two(when.getSeconds())];
  return `${program}-${day.join('-')}-${time.join('-')}.png`;
}

async function save(program) {
  const blob = await pictureBlob();
  if (!blob) return; // nothing drawn yet
  const name = screenshotName(program, new Date());
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
  tell('screenshot', { name, blob });
}

// The button goes first in `controls` (the header's group of buttons).
export function setUpScreenshot(controls, program) {
  const b = document.createElement('button');
  b.type = 'button';
  b.id = 'screenshot';
  b.textContent = 'Screenshot';
  b.title = 'Save the picture as a PNG file';
  b.addEventListener('click', (e) => {
    e.currentTarget.blur();
    save(program).catch((error) => {
      console.warn(`${program}: no screenshot (${error.message})`);
      showNote(`No screenshot: ${error.message}`, 'screenshot');
    });
  });
  controls.prepend(b);
}

// The monitor's looks on the page (shell/look.js, screen.js): each changes only the picture
// shown, never the game's screen; the choices kept over a reload, a damaged or missing
// storage ignored; the screenshot button's PNG. Each check is a function of the steps `t`
// (steps.mjs).

import { scanlineLights } from '../../platform/web/shell/scanlines.js';
import { lookTable } from './look_table.mjs';
import { chromiumOnly } from './steps.mjs';

// The colours the picture shows slots-b's lit dot in, by phosphor.
const kLit = { amber: [0xff, 0xb4, 0x00], green: [0x33, 0xff, 0x66], white: [0xe8, 0xee, 0xff] };
const kSettings = ['slots-look', 'slots-phosphor', 'slots-muted', 'slots-volume'];

// The canvas's picture, read in the page: for each row of the picture (from its top) the sum
// of its pixels' channels, the count of pixels of each phosphor's lit colour, and a hash of
// the whole canvas.
const kReadCanvas = `(() => {
  const c = document.getElementById('screen');
  const p = slotsTest.record.picture;
  const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const rows = [];
  for (let y = p.y; y < p.y + p.h; y++) {
    let sum = 0;
    for (let i = (y * c.width + p.x) * 4, end = i + p.w * 4; i < end; i += 4) sum += data[i] + data[i + 1] + data[i + 2];
    rows.push(sum);
  }
  const lit = ${JSON.stringify(kLit)};
  const counts = Object.fromEntries(Object.keys(lit).map((k) => [k, 0]));
  let hash = 0;
  for (let i = 0; i < data.length; i += 4) {
    for (const k in lit) if (data[i] === lit[k][0] && data[i + 1] === lit[k][1] && data[i + 2] === lit[k][2]) counts[k]++;
    hash = (Math.imul(hash, 31) + data[i] * 65536 + data[i + 1] * 256 + data[i + 2]) | 0;
  }
  return { rows, counts, hash, picture: p };
})()`;
const kScreenHash = `(() => { const s = slotsTest.screenRgb(); let h = 0;
  for (const v of s.rgb) h = (Math.imul(h, 31) + v) | 0; return h; })()`;

// The page's settings forgotten (where it has storage at all).
const clearSettings = (t) => t.evaluate(`(() => {
  try {
    ${JSON.stringify(kSettings)}.forEach((k) => localStorage.removeItem(k));
  } catch {} // a page without storage
  return 1;
})()`);

// Alt+L until the picture shows `look`, at most once round.
async function showLook(t, look) {
  for (let i = 0; i < 3 && (await t.evaluate('slotsTest.record.look.look')) !== look; i++) {
    await t.press('l', { alt: true });
  }
  await t.until(`the look ${look}`, `slotsTest.record.look.look === '${look}' && slotsTest.record.picture.look === '${look}'`, 5000);
}
async function showPhosphor(t, phosphor) {
  for (let i = 0; i < 3 && (await t.evaluate('slotsTest.record.look.phosphor')) !== phosphor; i++) await t.clickOn('#phosphor');
  await t.until(`the phosphor ${phosphor}`, `slotsTest.record.look.phosphor === '${phosphor}'`, 5000);
}
// The picture at `h` canvas rows high (chromium: the viewport set to it, the header hidden).
async function pictureHigh(t, h) {
  await t.evaluate(`document.querySelector('header').style.display = 'none'`);
  await t.browser.setViewport([Math.ceil((h * 4) / 3) + 40, h]);
  await t.until(`a picture ${h} rows high`, `slotsTest.record.picture?.h === ${h}`, 5000);
}

// The looks at one size (`where` names it): smooth not sharp above a canvas row to a screen
// row, each scanline row keeping its part of sharp's light, bands as the size allows, and the
// screen's own pixels the same throughout.
async function looksAtOneSize(t, where) {
  await showLook(t, 'sharp');
  // Drawn whole, as each other look is once switched to (WebKit rounds a band drawn during
  // play a level apart from the picture drawn whole).
  await t.evaluate('slotsTest.redraw()');
  const screen = await t.evaluate(kScreenHash);
  const sharp = await t.evaluate(kReadCanvas);
  await showLook(t, 'smooth');
  const smooth = await t.evaluate(kReadCanvas);
  await showLook(t, 'scanlines');
  const lines = await t.evaluate(kReadCanvas);
  // Below a canvas row to a screen row, both are the same plain linear scaling.
  const perRow = sharp.picture.h / sharp.picture.screenH;
  if (perRow > 1 && smooth.hash === sharp.hash) throw new Error(`${where}: smooth shows the sharp picture`);
  const lights = scanlineLights(sharp.picture.h, sharp.picture.screenH, lookTable);
  let worst = 0;
  let worstRow = 0;
  for (let r = 0; r < sharp.rows.length; r++) {
    if (sharp.rows[r] < 1000) continue; // a dark row keeps no light to measure
    const off = Math.abs(lines.rows[r] / sharp.rows[r] - Math.min(255, lights[r]) / 255);
    if (off > worst) [worst, worstRow] = [off, r];
  }
  if (worst > 0.03) {
    throw new Error(`${where} (${perRow.toFixed(2)} rows to a screen row): row ${worstRow} keeps ` +
      `${(lines.rows[worstRow] / sharp.rows[worstRow]).toFixed(3)} of its light, not ` +
      `${(Math.min(255, lights[worstRow]) / 255).toFixed(3)}`);
  }
  if (perRow >= 3 && lines.picture.darkening < 0.5) throw new Error(`${where}: no bands`);
  if (perRow <= 2 && lines.picture.darkening !== 0) throw new Error(`${where}: bands below two rows a line`);
  if ((await t.evaluate(kScreenHash)) !== screen) throw new Error(`${where}: a look changed the screen's own pixels`);
}

// Sharp, smooth and scanlines on slots-a, at pictures of 3, 2 and under 1 canvas rows to a
// screen row (chromium sets the size; another browser checks its window's): each row of the
// scanlines keeps the part of sharp's light the window's rule gives it (scanlines.js), a band
// a line at 3 and none at 2 or under; the screen's own pixels the same throughout.
async function eachLookChangesOnlyThePicture(t) {
  const { browser } = t;
  await clearSettings(t);
  await t.load('slots-a');
  const sizes = browser.setViewport ? [1050, 700, 300] : [null];
  try {
    for (const h of sizes) {
      if (h) await pictureHigh(t, h);
      await looksAtOneSize(t, `at ${h || 'the window\'s'} rows`);
    }
    await showLook(t, 'sharp');
    if (await t.differences('a_coin_entry')) throw new Error('after the looks: ' + (await t.differences('a_coin_entry')));
  } finally {
    if (browser.setViewport) await browser.setViewport(null);
    await clearSettings(t);
  }
}

// The lit dots in `phosphor`'s colour, and none in another's.
async function expectLitIn(t, phosphor) {
  const { counts } = await t.evaluate(kReadCanvas);
  const others = Object.keys(kLit).filter((k) => k !== phosphor && counts[k] > 0);
  if (counts[phosphor] < 1000 || others.length) throw new Error(`${phosphor}: lit pixels by colour ${JSON.stringify(counts)}`);
}
async function expectScreenStays(t, golden) {
  const diff = await t.differences(golden);
  if (diff) throw new Error(`the screen's own pixels: ${golden}: ${diff}`);
}

// slots-b's phosphors: the lit dots in each phosphor's colour and none in another's; the
// screen's own pixels still the golden frames' amber, also those drawn in green from the
// start, and the rows drawn one by one in green as the picture drawn whole.
async function phosphorColoursThePictureNotTheScreen(t) {
  await clearSettings(t);
  await t.load('slots-b', '', { start: false });
  await t.evaluate(`(localStorage.setItem('slots-phosphor', 'green'), 1)`);
  try {
    await t.load('slots-b');
    await expectLitIn(t, 'green');
    await expectScreenStays(t, 'b_coin_entry');
    await t.press('c');
    await t.keyWaits(2);
    await expectScreenStays(t, 'b_service_menu');
    const drawn = (await t.evaluate(kReadCanvas)).hash;
    await t.evaluate('slotsTest.redraw()');
    // WebKit's smooth scaling rounds a clipped band a level apart from the whole picture:
    // its rows drawn one by one are compared with that allowance by game_checks.mjs.
    if (t.browser.name !== 'webkit' && (await t.evaluate(kReadCanvas)).hash !== drawn) {
      throw new Error('green rows drawn one by one differ from the whole');
    }
    for (const phosphor of ['white', 'amber']) {
      await showPhosphor(t, phosphor);
      await expectLitIn(t, phosphor);
      await expectScreenStays(t, 'b_service_menu');
    }
  } finally {
    await clearSettings(t);
  }
}

// The look, the sound's switch, the look's and phosphor's buttons and the volume: `want`.
async function expectChosen(t, when, want) {
  const got = await t.evaluate(`JSON.stringify([slotsTest.record.look, slotsTest.record.muted,
    document.getElementById('look').textContent, document.getElementById('phosphor').textContent,
    document.getElementById('volume').value])`);
  if (got !== JSON.stringify(want)) throw new Error(`${when}: look, muted, buttons, volume ${got}`);
}

// The look, the phosphor, the sound's switch and its volume as the player left them, after a
// reload; then storage holding nonsense: the defaults, and a game that plays.
async function settingsKeptOverAReloadDamagedOnesIgnored(t) {
  await clearSettings(t);
  try {
    await t.load('slots-b');
    await showLook(t, 'scanlines');
    await showPhosphor(t, 'white');
    await t.press('m', { alt: true });
    await t.until('the sound off', 'slotsTest.record.muted === true', 5000);
    await t.evaluate(`(() => { const v = document.getElementById('volume'); v.value = '40';
      v.dispatchEvent(new Event('input')); return 1; })()`);
    await t.load('slots-b');
    await expectChosen(t, 'after a reload', [{ look: 'scanlines', phosphor: 'white' }, true, 'Look: scanlines', 'Phosphor: white', '40']);
    await t.evaluate(`(localStorage.setItem('slots-look', 'wide'), localStorage.setItem('slots-phosphor', '{"'),
      localStorage.setItem('slots-muted', 'perhaps'), localStorage.setItem('slots-volume', 'loud'), 1)`);
    await t.load('slots-b');
    await expectChosen(t, 'with damaged settings', [{ look: 'sharp', phosphor: 'amber' }, false, 'Look: sharp', 'Phosphor: amber', '100']);
    await t.press(' ');
    await t.keyWaits(2);
  } finally {
    await clearSettings(t);
  }
}

async function withoutStorageThePagePlaysAndItsLooksSwitch(t) {
  const { devtools } = t.browser;
  const { identifier } = await devtools('Page.addScriptToEvaluateOnNewDocument', {
    source: `Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('no storage', 'SecurityError'); } });`,
  });
  try {
    await t.load('slots-a');
    if (await t.evaluate(`(() => { try { localStorage; return true; } catch { return false; } })()`)) {
      throw new Error('the storage is still there');
    }
    await showLook(t, 'smooth');
    await t.press('m', { alt: true });
    await t.until('the sound off', 'slotsTest.record.muted === true', 5000);
    await t.press(' ');
    await t.keyWaits(2);
  } finally {
    await devtools('Page.removeScriptToEvaluateOnNewDocument', { identifier });
  }
}

// The last screenshot as the page saved it: its type, first bytes, size, green and amber
// pixels, name and the picture shown.
const kLastScreenshot = `(async () => {
  const blob = slotsTest.screenshot();
  const head = [...new Uint8Array(await blob.slice(0, 8).arrayBuffer())];
  const bitmap = await createImageBitmap(blob);
  const c = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
  c.drawImage(bitmap, 0, 0);
  const data = c.getImageData(0, 0, bitmap.width, bitmap.height).data;
  let green = 0, amber = 0;
  for (let i = 0; i < data.length; i += 4) {
    if (data[i + 1] > 200 && data[i] < 120) green++;
    if (data[i] > 200 && data[i + 2] < 60 && data[i + 1] < 200) amber++;
  }
  return { type: blob.type, head, width: bitmap.width, height: bitmap.height, green, amber,
           name: slotsTest.record.screenshots[0], picture: slotsTest.record.picture };
})()`;
const kPngSignature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

// The screenshot: a PNG of exactly 4:3, named by program, date and time, showing the picture
// as seen (slots-b in green).
async function screenshotSavesThePictureAsSeen(t) {
  await clearSettings(t);
  if (t.browser.devtools) await t.browser.devtools('Page.setDownloadBehavior', { behavior: 'deny' }).catch(() => {});
  try {
    await t.load('slots-b');
    const table = await t.evaluate(`import('./screenshot.js').then((m) => [
      m.screenshotName('slots-a', new Date(2026, 11, 18, 10, 15, 42)),
      m.screenshotName('slots-c', new Date(2027, 0, 5, 3, 4, 5))])`);
    if (table.join() !== 'slots-a-2026-12-18-10-15-42.png,slots-c-2027-01-05-03-04-05.png') throw new Error('names ' + table);
    await showPhosphor(t, 'green');
    const before = await t.evaluate('Math.floor(Date.now() / 1000) * 1000');
    // The picture as it was shown at the press (the note saying where the file went may
    // change the layout afterwards).
    const shown = await t.evaluate('slotsTest.record.picture');
    await t.clickOn('#screenshot');
    await t.until('the screenshot', 'slotsTest.record.screenshots.length === 1', 10_000);
    const after = await t.evaluate('Date.now()');
    const shot = await t.evaluate(kLastScreenshot);
    if (shot.type !== 'image/png' || shot.head.join() !== kPngSignature.join()) throw new Error(`not a PNG: ${shot.type} ${shot.head}`);
    if (shot.width * 3 !== shot.height * 4 || Math.abs(shot.height - shown.h) > 3) {
      throw new Error(`${shot.width} x ${shot.height} for a picture of ${shown.w} x ${shown.h}`);
    }
    if (shot.green < 1000 || shot.amber > 0) throw new Error(`green pixels ${shot.green}, amber ${shot.amber}`);
    const m = shot.name.match(/^slots-b-(\d{4})-(\d\d)-(\d\d)-(\d\d)-(\d\d)-(\d\d)\.png$/);
    if (!m) throw new Error('named ' + shot.name);
    const named = new Date(m[1], m[2] - 1, m[3], m[4], m[5], m[6]).getTime();
    if (named < before || named > after) throw new Error(`named ${shot.name}, taken between ${new Date(before)} and ${new Date(after)}`);
  } finally {
    await clearSettings(t);
  }
}

export const lookChecks = [
  { name: 'slots-a: each look changes only the picture; scanlines a band a line, none when small', run: eachLookChangesOnlyThePicture },
  { name: 'slots-b: the phosphor colours the picture, amber, green, white; the screen stays amber', run: phosphorColoursThePictureNotTheScreen },
  { name: 'slots-b: the look, phosphor, mute and volume kept over a reload; damaged settings ignored',
    run: settingsKeptOverAReloadDamagedOnesIgnored },
  { name: 'slots-a: without storage the page plays and its looks switch', run: withoutStorageThePagePlaysAndItsLooksSwitch,
    notIn: chromiumOnly('a page without storage is made through the DevTools protocol of chromium') },
  { name: 'slots-b: the screenshot button saves the picture as seen, a 4:3 PNG named by date and time',
    run: screenshotSavesThePictureAsSeen },
];

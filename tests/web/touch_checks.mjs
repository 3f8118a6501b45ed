// The page on a phone, in chromium (its DevTools protocol emulates the phone's screen and
// touch): each program played with taps only at 390 x 844 and at 844 x 390, the layout of
// the picture and the keys, the questions before leaving, the notch, the screen's wake
// lock and the sound switch. Each check is a function of the steps `t` (steps.mjs).

import { chromiumOnly } from './steps.mjs';

const kOnlyChromium = chromiumOnly('touch emulation is a DevTools command of chromium');

// Where the programs draw what a tap presses (screen pixels): the cashier's legend, and the
// Play entry of the menu it opens.
const legends = {
  'slots-a': { cashier: [555, 314], play: [60, 300] },
  'slots-b': { cashier: [598, 314], play: [60, 300] },
  'slots-c': { cashier: [216, 178], play: [30, 169] },
};
const wins = {
  'slots-a': { stops: '12,5,3', keys: ['space'], golden: 'a_after_win' },
  'slots-b': { stops: '12,5,3', keys: ['space'], golden: 'b_after_win' },
  'slots-c': { stops: '6,3,1', keys: ['enter', 'enter', 'enter'], golden: 'c_after_spin' },
};
const menus = { 'slots-a': 'a_service_menu', 'slots-b': 'b_service_menu', 'slots-c': 'c_cashier_menu' };
const sizes = [
  { name: 'portrait', width: 390, height: 844 },
  { name: 'landscape', width: 844, height: 390 },
];

const devtools = (t, method, params) => t.browser.devtools(method, params);

// The page as a phone of `size` shows it, touch and all; desk(t) undoes it.
async function phone(t, size) {
  await devtools(t, 'Emulation.setDeviceMetricsOverride', {
    width: size.width, height: size.height, deviceScaleFactor: 3, mobile: true,
  });
  await devtools(t, 'Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
}
async function desk(t) {
  await devtools(t, 'Emulation.setTouchEmulationEnabled', { enabled: false });
  await devtools(t, 'Emulation.clearDeviceMetricsOverride');
}
// Runs `body` on a phone of `size`, and goes back to the desk whatever happens.
async function onAPhone(t, size, body) {
  await phone(t, size);
  try {
    await body();
  } finally {
    await desk(t);
  }
}
// A finger down and up at (x, y), CSS pixels.
async function tap(t, [x, y]) {
  await devtools(t, 'Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await t.sleep(30);
  await devtools(t, 'Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
const tapOn = async (t, selector) => tap(t, await t.centreOf(selector));
const tapButton = (t, name) => tapOn(t, `#pad button[data-key="${name}"]`);
// A tap on the screen pixel (x, y) of the picture.
async function tapPicture(t, [sx, sy]) {
  const at = await t.evaluate(`(() => { const p = slotsTest.record.picture;
    const r = document.getElementById('stage').getBoundingClientRect(); const ratio = p.outW / r.width;
    return [r.x + (p.x + (${sx} + 0.5) / p.screenW * p.w) / ratio, r.y + (p.y + (${sy} + 0.5) / p.screenH * p.h) / ratio]; })()`);
  await tap(t, at);
}
// slots-a's page on the phone, started with a tap on its picture.
async function startWithATap(t, program = 'slots-a', extra = '') {
  await t.load(program, extra, { start: false });
  await tapOn(t, '#stage');
  await t.keyWaits(1);
}

// Start to end with taps only: the first tap starts the game, the cashier's legend on the
// picture opens the menu, its Play entry leaves it, the keys play the forced win, Q ends.
async function playedWithTapsOnly(t, program) {
  const e = program.slice(-1);
  await t.load(program, `&stops=${wins[program].stops}`, { start: false });
  if (!(await t.evaluate(`document.body.classList.contains('touch')`))) throw new Error('no touch keys shown');
  await t.until('the start prompt', `/^Tap to play ${program}\\.$/.test(document.getElementById('message').textContent)`, 10_000);
  await tapOn(t, '#stage');
  await t.keyWaits(1);
  t.figure(`${program} on a phone, ${t.phoneSize}: first frame ` +
    `${(await t.evaluate('slotsTest.record.firstFrameMs')).toFixed(0)} ms after navigation (start tap included)`);
  await t.expectSame(`${e}_coin_entry`);
  await tapPicture(t, legends[program].cashier);
  await t.keyWaits(2);
  await t.expectSame(menus[program]);
  await tapPicture(t, legends[program].play);
  await t.keyWaits(3);
  const win = wins[program];
  for (let i = 0; i < win.keys.length; i++) {
    await tapButton(t, win.keys[i]);
    await t.keyWaits(4 + i);
  }
  await t.expectSame(win.golden);
  await tapButton(t, 'q'); // Q asks first
  await tapButton(t, 'q');
  await t.until('the end of the game', 'slotsTest.record.ended');
  if (await t.evaluate('slotsTest.record.problem')) throw new Error('the game ended on a problem');
  // The end's controls take a fingertip.
  const small = await t.evaluate(`[...document.querySelectorAll('#overlay button, #overlay a')]
    .filter((c) => !c.hidden).map((c) => [c.id, c.getBoundingClientRect()])
    .filter(([, r]) => r.width < 44 || r.height < 44).map(([id, r]) => id + ' ' + r.width + ' x ' + r.height)`);
  if (small.length) throw new Error('controls under 44 x 44 px: ' + small.join(', '));
}

// The picture and every control of the page, in CSS pixels, and how far the page scrolls.
const kLayout = `(() => {
  const p = slotsTest.record.picture, s = document.getElementById('stage').getBoundingClientRect();
  const ratio = p.outW / s.width;
  const picture = { x: s.x + p.x / ratio, y: s.y + p.y / ratio, w: p.w / ratio, h: p.h / ratio };
  const controls = [...document.querySelectorAll('#pad button, header button, header a')].map((b) => {
    const r = b.getBoundingClientRect();
    return { name: b.dataset.key || b.id || b.textContent, x: r.x, y: r.y, w: r.width, h: r.height };
  });
  return { picture, controls, vw: innerWidth, vh: innerHeight,
           scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight] };
})()`;

// The layout: the picture wide enough, every key whole and on the screen, nothing over the
// picture, and no scrolling.
async function pictureAndKeysNoneOverAnother(t, size) {
  await startWithATap(t);
  await t.sleep(200);
  const { picture, controls, vw, vh, scroll } = await t.evaluate(kLayout);
  const problems = [];
  if (size.name === 'portrait' && picture.w < 0.95 * vw) problems.push(`the picture is ${picture.w.toFixed(0)} of ${vw} px wide`);
  if (size.name === 'landscape' && picture.h < 0.95 * vh) problems.push(`the picture is ${picture.h.toFixed(0)} of ${vh} px high`);
  if (scroll[0] > vw || scroll[1] > vh) problems.push('the page scrolls: ' + scroll);
  if (controls.filter((c) => /^(enter|space|a|s|c|q|up|down)$/.test(c.name)).length !== 8) problems.push('not 8 keys');
  for (const c of controls) {
    if (c.w < 44 || c.h < 44) problems.push(`${c.name} is ${c.w.toFixed(0)} x ${c.h.toFixed(0)}`);
    if (c.x < 0 || c.y < 0 || c.x + c.w > vw + 0.5 || c.y + c.h > vh + 0.5) problems.push(`${c.name} is not whole on the screen`);
    const overlaps = c.x < picture.x + picture.w && picture.x < c.x + c.w && c.y < picture.y + picture.h && picture.y < c.y + c.h;
    if (overlaps) problems.push(`${c.name} lies over the picture`);
  }
  if (problems.length) throw new Error(problems.join('; '));
  await t.screenshot('phone-' + size.name);
}

// During a game the on-screen Q and the way to the other programs ask first: a first tap
// arms them and says so, a second within a few seconds acts; after the game the link leaves
// at once.
async function duringAGameQAndProgramsAskFirst(t) {
  await t.load('slots-a', '', { start: false });
  await tapButton(t, 'enter'); // starts the game
  await t.keyWaits(1);
  const link = await t.centreOf('header a');
  await tap(t, link);
  await t.sleep(500);
  const asked = await t.evaluate(`[location.pathname, document.querySelector('header a').textContent]`);
  if (!/play\.html$/.test(asked[0]) || !/^Leave\? Tap again$/.test(asked[1])) throw new Error('after one tap on the link: ' + asked);
  await tapButton(t, 'q');
  await t.sleep(500);
  const q = await t.evaluate(`[slotsTest.record.ended, document.querySelector('#pad button[data-key="q"]').textContent]`);
  if (q[0] || !/again to quit/.test(q[1])) throw new Error(`after one tap on Q: ended ${q[0]}, the button says ${q[1]}`);
  // Unanswered, the question goes away; a tap then asks again.
  await t.until('Q to ask no more', `/^Qquit$/.test(document.querySelector('#pad button[data-key="q"]').textContent)`, 10_000);
  await tapButton(t, 'q');
  await t.sleep(300);
  if (await t.evaluate('slotsTest.record.ended')) throw new Error('a tap on Q after the question went away ended the game');
  await tapButton(t, 'q');
  await t.until('the end of the game', 'slotsTest.record.ended', 10_000);
  await t.sleep(3500); // the link's question has gone away too
  await tap(t, link);
  await t.settle('the programs page', `/index\.html$/.test(location.pathname)`, 10_000);
}

// A phone whose screen has a notch and a home bar: the picture and every control lie in the
// safe area.
const kNotch = { top: 47, bottom: 34, left: 0, right: 0 };
async function insideTheSafeAreaOfANotch(t) {
  await devtools(t, 'Emulation.setSafeAreaInsetsOverride', { insets: kNotch });
  try {
    await t.load('slots-a', '', { start: false });
    await tapButton(t, 'enter');
    await t.keyWaits(1);
    await t.sleep(200);
    const outside = await t.evaluate(`(() => {
      const safe = { top: ${kNotch.top}, bottom: innerHeight - ${kNotch.bottom} };
      const p = slotsTest.record.picture, s = document.getElementById('stage').getBoundingClientRect();
      const ratio = p.outW / s.width;
      const boxes = [['picture', { top: s.y + p.y / ratio, bottom: s.y + (p.y + p.h) / ratio }],
        ...[...document.querySelectorAll('#pad button, header button, header a')].map((c) => [c.dataset.key || c.id || c.textContent, c.getBoundingClientRect()])];
      return boxes.filter(([, r]) => r.top < safe.top - 0.5 || r.bottom > safe.bottom + 0.5)
        .map(([name, r]) => name + ' ' + r.top.toFixed(0) + '..' + r.bottom.toFixed(0));
    })()`);
    if (outside.length) throw new Error(`outside the safe area (${kNotch.top}..${844 - kNotch.bottom}): ` + outside.join(', '));
  } finally {
    await devtools(t, 'Emulation.setSafeAreaInsetsOverride', { insets: {} });
  }
}

// The screen stays on while the game plays by itself and may go dark while it waits for a
// key; a page hidden behind another tab lets its lock go and takes it again when shown.
async function wakeLockHeldInAutomaticPlayOnly(t) {
  await t.load('slots-a');
  await t.until('the lock let go at the key wait', 'slotsTest.record.awake === false', 10_000);
  await t.press('a'); // AUTOMODE on; the first spin starts it
  await t.keyWaits(2);
  await t.press(' ');
  await t.until('the lock held during automatic play', '!slotsTest.waitingForKey() && slotsTest.record.awake === true', 10_000);
  const taken = await t.evaluate('slotsTest.record.awakeTaken');
  const { targetId } = await devtools(t, 'Target.createTarget', { url: 'about:blank' });
  try {
    await t.until('the hidden page to let the lock go', 'document.hidden && slotsTest.record.awake === false', 10_000);
  } finally {
    await devtools(t, 'Target.closeTarget', { targetId });
  }
  await t.until('the lock taken again when shown', `!document.hidden && slotsTest.record.awake === true &&
    slotsTest.record.awakeTaken > ${taken}`, 10_000);
  await t.press('s'); // AUTOMODE off: the game comes back to a key wait
  await t.until('the lock let go at the next key wait', 'slotsTest.waitingForKey() && slotsTest.record.awake === false', 30_000);
}

// The sound's switch as the page holds, plays, shows and keeps it: `want`.
async function expectSound(t, want, when) {
  const got = JSON.stringify(await t.evaluate(`[slotsTest.record.muted, slotsTest.audioState().gain,
    document.getElementById('mute').textContent, localStorage.getItem('slots-muted')]`));
  if (got !== JSON.stringify(want)) throw new Error(`${when}: muted, gain, button, kept: ${got}`);
}

// The sound switched off by Alt+M or the button, heard nowhere, and still off at the next
// visit.
async function altMAndTheButtonSwitchTheSoundKept(t) {
  await t.load('slots-a');
  await expectSound(t, [false, 1, 'Sound on', '0'], 'at the start');
  await t.press('m', { alt: true });
  await expectSound(t, [true, 0, 'Sound off', '1'], 'after Alt+M');
  await t.press(' '); // a spin: the game plays on in time, unheard
  await t.keyWaits(2);
  if ((await t.evaluate('slotsTest.record.keyWaits')) !== 2) throw new Error('Alt+M reached the game');
  await t.load('slots-a');
  await expectSound(t, [true, 0, 'Sound off', '1'], 'at the next visit');
  await t.clickOn('#mute');
  await expectSound(t, [false, 1, 'Sound on', '0'], 'after the button');
}

// A check run on a phone of `size`, which its figures name.
const onPhone = (size, run) => (t) => onAPhone(t, size, () => run({ ...t, phoneSize: size.name }));

export const touchChecks = [
  ...sizes.flatMap((size) => ['slots-a', 'slots-b', 'slots-c'].map((program) => ({
    name: `${program} on a phone, ${size.name}: played with taps only, the frames as the golden ones`,
    run: onPhone(size, (t) => playedWithTapsOnly(t, program)),
    notIn: kOnlyChromium,
  }))),
  ...sizes.map((size) => ({
    name: `slots-a on a phone, ${size.name}: the picture and the keys, none over another`,
    run: onPhone(size, (t) => pictureAndKeysNoneOverAnother(t, size)),
    notIn: kOnlyChromium,
  })),
  { name: 'slots-a on a phone: during a game the on-screen Q and \u2190 Programs ask first',
    run: onPhone(sizes[0], duringAGameQAndProgramsAskFirst), notIn: kOnlyChromium },
  { name: 'slots-a on a phone with a notch: the picture and the keys inside the safe area',
    run: onPhone(sizes[0], insideTheSafeAreaOfANotch), notIn: kOnlyChromium },
  { name: 'slots-a: the screen\'s wake lock held during automatic play, let go at a key wait and while hidden',
    run: wakeLockHeldInAutomaticPlayOnly, notIn: kOnlyChromium },
  { name: 'slots-a: Alt+M and the button switch the sound off and on, kept for the next visit',
    run: altMAndTheButtonSwitchTheSoundKept, notIn: kOnlyChromium },
];

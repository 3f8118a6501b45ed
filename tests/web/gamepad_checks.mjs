// The page's gamepads (shell/gamepad.js), with navigator.getGamepads replaced by a pad the
// test holds: its buttons play slots-a from its start to its end, and the pad is looked at
// only while it is connected. Each check is a function of the steps `t` (steps.mjs).

import { chromiumOnly } from './steps.mjs';

// Puts the test's pad in place of the browser's: window.testPad, button by standard index;
// the page takes the focus first (when it listens for pads a while), and then the pad is
// announced as the browser does.
const mockPad = ({ focus = true } = {}) => `(() => {
  window.testPad = { index: 0, id: 'test pad', connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  window.testPads = [window.testPad, null, null, null];
  Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => window.testPads });
  // Counts the page's looks at its pads.
  window.padLooks = 0;
  const frame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (f) => { if (f.name === 'pollGamepads') window.padLooks++; return frame(f); };
  if (${focus}) window.dispatchEvent(new Event('focus'));
  window.dispatchEvent(new Event('gamepadconnected'));
})()`;
const kMockPad = mockPad();

// How long the page listens for pads after the start or the focus (gamepad.js).
const kListenMs = 5000;

const kSouth = 0;
const kEast = 1;
const kBack = 8;
const kStart = 9;
const kUp = 12;
const kDown = 13;

const setButton = (t, index, down) => t.evaluate(`(() => { const b = testPad.buttons[${index}];
  b.pressed = b.touched = ${down}; b.value = ${down ? 1 : 0}; testPad.timestamp++; })()`);
// Two frames: the page's look at the pad has seen the button's new state.
const frames = (t) => t.evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
// A press and release of the pad's button `index` that the game answers with its key wait
// number `wait`.
async function pressButton(t, index, wait) {
  await setButton(t, index, true);
  await t.keyWaits(wait);
  await setButton(t, index, false);
  await frames(t);
}

async function gamepadPlaysFromStartToAHeldBack(t) {
  await t.load('slots-a', '&stops=12,5,3', { start: false });
  await t.evaluate(kMockPad);
  await pressButton(t, kSouth, 1); // starts the game
  await pressButton(t, kStart, 2);
  await t.expectSame('a_service_menu');
  await pressButton(t, kDown, 3);
  await pressButton(t, kDown, 4);
  await pressButton(t, kUp, 5);
  await pressButton(t, kDown, 6); // Play, the third entry
  await pressButton(t, kSouth, 7);
  await t.expectSame('a_coin_entry');
  await pressButton(t, kSouth, 8); // one coin
  await pressButton(t, kEast, 9); // spin: three red balls on the centre line
  await t.expectSame('a_after_win');

  // A short press of Back types nothing.
  await setButton(t, kBack, true);
  await t.sleep(300);
  await setButton(t, kBack, false);
  await t.sleep(1200);
  if (await t.evaluate('slotsTest.record.ended')) throw new Error('a short press of Back ended the game');
  if ((await t.evaluate('slotsTest.record.keyWaits')) !== 9) throw new Error('a short press of Back typed a key');
  // Held, it ends the game after a second.
  await setButton(t, kBack, true);
  const held = Date.now();
  await t.until('the end of the game from a held Back', 'slotsTest.record.ended', 5000);
  if (Date.now() - held < 900) throw new Error(`Back ended the game after ${Date.now() - held} ms`);
  if (await t.evaluate('slotsTest.record.problem')) throw new Error('the game ended on a problem');
}

// A browser that starts sound only after a key, click or touch (these tests' browsers are
// told not to wait for one; a script run before the page's own puts the wait back): a game
// started from the pad plays unheard, and the first key starts its sound.
const kSoundAfterAGesture = `
  window.AudioContext = class extends window.AudioContext {
    constructor(options) {
      super(options);
      this.suspend();
    }
    resume() {
      return navigator.userActivation.isActive ? super.resume() : Promise.resolve();
    }
  };`;

async function gamepadStartedGameGetsItsSoundAtTheFirstKey(t) {
  const { devtools } = t.browser;
  const { identifier } = await devtools('Page.addScriptToEvaluateOnNewDocument', { source: kSoundAfterAGesture });
  try {
    await t.load('slots-a', '', { start: false });
  } finally {
    await devtools('Page.removeScriptToEvaluateOnNewDocument', { identifier });
  }
  await t.evaluate(kMockPad);
  await pressButton(t, kSouth, 1); // starts the game
  await t.until('the sound to settle', 'slotsTest.soundReady() !== 0', 10_000);
  const before = await t.evaluate(`[slotsTest.soundReady(), slotsTest.audioState()?.state, document.getElementById('note').textContent]`);
  if (before[0] !== 1 || before[1] !== 'suspended' || !/press a key or tap/.test(before[2])) {
    throw new Error('started from the pad: ready, audio, note ' + JSON.stringify(before));
  }
  await pressButton(t, kSouth, 2); // a coin, unheard
  if ((await t.evaluate('slotsTest.record.tones.length')) !== 0) throw new Error('tones began before any key');
  await t.press('Enter'); // a key: the sound starts
  await t.keyWaits(3);
  await t.until('the sound running', `slotsTest.audioState()?.state === 'running' && document.getElementById('note').hidden`, 10_000);
  const heard = await t.evaluate('slotsTest.record.tones.length');
  await t.press(' ');
  await t.keyWaits(4);
  await t.until('the spin\'s tones to begin', `slotsTest.record.tones.length > ${heard}`, 10_000);
}

// A page listening for pads costs the browser its polling of the system's devices: the page
// listens only a while after the start, a showing or the focus.
async function padsListenedForAWhileAfterTheStartAndTheFocus(t) {
  await t.load('slots-a');
  await t.until('the listening after the start to end', `performance.now() - slotsTest.record.startMs > ${kListenMs + 300}`, kListenMs + 5000);
  await t.evaluate(mockPad({ focus: false }));
  await t.sleep(300);
  const unheard = await t.evaluate('window.padLooks');
  if (unheard !== 0) throw new Error(`${unheard} looks at a pad announced ${kListenMs / 1000} s after the start`);
  await t.evaluate(`(window.dispatchEvent(new Event('focus')), window.dispatchEvent(new Event('gamepadconnected')), 1)`);
  await t.sleep(300);
  const heard = await t.evaluate('window.padLooks');
  if (heard < 3) throw new Error(`${heard} looks at a pad announced after the focus`);
  if (await t.evaluate(`document.querySelector('header .keys.pad').hidden`)) throw new Error('the pad\'s buttons are not named');
}

async function padsLookedAtOnlyWhileOneIsConnected(t) {
  await t.load('slots-a');
  await t.evaluate(kMockPad);
  await t.sleep(300);
  const connected = await t.evaluate('window.padLooks');
  if (connected < 3) throw new Error(`${connected} looks at a connected pad in 0.3 s`);
  await t.evaluate(`(() => { window.testPads = [null, null, null, null];
    window.dispatchEvent(new Event('gamepaddisconnected')); })()`);
  await frames(t);
  await t.evaluate('window.padLooks = 0');
  await t.sleep(500);
  const looks = await t.evaluate('window.padLooks');
  if (looks !== 0) throw new Error(`${looks} looks at the pads in 0.5 s with none connected`);
}

export const gamepadChecks = [
  { name: 'slots-a: a gamepad starts the game, plays a coin, a spin and a menu choice, and quits on a held Back',
    run: gamepadPlaysFromStartToAHeldBack },
  { name: 'slots-a: a game started from a gamepad gets its sound at the first key', run: gamepadStartedGameGetsItsSoundAtTheFirstKey,
    notIn: chromiumOnly('the script before the page\'s own is a DevTools command of chromium') },
  { name: 'slots-a: pads are listened for a while after the start and after the focus, then no longer',
    run: padsListenedForAWhileAfterTheStartAndTheFocus },
  { name: 'slots-a: gamepads are looked at only while one is connected', run: padsLookedAtOnlyWhileOneIsConnected },
];

// The game in the page: each program's screens against the golden frames, a forced win and
// its tones on the speaker, the picture drawn row by row, the end, the keys that must not
// scroll the page, and full screen. Each check is a function of the steps `t` (steps.mjs).

const programs = ['slots-a', 'slots-b', 'slots-c'];
const menus = { 'slots-a': 'a_service_menu', 'slots-b': 'b_service_menu', 'slots-c': 'c_cashier_menu' };

// A forced first spin of each program, and the frame after it. Stops 12, 5, 3 put three red
// balls on the centre line of slots-a and slots-b; stops 6, 3, 1 two cherries on slots-c's,
// played with three coins.
const wins = {
  'slots-a': { stops: '12,5,3', keys: [' '], golden: 'a_after_win' },
  'slots-b': { stops: '12,5,3', keys: [' '], golden: 'b_after_win' },
  'slots-c': { stops: '6,3,1', keys: ['Enter', 'Enter', 'Enter'], golden: 'c_after_spin' },
};

async function coinEntryAndMenuAsTheGoldenFrames(t, program) {
  const e = program.slice(-1);
  await t.load(program);
  await t.screenshot(program);
  await t.expectSame(`${e}_coin_entry`);
  await t.press('c');
  await t.keyWaits(2);
  await t.expectSame(menus[program]);
}

// Plays the forced win, compares the frame after it, and checks that every tone the game
// played began on the speaker, in order, through `speaker`.
async function forcedWinAndItsTonesInOrder(t, program, speaker = 'audio worklet', extra = '') {
  const win = wins[program];
  await t.load(program, '&stops=' + win.stops + extra);
  for (let i = 0; i < win.keys.length; i++) {
    await t.press(win.keys[i]);
    await t.keyWaits(2 + i);
  }
  await t.expectSame(win.golden);
  await t.until('the speaker to take every tone', `slotsTest.record.tones.length === slotsTest.record.queued.length`);
  const r = await t.evaluate('slotsTest.record');
  if (r.speaker !== speaker) throw new Error(`the speaker runs in a ${r.speaker || 'nothing'}, not in a ${speaker}`);
  if (r.queued.length < 10) throw new Error(`only ${r.queued.length} tones played for a spin and a win`);
  const said = (tone) => tone.frequency + ' Hz ' + tone.ticks;
  for (let i = 0; i < r.queued.length; i++) {
    if (said(r.tones[i]) !== said(r.queued[i])) {
      throw new Error(`tone ${i}: the speaker began ${said(r.tones[i])}, the game played ${said(r.queued[i])}`);
    }
  }
  if (!(r.peak > 0.1)) throw new Error('the speaker stayed silent (peak ' + r.peak + ')');
}

// Frames redraw only the rows that changed; after a spin and a win the canvas must be the
// picture drawn whole. On a display as large as 3840 x 2160 (chromium can be given one),
// the intermediate picture stays at most 4 times the screen's size and 2048 pixels.
async function pictureDrawnRowByRowIsThePictureDrawnWhole(t) {
  const { browser } = t;
  await t.load('slots-a', '&stops=12,5,3');
  if (browser.setViewport) {
    await t.evaluate(`document.querySelector('header').style.display = 'none'`);
    await browser.setViewport([3840, 2160]);
    await t.until('the canvas at 3840 x 2160', 'slotsTest.record.picture?.outW === 3840', 5000);
  }
  await t.press(' ');
  await t.keyWaits(2);
  const canvas = `document.getElementById('screen').getContext('2d').getImageData(0, 0, slotsTest.record.picture.outW,
    slotsTest.record.picture.outH).data`;
  await t.evaluate(`(window.testDrawn = ${canvas}, 1)`);
  await t.evaluate('slotsTest.redraw()');
  const [differing, most] = await t.evaluate(`(() => { const whole = ${canvas}, drawn = window.testDrawn;
    if (whole.length !== drawn.length) return [whole.length, 255];
    let differing = 0, most = 0;
    for (let i = 0; i < whole.length; i++) {
      const d = Math.abs(whole[i] - drawn[i]);
      if (i % 4 !== 3 && d > 0) { differing++; most = Math.max(most, d); }
    }
    return [differing, most]; })()`);
  // WebKit's smooth scaling rounds a clipped band a level apart from the whole picture.
  if (most > (browser.name === 'webkit' ? 1 : 0)) {
    throw new Error(`the canvas differs from the picture drawn whole: ${differing} channels, by up to ${most}`);
  }
  const p = await t.evaluate('slotsTest.record.picture');
  if (p.scaledW > Math.min(2048, 4 * 640) || p.scaledH > Math.min(2048, 4 * 350)) {
    throw new Error(`intermediate picture ${p.scaledW}x${p.scaledH} for a ${p.w}x${p.h} picture`);
  }
  if (browser.setViewport) await browser.setViewport(null);
}

async function qEndsTheGameAndThePageSaysSo(t) {
  await t.load('slots-a');
  await t.press('q');
  await t.until('the end of the game', 'slotsTest.record.ended');
  await t.screenshot('ended');
  const shown = await t.evaluate(`[document.getElementById('message').textContent,
    !document.getElementById('overlay').hidden, !document.getElementById('again').hidden]`);
  if (!/over/.test(shown[0]) || !shown[1] || !shown[2]) throw new Error('the page shows ' + JSON.stringify(shown));
  if (await t.evaluate('slotsTest.record.problem')) throw new Error('the game ended on a problem');
}

async function keysTheGameUsesDoNotScrollThePage(t) {
  await t.load('slots-a');
  const prevented = await t.keysTaken([['ArrowDown', ''], [' ', ''], ['PageDown', ''], ['Enter', '']], 'window');
  if (prevented.join() !== 'true,true,true,true') throw new Error('default actions prevented: ' + prevented);
}

// The picture as drawn once the canvas has followed the stage's new size (webkit's window
// takes a moment to settle): where it lies on the canvas, at the 4:3 aspect and centred.
async function pictureAtFourToThreeCentred(t, where) {
  let p, stage;
  const settled = Date.now() + 5000;
  do {
    await t.sleep(100);
    p = await t.evaluate('slotsTest.record.picture');
    stage = await t.evaluate(`(() => { const r = document.getElementById('stage').getBoundingClientRect();
      return [Math.round(r.width * devicePixelRatio), Math.round(r.height * devicePixelRatio)]; })()`);
  } while ((p.outW !== stage[0] || p.outH !== stage[1]) && Date.now() < settled);
  if (p.outW !== stage[0] || p.outH !== stage[1]) throw new Error(`${where}: canvas ${p.outW}x${p.outH}, stage ${stage}`);
  if (Math.abs(p.w * 3 - p.h * 4) > 4) throw new Error(`${where}: picture ${p.w}x${p.h} is not 4:3`);
  if ((p.w !== p.outW && p.h !== p.outH) || Math.abs(2 * p.x + p.w - p.outW) > 1 || Math.abs(2 * p.y + p.h - p.outH) > 1) {
    throw new Error(`${where}: picture ${JSON.stringify(p)} neither fills nor is centred`);
  }
  return p;
}

async function fullScreenAtFourToThreeAndBack(t) {
  await t.load('slots-a');
  const altEnter = () => t.press('Enter', { alt: true });
  const fullScreen = `document.fullscreenElement === document.getElementById('stage')`;
  const windowed = await pictureAtFourToThreeCentred(t, 'in the window');
  await altEnter();
  await t.until('full screen from Alt+Enter', fullScreen, 5000);
  const full = await pictureAtFourToThreeCentred(t, 'full screen');
  if (full.outW === windowed.outW && full.outH === windowed.outH) throw new Error('full screen is the window\'s size');
  await altEnter();
  await t.until('the window again', '!document.fullscreenElement', 5000);
  await t.clickOn('#fullscreen');
  await t.until('full screen from the button', fullScreen, 5000);
  await altEnter();
  await t.until('the window again', '!document.fullscreenElement', 5000);
  await pictureAtFourToThreeCentred(t, 'back in the window');
  // Alt+Enter is the page's, not the game's: the game still waits at its first key wait,
  // showing the same screen.
  await t.keyWaits(1);
  if ((await t.evaluate('slotsTest.record.keyWaits')) !== 1) throw new Error('the game took Alt+Enter as a key');
  await t.expectSame('a_coin_entry');
}

export const gameChecks = [
  ...programs.map((program) => ({
    name: `${program}: the coin entry and the menu as the golden frames`,
    run: (t) => coinEntryAndMenuAsTheGoldenFrames(t, program),
  })),
  ...programs.map((program) => ({
    name: `${program}: a forced win as the golden frame; its tones reach the speaker in order`,
    run: (t) => forcedWinAndItsTonesInOrder(t, program),
  })),
  { name: 'slots-a: the same through a script processor, for browsers without audio worklets',
    run: (t) => forcedWinAndItsTonesInOrder(t, 'slots-a', 'script processor', '&speaker=script') },
  { name: 'slots-a: the picture drawn row by row is the picture drawn whole', run: pictureDrawnRowByRowIsThePictureDrawnWhole },
  { name: 'slots-a: Q ends the game and the page says so, with a way to play again', run: qEndsTheGameAndThePageSaysSo },
  { name: 'slots-a: keys the game uses do not scroll the page', run: keysTheGameUsesDoNotScrollThePage },
  { name: 'slots-a: Alt+Enter and the button show the game full screen at 4:3, and back', run: fullScreenAtFourToThreeAndBack,
    notIn: { firefox: 'firefox refuses full screen without a window manager, headless or not' } },
];

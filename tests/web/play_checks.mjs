// The page's paths between the player and the game: each on-screen key reaches the game as
// its own key; a pause cut by a hidden tab lasts what was left of it once the tab is shown;
// showing the tab again leaves a resting audio at rest. Each check is a function of the
// steps `t` (steps.mjs).

// The on-screen keys and what the game must take from each, as WebMachine::KeyTyped reads
// it: kind 0 a character by its code point, 1 a control character, 2 a PC scan code.
const kOnScreenKeys = [
  ['enter', 1, 13],
  ['space', 0, 32],
  ['a', 0, 97],
  ['s', 0, 115],
  ['c', 0, 99],
  ['up', 2, 72],
  ['down', 2, 80],
  ['q', 0, 113], // last: it ends the game
];
// slots-a's opening box shows at least this long before the game first waits for a key:
// 3.5 s, 64 ticks of the PC's timer, which end at the start of a tick, so 63 whole ticks.
const kOpeningPauseMs = (63 * 65536 * 1000) / 1193182;

// The game's keys taken where the page hands them over (Module._slots_key, wrapped), into
// window.keysTaken; the page shows its on-screen keys.
const kRecordKeysTaken = `(() => {
  window.dispatchEvent(new Event('touchstart')); // the page shows its keys
  // The program's script may put its export in place again (Asyncify's wrapper): the
  // wrapping stays around whatever it puts.
  let real = Module._slots_key;
  window.keysTaken = [];
  const taking = (kind, value) => { keysTaken.push([kind, value]); return real(kind, value); };
  Object.defineProperty(Module, '_slots_key', { configurable: true, get: () => taking, set: (f) => (real = f) });
  return 1;
})()`;

// Every button in turn, clicked as a player clicks it. A button that asks before it acts is
// clicked a second time.
async function eachOnScreenKeyReachesTheGameAsItsOwnKey(t) {
  await t.load('slots-a');
  await t.evaluate(kRecordKeysTaken);
  await t.until('the on-screen keys', `document.querySelectorAll('#pad button').length === ${kOnScreenKeys.length}`, 5000);
  const wrong = [];
  for (const [name, kind, value] of kOnScreenKeys) {
    const from = await t.evaluate('keysTaken.length');
    for (let click = 0; click < 2 && (await t.evaluate(`keysTaken.length === ${from}`)); click++) {
      await t.clickOn(`#pad button[data-key="${name}"]`);
      const deadline = Date.now() + 1500;
      while (Date.now() < deadline && (await t.evaluate(`keysTaken.length === ${from}`))) await t.sleep(30);
    }
    const taken = await t.evaluate(`keysTaken.slice(${from})`);
    if (JSON.stringify(taken) !== JSON.stringify([[kind, value]])) {
      wrong.push(`${name}: the game took ${JSON.stringify(taken)}, not [${kind},${value}]`);
    }
  }
  if (wrong.length) throw new Error(wrong.join('; '));
  await t.until('Q to end the game', 'slotsTest.record.ended', 10_000);
}

// The page hidden and shown: chromium's window minimized and back (the page's timers slow
// down as a hidden page's do); another browser's page told it is hidden.
async function setShown(t, shown) {
  const { devtools } = t.browser;
  if (devtools) {
    const { windowId } = await devtools('Browser.getWindowForTarget');
    await devtools('Browser.setWindowBounds', { windowId, bounds: { windowState: shown ? 'normal' : 'minimized' } });
    return;
  }
  await t.evaluate(`(() => {
    if (${shown}) {
      delete document.hidden;
      delete document.visibilityState;
    } else {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    }
    document.dispatchEvent(new Event('visibilitychange'));
    return 1;
  })()`);
}
// The page's clock at each showing and hiding, and at each of the game's key waits.
const kWatch = `(async () => {
  const { events } = await import('./events.js');
  window.seen = { hidden: [], shown: [], keyWaits: [], said: null };
  document.addEventListener('visibilitychange', () => seen[document.hidden ? 'hidden' : 'shown'].push(performance.now()));
  events.addEventListener('keywait', (e) => { if (e.detail.waiting) seen.keyWaits.push(performance.now()); });
  // The opening box's words, said just as its pause begins.
  const region = document.getElementById('announce');
  const append = region.appendChild.bind(region);
  region.appendChild = (line) => {
    if (seen.said === null && line.textContent.includes('YOU HAVE $100 CREDIT')) seen.said = performance.now();
    return append(line);
  };
  return 1;
})()`;

// slots-a's opening box stays 3.5 s; the tab hidden a second into it for three seconds: once
// shown, the box stays what was left of the 3.5 s before the first key wait.
async function aPauseCutByAHiddenTabLastsWhatWasLeft(t) {
  await t.load('slots-a', '', { start: false });
  await t.evaluate(kWatch);
  await t.press('x');
  await t.until('the opening box', 'seen.said !== null', 20_000);
  await t.sleep(1000);
  await setShown(t, false);
  await t.sleep(3000);
  await setShown(t, true);
  await t.keyWaits(1);
  const seen = await t.evaluate('seen');
  if (seen.hidden.length !== 1 || seen.shown.length !== 1) throw new Error(`hidden ${seen.hidden.length}, shown ${seen.shown.length} times`);
  const before = seen.hidden[0] - seen.said; // of the pause, before the tab was hidden
  if (seen.keyWaits[0] < seen.hidden[0] || before > kOpeningPauseMs - 1000) {
    throw new Error(`the tab was hidden ${before.toFixed(0)} ms into the pause, too late to cut it`);
  }
  const left = kOpeningPauseMs - before;
  const after = seen.keyWaits[0] - seen.shown[0];
  if (after < left - 30) {
    throw new Error(`${left.toFixed(0)} ms of the pause were left when the tab was hidden; it lasted ` +
      `${after.toFixed(0)} ms once shown`);
  }
}

// The audio rests (suspended, or the speaker disconnected) while the game waits for a key;
// the tab hidden and shown again with no tone waiting leaves it resting.
async function showingTheTabAgainLeavesARestingAudioAtRest(t) {
  await t.load('slots-a');
  await t.until('the quiet audio to rest', 'slotsTest.audioState()?.stopped', 10_000);
  const resting = await t.evaluate('slotsTest.audioState()');
  await setShown(t, false);
  await t.sleep(300);
  await setShown(t, true);
  await t.sleep(700);
  const now = await t.evaluate('[slotsTest.audioState(), slotsTest.record.tones.length === slotsTest.record.queued.length]');
  if (!now[1]) throw new Error('a tone was waiting');
  if (now[0].state !== resting.state || now[0].stopped !== resting.stopped) {
    throw new Error(`resting ${resting.state} (${resting.stopped}); after the tab was shown ${now[0].state} (${now[0].stopped})`);
  }
  // A tone still wakes it.
  await t.press(' ');
  await t.until('the audio running for the spin\'s tones', `slotsTest.audioState().state === 'running' && !slotsTest.audioState().stopped`, 10_000);
}

export const playChecks = [
  { name: 'slots-a: each on-screen key reaches the game as its own key', run: eachOnScreenKeyReachesTheGameAsItsOwnKey },
  { name: 'slots-a: a pause cut by a hidden tab lasts what was left of it once shown', run: aPauseCutByAHiddenTabLastsWhatWasLeft },
  { name: 'slots-a: showing the tab again leaves a resting audio at rest', run: showingTheTabAgainLeavesARestingAudioAtRest },
];

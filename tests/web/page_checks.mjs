// The page around the game: what it shows while the files load and when the start fails,
// the first frame before the sound runs, which keys it takes, the end, a hidden tab, leaving
// in a game, the header's lines, and its names, icon and screen reader words. Faulty
// deliveries (a file missing, damaged, slow or stalled; sent compressed, or without the
// build's sizes) come from the fault server (servers.mjs, t.faults). Each check is a
// function of the steps `t` (steps.mjs).

import { statSync } from 'node:fs';
import { join } from 'node:path';

import { chromiumOnly, kPrompt } from './steps.mjs';

// The overlay as the player sees and hears it.
async function overlayShown(t) {
  return JSON.parse(await t.evaluate(`JSON.stringify({ shown: !document.getElementById('overlay').hidden,
    message: document.getElementById('message').textContent, cause: document.getElementById('cause').textContent,
    loading: !document.getElementById('loading').hidden, bytes: document.getElementById('bytes').textContent,
    focus: document.activeElement && document.activeElement.id,
    said: document.getElementById('announce').textContent,
    described: document.getElementById(document.activeElement?.getAttribute('aria-describedby') || '-')?.textContent })`));
}

// The program's page from the fault server's `prefix`, started, at its first key wait.
const startFrom = (t, prefix, program, extra = '') => t.load(program, extra, { at: t.faults.at(prefix) });

// The program's page from the fault server's `prefix`, not waited for.
const navigateTo = (t, prefix, page) => t.browser.navigate(`${t.faults.at(prefix)}${page}`);

// Enter on the focused button `id` reloads the page. Headless firefox does not activate a
// focused button from the keyboard at all (its window never has the focus), so there the
// page only has to leave Enter to the button, and a click stands in for it.
async function enterReloads(t, id) {
  await t.evaluate('window.beforeReload = 1');
  if (t.browser.name === 'firefox') {
    if ((await t.keysTaken([['Enter', '']]))[0]) throw new Error('the page took Enter from the button');
    await t.clickOn('#' + id);
  } else {
    await t.press('Enter');
  }
  await t.settle('the page loaded again', `typeof window.beforeReload === 'undefined' && document.readyState !== 'loading'`);
}

const kib = (n) => Math.round(n / 1024).toLocaleString('en');
const sizeOf = (t, name) => statSync(join(t.webFolder, name)).size;

// --- loading --------------------------------------------------------------------------

// The counts of bytes the page showed while loading slots-a, each below the whole.
async function bytesShownWhileLoading(t) {
  const counts = [];
  const deadline = Date.now() + 60_000;
  for (;;) {
    const [text, value, max, message] = JSON.parse(await t.evaluate(`JSON.stringify([document.getElementById('bytes').textContent,
      document.getElementById('progress').value, document.getElementById('progress').max,
      document.getElementById('message').textContent])`));
    if (/^Loading slots-a/.test(message) && /^[\d,]+ of [\d,]+ KiB$/.test(text) && value > 0 && value < max &&
        counts.at(-1) !== value) {
      counts.push(value);
      if (counts.length === 1) await t.screenshot('page-loading');
    }
    if (/^Press/.test(message) || Date.now() > deadline) break;
    await t.sleep(30);
  }
  return counts;
}

// Without scripts (a sandboxed frame runs none) the page says what it needs, and shows no
// control that would do nothing.
async function withoutScriptsThePageSaysWhatItNeeds(t) {
  const noscript = await t.evaluate(`new Promise((resolve) => {
    setTimeout(() => resolve({ says: 'the frame did not load in 10 s' }), 10000);
    const frame = document.createElement('iframe');
    frame.sandbox = 'allow-same-origin';
    frame.onload = () => {
      const d = frame.contentDocument;
      const shown = (id) => d.defaultView.getComputedStyle(d.getElementById(id)).display !== 'none';
      resolve({ says: d.querySelector('main .noscript')?.innerText || '', overlay: shown('overlay'),
                mute: shown('mute'), fullscreen: shown('fullscreen'), programs: !!d.querySelector('header a').offsetWidth });
      frame.remove();
    };
    frame.src = '../frameable/play.html?slots-a';
    document.body.appendChild(frame);
  })`);
  if (!/JavaScript/.test(noscript.says) || noscript.overlay || noscript.mute || noscript.fullscreen || !noscript.programs) {
    throw new Error('without scripts the page shows ' + JSON.stringify(noscript));
  }
}

async function loadingShowsFromTheFirstPaintWithTheBytes(t) {
  await navigateTo(t, 'slow', 'play.html?slots-a');
  await t.settle('the page', `!!document.getElementById('overlay')`);
  const first = await overlayShown(t);
  await t.screenshot('page-first-paint');
  // (Before the page's script runs, the overlay says only "Loading the game".)
  if (!first.shown || !/^Loading/.test(first.message) || !first.loading) {
    throw new Error('while loading the page shows ' + JSON.stringify(first));
  }
  // The bytes as they come: several counts below the whole, rising, then the prompt.
  const counts = await bytesShownWhileLoading(t);
  if (counts.length < 2 || counts.some((c, i) => i > 0 && c <= counts[i - 1])) {
    throw new Error('the bytes shown while loading: ' + (counts.join(', ') || 'none'));
  }
  await t.settle('the start prompt after the slow load', kPrompt, 60_000);
  const ready = await overlayShown(t);
  await t.screenshot('page-prompt');
  if (!/Press Enter or click/.test(ready.message) || ready.loading) throw new Error('then shows ' + JSON.stringify(ready));
  await withoutScriptsThePageSaysWhatItNeeds(t);
}

// The bytes loaded, shown against the whole of the program's .js and .wasm (sent slowly, to
// be seen on their way): from files.json, or from the answers' lengths where they are the
// files' own; never against a compressed length.
const kDeliveries = [
  { prefix: 'gzip', how: 'gzipped without a length, with files.json', total: true },
  { prefix: 'nosizes', how: 'with their lengths, without files.json', total: true },
  { prefix: 'gzipnosizes', how: 'gzipped with the gzipped length, without files.json', total: false },
];
async function bytesShowAgainstTheWholeHoweverSent(t) {
  const whole = kib(sizeOf(t, 'slots-a.js') + sizeOf(t, 'slots-a.wasm'));
  const wrong = [];
  for (const way of kDeliveries) {
    await navigateTo(t, way.prefix, 'play.html?slots-a');
    await t.settle('the page', `!!document.getElementById('bytes')`);
    // Every count shown on the way, then the last one.
    const shown = new Set();
    const deadline = Date.now() + 60_000;
    for (;;) {
      const [bytes, message] = JSON.parse(await t.evaluate(`JSON.stringify([document.getElementById('bytes').textContent,
        document.getElementById('message').textContent])`));
      if (bytes) shown.add(bytes);
      if (/^Press/.test(message)) break;
      if (Date.now() > deadline) throw new Error(`${way.how}: no start prompt in 60 s`);
      await t.sleep(30);
    }
    const last = [...shown].at(-1);
    const want = way.total ? `${whole} of ${whole} KiB` : `${whole} KiB`;
    const against = [...shown].filter((text) => / of /.test(text) && !text.endsWith(` of ${whole} KiB`));
    if (last !== want || against.length || shown.size < 3) {
      wrong.push(`${way.how}: showed ${[...shown].join(', ')}, where every total is ${whole} KiB and the last count ${want}`);
    }
  }
  if (wrong.length) throw new Error(wrong.join('; '));
}

// --- a start that fails ------------------------------------------------------------------

const kFailedStarts = [
  { prefix: 'missing', said: /slots-a could not be loaded/, cause: /slots-a\.wasm.*404/ },
  { prefix: 'damaged', said: /slots-a could not be loaded/, cause: /slots-a\.wasm arrived damaged/ },
  { prefix: 'nojs', said: /slots-a could not be loaded/, cause: /slots-a\.js.*404/ },
  { prefix: 'nowasm', said: /slots-a could not be loaded/, cause: /cannot run WebAssembly/ },
  { prefix: 'refused', said: /slots-a could not be loaded/, cause: /slots-a\.wasm could not run: this site's content policy refuses it \(script-src/,
    advice: /site's owner has to allow it/ },
];

// The failure screen: its cause on Try again, which has the focus and describes it.
function expectTryAgainFocusedWithTheCause(shown) {
  if (shown.focus !== 'retry') throw new Error('the focus is on ' + shown.focus + ', not on Try again');
  if (shown.described !== shown.cause) throw new Error('Try again is described by ' + JSON.stringify(shown.described));
}

async function failedStartSaysWhyAndTryAgainReloads(t, f) {
  await navigateTo(t, f.prefix, 'play.html?slots-a');
  await t.settle('the failure screen', `!document.getElementById('retry').hidden`);
  const shown = await overlayShown(t);
  await t.screenshot('page-' + f.prefix);
  if (!shown.shown || !f.said.test(shown.message) || !f.cause.test(shown.cause) || !(f.advice || /[Tt]ry again|Play in/).test(shown.cause) ||
      (f.prefix === 'refused' && /damaged|incomplete/.test(shown.cause))) {
    throw new Error('the page shows ' + JSON.stringify(shown));
  }
  expectTryAgainFocusedWithTheCause(shown);
  if (!shown.said.includes(shown.message) || !shown.said.includes(shown.cause)) {
    throw new Error('the live region says ' + JSON.stringify(shown.said) + ', not the failure');
  }
  await enterReloads(t, 'retry');
}

// A download that stops making progress ends in the failure screen within 20 s of its stall
// (the page gives it 15 s), saying where it stood.
const kStalls = [['stallwasm', 'slots-a.wasm'], ['stalljs', 'slots-a.js'], ['stallspeaker', 'speaker.wasm']];
async function stalledDownloadEndsInTheFailureScreen(t, prefix, file) {
  t.faults.stalls.length = 0;
  await navigateTo(t, prefix, 'play.html?slots-a');
  await t.settle('the failure screen', `!document.getElementById('retry').hidden`, 40_000);
  const shownAt = Date.now();
  const shown = await overlayShown(t);
  await t.screenshot('page-' + prefix);
  const size = sizeOf(t, file);
  const cause = `${file} could not be loaded: the connection stalled at ${kib(Math.floor(size / 2))} of ${kib(size)} KiB.`;
  if (!/slots-a could not be loaded/.test(shown.message) || !shown.cause.startsWith(cause) || !/try again/.test(shown.cause)) {
    throw new Error(`the page shows ${JSON.stringify(shown)}, not the cause ${JSON.stringify(cause)}`);
  }
  expectTryAgainFocusedWithTheCause(shown);
  if (t.faults.stalls.length === 0) throw new Error('the server never stalled');
  const after = (shownAt - t.faults.stalls[0]) / 1000;
  if (after > 20) throw new Error(`the failure showed ${after.toFixed(1)} s after the download stalled`);
  await enterReloads(t, 'retry');
}

// --- the game in the page ------------------------------------------------------------------

async function aFaultDuringPlayStopsTheGameAndSaysSo(t) {
  await startFrom(t, 'ok', 'slots-a');
  await t.evaluate(`(Module.slots.keyWait = () => { throw new Error('a test fault'); }, 1)`);
  await t.press('Enter');
  await t.settle('the fault screen', `!document.getElementById('retry').hidden`, 10_000);
  await t.screenshot('page-fault');
  const shown = await overlayShown(t);
  if (!/stopped on a fault/.test(shown.message) || !/a test fault/.test(shown.cause) || shown.focus !== 'retry') {
    throw new Error('the page shows ' + JSON.stringify(shown));
  }
}

async function withoutTheSpeakerTheGamePlaysAndSaysSilent(t) {
  await startFrom(t, 'silent', 'slots-a');
  await t.until('the note', `!document.getElementById('note').hidden`, 10_000);
  await t.screenshot('page-silent');
  const noteText = await t.evaluate(`document.getElementById('note').textContent`);
  if (!/speaker\.wasm/.test(noteText) || !/404/.test(noteText)) throw new Error('the note says ' + JSON.stringify(noteText));
  await t.press(' ');
  await t.keyWaits(2);
}

async function firstFrameShowsWhileTheSoundStarts(t) {
  await navigateTo(t, 'ok', 'play.html?slots-a&seconds=0&stops=12,5,3');
  await t.settle('the start prompt', kPrompt);
  // A sound that takes 2.5 s longer to start, as when a sound server opens its stream.
  await t.evaluate(`(() => {
    const addModule = AudioWorklet.prototype.addModule;
    AudioWorklet.prototype.addModule = function (...args) {
      return new Promise((r) => setTimeout(r, 2500)).then(() => addModule.apply(this, args));
    };
    return 1;
  })()`);
  await t.press('x');
  await t.until('the cabinet on the screen', `slotsTest.record.frames > 0 &&
    slotsTest.screenRgb().rgb.some((v) => v !== 0)`, 10_000);
  const ready = await t.evaluate('slotsTest.soundReady()');
  await t.screenshot('page-first-frame');
  if (ready !== 0) throw new Error(`the cabinet showed only once the sound had settled (${ready})`);
  await t.keyWaits(1);
  await t.press(' ');
  await t.keyWaits(2);
  await t.until('every tone to begin', 'slotsTest.record.tones.length === slotsTest.record.queued.length');
  const r = await t.evaluate('slotsTest.record');
  const said = (list) => list.map((x) => x.frequency + '/' + x.ticks).join(' ');
  if (r.queued.length < 10 || said(r.tones) !== said(r.queued)) {
    throw new Error(`tones: played ${said(r.queued)}; began ${said(r.tones)}`);
  }
}

// `shortcuts` sent as keydown events: none of them taken.
async function expectNoneTaken(t, shortcuts) {
  const taken = await t.keysTaken(shortcuts);
  if (taken.some((x) => x)) throw new Error('taken: ' + shortcuts.filter((_, i) => taken[i]).map((k) => k.join('+')));
}

async function beforeTheStartOnlyTheStartKeyIsThePages(t) {
  await navigateTo(t, 'ok', 'play.html?slots-a&seconds=0');
  await t.settle('the start prompt', kPrompt);
  await expectNoneTaken(t, [['F5', ''], ['r', 'ctrl'], ['ArrowLeft', 'alt'], ['F12', ''], ['Tab', ''],
    ['Escape', ''], ['ArrowDown', '']]);
  if (await t.evaluate('slotsTest.record.startMs !== null')) throw new Error('a shortcut started the game');
  if ((await t.keysTaken([['Enter', '']]))[0] !== true) throw new Error('Enter was not taken');
  await t.keyWaits(1);
}

async function whilePlayingShortcutsStayTheBrowsers(t) {
  await startFrom(t, 'ok', 'slots-a');
  await expectNoneTaken(t, [['F5', ''], ['ArrowLeft', 'alt'], ['ArrowRight', 'alt'], ['F11', ''], ['F12', ''],
    ['Tab', ''], ['PageUp', 'ctrl'], ['PageDown', 'ctrl'], ['r', 'ctrl'], ['c', 'alt']]);
  // Keys while a link has the focus are the link's.
  await t.evaluate(`document.querySelector('header a').focus()`);
  if ((await t.keysTaken([['c', '']]))[0]) throw new Error('c was taken while a link had the focus');
  await t.sleep(300);
  if ((await t.evaluate('slotsTest.record.keyWaits')) !== 1) throw new Error('the game got a key it should not have');
  await t.evaluate(`document.getElementById('screen').focus()`);
  await t.press('c');
  await t.keyWaits(2);
}

async function afterTheEndPlayAgainHasTheFocus(t) {
  await startFrom(t, 'ok', 'slots-a');
  await t.press('q');
  await t.until('the end', 'slotsTest.record.ended');
  await t.screenshot('page-end');
  const shown = await overlayShown(t);
  if (shown.focus !== 'again') throw new Error('the focus is on ' + (shown.focus || 'the page'));
  await enterReloads(t, 'again');
  await t.settle('a new game', kPrompt);
}

// The page told it is hidden (or shown again), as a browser tells it.
const setHidden = (t, hidden) => t.evaluate(`(() => {
  if (${hidden}) {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
  } else {
    delete document.hidden;
    delete document.visibilityState;
  }
  document.dispatchEvent(new Event('visibilitychange'));
  return document.hidden;
})()`);

async function aHiddenPageHoldsTheGame(t) {
  await startFrom(t, 'ok', 'slots-a');
  await t.press('a'); // AUTOMODE on; the first spin starts it: spin after spin, with tones
  await t.keyWaits(2);
  await t.press(' ');
  await t.until('AUTOMODE spinning', 'slotsTest.record.queued.length > 20', 20_000);
  await setHidden(t, true);
  await t.sleep(400); // the sleep in progress ends
  const progress = `JSON.stringify([slotsTest.record.queued.length, slotsTest.record.frames,
    slotsTest.audioState() && slotsTest.audioState().state])`;
  const before = JSON.parse(await t.evaluate(progress));
  await t.sleep(1500);
  const after = JSON.parse(await t.evaluate(progress));
  if (before[0] !== after[0] || before[1] !== after[1]) {
    throw new Error(`hidden, the game went on: tones ${before[0]} to ${after[0]}, frames ${before[1]} to ${after[1]}`);
  }
  if (after[2] === 'running') throw new Error('the sound runs on while hidden');
  await setHidden(t, false);
  await t.until('the game going on', `slotsTest.record.queued.length > ${after[0]}`, 10_000);
  const held = await t.evaluate('slotsTest.record.heldMs');
  if (!(held >= 1000)) throw new Error(`the game was held ${held} ms`);
}

// Whether leaving the page now would ask first: a beforeunload the page cancels.
const kAsksToLeave = `(() => { const e = new Event('beforeunload', { cancelable: true }); window.dispatchEvent(e);
  return e.defaultPrevented; })()`;

async function leavingAsksWhileAGameIsInPlay(t) {
  const { browser } = t;
  await navigateTo(t, 'ok', 'play.html?slots-a&seconds=0');
  await t.settle('the start prompt', kPrompt);
  const atStart = await t.evaluate(kAsksToLeave);
  await t.press('x');
  await t.keyWaits(1);
  const inGame = await t.evaluate(kAsksToLeave);
  // A real reload in the game: the browser asks (chromium's protocol tells the question).
  let asked = null;
  if (browser.leaveQuestions) {
    const before = browser.leaveQuestions();
    await navigateTo(t, 'ok', 'play.html?slots-a&seconds=0');
    await t.settle('the start prompt again', kPrompt);
    asked = browser.leaveQuestions() - before;
    await t.press('x');
    await t.keyWaits(1);
  }
  await t.press('q');
  await t.until('the end of the game', 'slotsTest.record.ended');
  const atEnd = await t.evaluate(kAsksToLeave);
  const seen = { atStart, inGame, asked, atEnd };
  if (atStart || !inGame || atEnd || asked === 0) throw new Error('asks to leave: ' + JSON.stringify(seen));
}

// --- names and words -------------------------------------------------------------------------

// The programs page's title, description and icon.
async function programsPageNames(t) {
  await navigateTo(t, 'ok', 'index.html');
  await t.settle('the programs page', `document.readyState === 'complete'`);
  const pick = JSON.parse(await t.evaluate(`JSON.stringify([document.title,
    document.querySelector('meta[name=description]')?.content, document.querySelector('link[rel=icon]')?.href])`));
  if (!/slot machine/.test(pick[0]) || !(pick[1] || '').length || !pick[2]) throw new Error('the programs page: ' + pick);
}

async function titlesDescriptionIconsNoFileMissing(t) {
  t.faults.notFound.length = 0;
  await programsPageNames(t);
  await navigateTo(t, 'ok', 'play.html?slots-b');
  await t.settle('the start prompt', kPrompt);
  await t.sleep(1500); // a browser asks for the icon after the page has loaded
  const play = JSON.parse(await t.evaluate(`(async () => {
    const icons = [];
    for (const link of document.querySelectorAll('link[rel=icon]')) {
      const r = await fetch(link.href);
      const b = await createImageBitmap(await r.blob());
      icons.push(link.href.split('/').pop() + ' ' + r.status + ' ' + b.width + 'x' + b.height + ' ' + link.sizes.value);
    }
    const canvas = document.getElementById('screen');
    return JSON.stringify({ title: document.title, description: document.querySelector('meta[name=description]')?.content,
      icons, name: canvas.getAttribute('aria-label'), role: canvas.getAttribute('role') });
  })()`));
  // A browser asks for /favicon.ico of a page that names no icon.
  if (t.faults.notFound.length) throw new Error('asked for and not found: ' + t.faults.notFound.join(', '));
  if (!/^slots-b: .*slot machine.*monochrome/.test(play.title)) throw new Error('the title is ' + play.title);
  if (!play.description) throw new Error('no description');
  if (play.role !== 'img' || !/slots-b/.test(play.name || '')) throw new Error(`the canvas: role ${play.role}, name ${play.name}`);
  for (const icon of play.icons) {
    const [file, status, size, sizes] = icon.split(' ');
    if (!/^slots-b-/.test(file) || status !== '200' || size !== sizes) throw new Error('icon ' + icon);
  }
  if (play.icons.length === 0) throw new Error('no icon');
}

async function startPromptIsSaidInTheLiveRegion(t) {
  await navigateTo(t, 'ok', 'play.html?slots-a&seconds=0');
  await t.settle('the start prompt', kPrompt);
  const shown = await overlayShown(t);
  if (!/^Press Enter or click to play slots-a\.$/.test(shown.message) || !shown.said.includes(shown.message)) {
    throw new Error(`the prompt ${JSON.stringify(shown.message)}, the live region ${JSON.stringify(shown.said)}`);
  }
}

// The header's lines of text: the tops of its text's line boxes, those within half a line of
// each other as one.
const kHeaderLines = `(() => {
  const header = document.querySelector('header');
  const range = document.createRange();
  range.selectNodeContents(header);
  const half = parseFloat(getComputedStyle(header).fontSize) * 0.7;
  const tops = [...range.getClientRects()].filter((r) => r.width > 0 && r.height > 0).map((r) => r.top).sort((a, b) => a - b);
  let lines = 0;
  let last = -Infinity;
  for (const top of tops) if (top - last > half) { lines++; last = top; }
  return { lines, height: header.getBoundingClientRect().height, width: innerWidth };
})()`;

async function headerTakesOneOrTwoLinesFrom1024(t) {
  const { browser } = t;
  // slots-b has the most buttons (Look, Phosphor); without speaker.wasm a note shows too.
  await startFrom(t, 'silent', 'slots-b');
  await t.until('the note', `!document.getElementById('note').hidden`, 10_000);
  const widths = browser.setViewport ? [1024, 1280, 1920] : [null];
  const seen = [];
  for (const width of widths) {
    if (width) await browser.setViewport([width, 768]);
    await t.sleep(100);
    seen.push(await t.evaluate(kHeaderLines));
  }
  if (browser.setViewport) await browser.setViewport(null);
  if (seen.some((s) => s.lines > 2 || s.width < 1000)) throw new Error('the header: ' + JSON.stringify(seen));
}

// The words of the game's screen, as the live region gets them: the paragraphs it keeps.
const kRegion = `document.getElementById('announce')`;
const kLastSaid = `${kRegion}.lastElementChild?.textContent`;

// words.js on a region of its own: a repeat said at once is said once, blanks not at all, and
// the region keeps its last three paragraphs; the same words printed again later (ten
// seconds on, the page's clock moved) are said again.
async function liveRegionKeepsItsLastWords(t) {
  const kept = await t.evaluate(`(async () => {
    const { liveRegion } = await import('./words.js');
    const own = document.createElement('div');
    const say = liveRegion(own);
    const shown = () => [...own.children].map((p) => p.textContent).join('|');
    for (const text of ['ONE', 'ONE', '  ', 'TWO  PLAYED']) say(text);
    const first = shown();
    for (const text of ['THREE', 'FOUR', 'FOUR']) say(text);
    const second = shown();
    const now = performance.now;
    performance.now = () => now.call(performance) + 10_000;
    try { say('FOUR'); } finally { delete performance.now; }
    return [first, second, shown()].join(' / ');
  })()`);
  if (kept !== 'ONE|TWO PLAYED / TWO PLAYED|THREE|FOUR / THREE|FOUR|FOUR') throw new Error('words.js kept ' + kept);
}

async function liveRegionSaysWhatTheScreenPrints(t) {
  await startFrom(t, 'ok', 'slots-a', '&stops=12,5,3');
  await t.until('the opening box read', `${kRegion}.textContent.includes('YOU HAVE $100 CREDIT THE CASHIER HAS YOUR MARKER')`, 10_000);
  // The panel's labels are read with their figures, not alone before them.
  if (await t.evaluate(`${kRegion}.textContent.includes('CREDITS. PLAYS.')`)) throw new Error('the labels were read alone');
  const said = (what, words) => t.until(what, `${kLastSaid} === ${JSON.stringify(words)}`, 10_000, { seen: kLastSaid });
  await said('the money as the panel shows it', 'CREDITS $100. PLAYS 0. PAYOFFS 0. MARKER $100. INSERT COINS');
  await t.press('Enter');
  await t.keyWaits(2);
  await said('the coin', 'CREDITS $99. PLAYS 1. ONE PLAYED');
  await t.press(' ');
  await t.keyWaits(3);
  await t.until('the win and its payment', `/^WINNER \\d+WINNER PAID\\. CREDITS \\$\\d+\\. PAYOFFS \\d+INSERT COINS$/.test(${kRegion}.textContent)`,
                10_000, { seen: `${kRegion}.textContent` });
  await t.press('c');
  await t.keyWaits(4);
  await said('the menu with its highlighted entry', 'CASINO SERVICE. Account, key A. Information, key I. Play, key P. ' +
             'End Play, key E. Highlighted: Account, key A. Use arrows + Enter or first letter to select');
  await t.press('ArrowDown');
  await t.keyWaits(5);
  await said('the highlight moved', 'Information, key I');
  const live = await t.evaluate(`[${kRegion}.getAttribute('aria-live'), getComputedStyle(${kRegion}).width, ${kRegion}.childElementCount]`);
  if (live[0] !== 'polite' || live[1] !== '1px' || live[2] > 3) throw new Error('the region: ' + live);
  await liveRegionKeepsItsLastWords(t);
}

async function accessibilityTreeNamesTheLiveRegionAndTheScreen(t) {
  await startFrom(t, 'ok', 'slots-c');
  await t.until('the first words', `${kRegion}.childElementCount > 0`, 10_000);
  const { nodes } = await t.browser.devtools('Accessibility.getFullAXTree', {});
  const shown = nodes.filter((n) => !n.ignored);
  const named = (role) => shown.filter((n) => n.role?.value === role).map((n) => n.name?.value || '');
  const logs = named('log');
  if (logs.length !== 1 || logs[0] !== 'What the game says') throw new Error('the live regions: ' + JSON.stringify(logs));
  const log = shown.find((n) => n.role?.value === 'log');
  const live = (log.properties || []).find((p) => p.name === 'live');
  if (live?.value?.value !== 'polite') throw new Error('the live region is ' + JSON.stringify(live));
  // Its words are in the tree, for a screen reader to read.
  const texts = shown.filter((n) => n.role?.value === 'StaticText').map((n) => n.name?.value || '');
  if (!texts.some((text) => text.includes('$100 MARKER OK'))) throw new Error('the words in the tree: ' + JSON.stringify(texts.slice(-5)));
  const screens = shown.filter((n) => n.role?.value === 'image' || n.role?.value === 'img').map((n) => n.name?.value || '');
  if (!screens.some((name) => /slots-c/.test(name))) throw new Error('the images: ' + JSON.stringify(screens));
}

// Each file's stall is fetched the same way in every engine: the other two files' stalls
// (15 s each) are waited for in chromium only.
const kStallSeenInChromium = chromiumOnly('the same stall as slots-a.wasm\'s, each file seen in chromium');

export const pageChecks = [
  { name: 'page: the loading state shows from the first paint, with the bytes as they come', run: loadingShowsFromTheFirstPaintWithTheBytes },
  ...kFailedStarts.map((f) => ({
    name: `page: a start that fails (${f.prefix}) says why and what to do, and Try again reloads`,
    run: (t) => failedStartSaysWhyAndTryAgainReloads(t, f),
  })),
  ...kStalls.map(([prefix, file]) => ({
    name: `page: a download that stalls (${file}) ends in the failure screen with its cause and Try again`,
    run: (t) => stalledDownloadEndsInTheFailureScreen(t, prefix, file),
    notIn: file === 'slots-a.wasm' ? {} : kStallSeenInChromium,
  })),
  { name: 'page: the bytes loaded show against the whole, however the server sends the files', run: bytesShowAgainstTheWholeHoweverSent },
  { name: 'page: a fault during play stops the game with a screen that says so', run: aFaultDuringPlayStopsTheGameAndSaysSo },
  { name: 'page: without speaker.wasm the game plays and the page says it is silent', run: withoutTheSpeakerTheGamePlaysAndSaysSilent },
  { name: 'page: the first frame shows while the sound is still starting', run: firstFrameShowsWhileTheSoundStarts },
  { name: 'page: before the start only the start key is the page\'s; shortcuts stay the browser\'s', run: beforeTheStartOnlyTheStartKeyIsThePages },
  { name: 'page: while playing, shortcuts and keys the game does not read stay the browser\'s', run: whilePlayingShortcutsStayTheBrowsers },
  { name: 'page: after the end, Play again has the focus and Enter plays again', run: afterTheEndPlayAgainHasTheFocus },
  { name: 'page: a hidden page holds the game and goes on where it stood when shown', run: aHiddenPageHoldsTheGame },
  { name: 'page: titles, description, icons, the canvas\'s name, no file missing', run: titlesDescriptionIconsNoFileMissing },
  { name: 'page: the start prompt is said in the live region', run: startPromptIsSaidInTheLiveRegion },
  { name: 'page: leaving asks first while a game is in play, not at the start nor after its end', run: leavingAsksWhileAGameIsInPlay },
  { name: 'page: the header takes one or two lines from 1024 px up, with every button and a note', run: headerTakesOneOrTwoLinesFrom1024 },
  { name: 'page: the live region says what the screen prints: the money, a coin, a win, a menu', run: liveRegionSaysWhatTheScreenPrints },
  { name: 'page: the accessibility tree names the live region and the screen', run: accessibilityTreeNamesTheLiveRegionAndTheScreen,
    notIn: chromiumOnly('its accessibility tree is read through the DevTools protocol of chromium') },
];

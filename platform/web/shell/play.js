// The page that plays one program: play.html?slots-a (or slots-b, slots-c). It wires the
// page's modules to the browser machine (web_machine.cpp, web_program.cpp), which calls
// Module.slots, and loads the program. Test settings in the address: seconds=N fixes the
// time of day the game seeds its random source with, stops=12,5,3 forces the first spin's
// stops, speaker=script runs the speaker in a script processor, mute plays without sound.

import { liveRegion } from './words.js';
import { keepAwake } from './awake.js';
import { askingFirst } from './confirm.js';
import { tell } from './events.js';
import { kListenMs, watchGamepads } from './gamepad.js';
import { listenToKeyboard } from './keys.js';
import { cycleLook, setUpLook } from './look.js';
import { compile, download, Problem, refusedWasm, runScript } from './loading.js';
import { copyWords, keepCopy, nameProgram } from './offline.js';
import { setUpMute, toggleMuted } from './mute.js';
import * as overlay from './overlay.js';
import * as screen from './screen.js';
import { setUpScreenshot } from './screenshot.js';
import * as sound from './sound.js';
import { setUpTouch } from './touch.js';

const params = new URLSearchParams(location.search);
const programs = {
  'slots-a': '640 \u00d7 350, 16 colours',
  'slots-b': '720 \u00d7 348, monochrome',
  'slots-c': '320 \u00d7 200, 4 colours',
};
// The program: by its own page's name (slots-b.html), or in the address (play.html?slots-b).
const ownPage = /\/(slots-[abc])\.html$/.exec(location.pathname);
const program = (ownPage && ownPage[1]) || Object.keys(programs).find((p) => params.has(p)) ||
  params.get('program') || 'slots-a';
if (!(program in programs)) throw new Error('no program ' + program);
document.title = `${program}: the slot machine in ${programs[program]}`;
for (const icon of document.querySelectorAll('link[rel=icon]')) {
  icon.href = `${program}-${icon.sizes.value.split('x')[0]}.png`;
}
screen.setUpScreen(document.getElementById('stage'), document.getElementById('screen'), program, programs[program]);
overlay.setUpOverlay(document, { onAgain: () => location.reload(), onRetry: () => location.reload() });
// What the game and the page say for a screen reader (the game's screen's text, the start
// prompt, a failure, the copy), in the live region.
const say = liveRegion(document.getElementById('announce'));
nameProgram(program).catch((error) => console.warn(`${program}: no theme colour (${error.message})`));

// Where the game stands, one of:
//   loading  the files on their way (a key or click meanwhile starts the game at the prompt)
//   prompt   the start prompt shows, until a key, click or tap
//   playing  the game runs
//   ended    the game ended (the player quit, or the program stopped on its own)
//   failed   the game could not start, or stopped on a fault
let phase = 'loading';
const playing = () => phase === 'playing';
const over = () => phase === 'ended' || phase === 'failed';
let startEarly = false; // a key or click came while loading
let startGame = null; // starts the game at the prompt
let wake = null; // ends the sleep in progress
let touchScreen = false; // the page took the touch screen's ways (touch.js)
const promptText = () => (touchScreen ? `Tap to play ${program}.` : `Press Enter or click to play ${program}.`);

// The start prompt, shown and said.
function showPrompt() {
  overlay.show(promptText());
  say(promptText());
}

// The game cannot start or go on: what happened, what the player can do, and a retry.
function fail(what, problem) {
  if (over()) return;
  phase = 'failed';
  console.warn(`${program}: ${what} ${problem.message}`);
  sound.close();
  keepAwake(false);
  const detail = problem.message + ' ' + (problem.advice || 'Try again to start a new game.');
  overlay.showProblem(what, detail);
  say(`${what} ${detail}`);
  tell('failed', { problem: problem.message });
}

// --- the game's keys ------------------------------------------------------------------
// Before the game starts, a key, click or tap starts it.
function begin() {
  if (phase === 'prompt') startGame();
  else if (phase === 'loading') startEarly = true;
}
const game = {
  // A key from the keyboard, the on-screen buttons or a gamepad, as keys.js's { kind, value }.
  press(key) {
    if (!playing()) {
      begin();
      return;
    }
    Module._slots_key(key.kind, key.value);
    if (wake) wake();
  },
  // A tap on the screen pixel (x, y): the key of what is drawn there, if any.
  tap(x, y) {
    if (!playing() || !Module._slots_tap(x, y)) return;
    if (wake) wake();
  },
  started: () => playing() || over(),
  over,
  // The page on a touch screen: the start prompt says so.
  touchScreen() {
    touchScreen = true;
    if (phase === 'prompt') showPrompt();
  },
  // Keys go to the game while nothing else on the page has the focus.
  focused() {
    const focused = document.activeElement;
    return !focused || focused === document.body || focused === screen.canvas || focused === screen.stage;
  },
};
// The header's buttons: the monitor's look, the screenshot, the sound and full screen.
const controls = document.querySelector('header .controls');
setUpScreenshot(controls, program);
setUpLook(controls, program === 'slots-b');
setUpMute(document.getElementById('mute'));
listenToKeyboard(game, { fullScreen: screen.toggleFullscreen, toggleSound: toggleMuted, cycleLook });
setUpTouch(game);
// Gamepads listened for while loading and at the prompt, a while after the start and after
// each showing or focus; the header names the pad's buttons once one is seen.
const padKeys = document.querySelector('header .keys.pad');
const listenForPads = watchGamepads(game, { seen: () => (padKeys.hidden = false) });
listenForPads(Infinity); // while loading and at the prompt
const listenAWhile = () => {
  if (!document.hidden && playing()) listenForPads(kListenMs);
};
document.addEventListener('visibilitychange', listenAWhile);
window.addEventListener('focus', listenAWhile);
screen.stage.addEventListener('click', begin);
document.getElementById('fullscreen').addEventListener('click', (e) => {
  e.currentTarget.blur();
  screen.toggleFullscreen();
});
// The way to the other programs asks first during a game.
const programsLink = document.querySelector('header a');
const leave = askingFirst(programsLink, programsLink,
  () => `Leave? ${touchScreen ? 'Tap' : 'Click'} again`);
programsLink.addEventListener('click', (e) => {
  if (!inGame()) return;
  if (leave()) leaving = true;
  else e.preventDefault();
});

// --- leaving the page -------------------------------------------------------------
// While a game is in play, leaving the page by any way the browser offers (reload, back,
// closing the tab) asks first; the way to the other programs asks on the page itself.
let leaving = false; // the player confirmed on the page
const inGame = () => playing() && !leaving;
window.addEventListener('beforeunload', (e) => {
  if (!inGame()) return;
  e.preventDefault();
  e.returnValue = ''; // what older browsers want to ask
});

// --- the copy for playing without network ------------------------------------------
// Asked for once the game waits for its first key, so that a first visit loads the program
// being played before the rest of the build; the page says when the copy is complete or
// could not be kept.
let copyAsked = false;
function keepOffline() {
  if (copyAsked) return;
  copyAsked = true;
  keepCopy(program, (state, why) => {
    const words = state === 'kept' || state === 'failed' ? copyWords(state, why) : null;
    if (!words) return;
    overlay.showNote(words[0], 'copy', words[1]);
    say(words[1]);
    tell('copy', { state, why });
  });
}

// --- a hidden page --------------------------------------------------------------------
// A hidden page holds the game: the time it is hidden does not count for the game's waits.
// A sleep that ends while the page is hidden resolves only once it is shown again, to the
// time the page was hidden during it, which the wait in progress goes on for (the sound is
// suspended meanwhile, see sound.js). So a pause cut by a hidden page lasts what was left of
// it once shown, tones and all, also when the browser froze the hidden page's timers.
let hiddenMs = 0; // the time the page was hidden, up to its last showing
let hiddenSince = document.hidden ? performance.now() : null;
const hiddenSoFar = () => hiddenMs + (hiddenSince === null ? 0 : performance.now() - hiddenSince);
let whenShown = []; // the sleeps held
document.addEventListener('visibilitychange', () => {
  if (document.hidden) {
    if (hiddenSince === null) hiddenSince = performance.now();
    return;
  }
  if (hiddenSince !== null) hiddenMs += performance.now() - hiddenSince;
  hiddenSince = null;
  const held = whenShown;
  whenShown = [];
  held.forEach((release) => release());
});

// --- the machine's calls --------------------------------------------------------------
// Emscripten's program script takes its settings from the page's Module.

window.Module = {
  canvas: screen.canvas,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  locateFile: (path) => new URL(path, document.baseURI).href,
  instantiateWasm(imports, receive) {
    compiled
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch(async (error) => {
        if (error instanceof Problem) return; // said where it was loaded
        const refused = await refusedWasm(wasmName, error);
        if (refused) couldNotLoad(refused);
        else fail(`${program} could not start.`, faultOf(error));
      });
    return {};
  },
  onAbort: (what) => fail(`${program} stopped on a fault.`, faultOf(what)),
  slots: {
    // Resolves on the start key, click or tap. The sound starts then too: the game draws at
    // once, and its first tone waits for soundReady().
    start() {
      if (over()) return new Promise(() => {}); // failed while loading: no start
      phase = 'prompt';
      showPrompt();
      tell('prompt');
      requestAnimationFrame(() => setTimeout(sound.prepare));
      return new Promise((resolve) => {
        startGame = () => {
          if (phase !== 'prompt') return;
          phase = 'playing';
          listenForPads(kListenMs);
          tell('start');
          keepAwake(true);
          overlay.hide();
          screen.canvas.focus({ preventScroll: true });
          resolve(1);
          // Making a browser's first audio context can hold this thread for a third of a
          // second (chromium starts its audio service then): the game draws its first frame,
          // and the audio starts once that frame is painted, or 100 ms on when no frame
          // comes to paint it.
          let begun = false;
          const beginAudio = () => {
            if (begun) return;
            begun = true;
            sound.start();
          };
          requestAnimationFrame(() => setTimeout(beginAudio));
          setTimeout(beginAudio, 100);
        };
        if (startEarly) startGame();
      });
    },
    soundReady: sound.ready,
    fixedSeconds: () => (params.has('seconds') ? Number(params.get('seconds')) : -1),
    forcedStop(i) {
      const stops = (params.get('stops') || '').split(',').filter((s) => s !== '');
      return i < stops.length ? Number(stops[i]) : 0;
    },
    openScreen: screen.openScreen,
    present(rgba, width, height, first, rows) {
      // HEAPU8: the program's memory, a global of its script.
      screen.present(new Uint8ClampedArray(globalThis.HEAPU8.buffer, rgba, width * rows * 4), width, first, rows);
      tell('frame');
    },
    // Resolves after `ms` milliseconds, or at once when a key comes, to the milliseconds the
    // page was hidden meanwhile (and not before it is shown).
    sleep(ms) {
      return new Promise((resolve) => {
        const hiddenBefore = hiddenSoFar();
        const timer = setTimeout(done, ms);
        function finish() {
          const heldMs = hiddenSoFar() - hiddenBefore;
          if (heldMs > 0) tell('held', { ms: heldMs });
          resolve(heldMs);
        }
        function done() {
          clearTimeout(timer);
          wake = null;
          if (document.hidden) whenShown.push(finish);
          else finish();
        }
        wake = done;
      });
    },
    // The game waits for a key, or goes on by itself (and the screen stays on).
    keyWait(waiting) {
      tell('keywait', { waiting: !!waiting });
      keepAwake(!waiting);
      if (waiting) keepOffline();
    },
    playTone: sound.playTone,
    silence: sound.silence,
    tonesWaiting: sound.waiting,
    say: (text) => say(text),
    ended(problem) {
      if (phase === 'failed') return;
      phase = 'ended';
      sound.close();
      keepAwake(false);
      tell('ended', { problem });
      if (problem) overlay.show(`${program} stopped.`, { detail: problem, focus: 'again' });
      else overlay.show('The game is over. Thank you for playing.', { focus: 'again' });
      say(problem ? `${program} stopped. ${problem}` : 'The game is over. Thank you for playing.');
    },
  },
};

// --- loading --------------------------------------------------------------------------
// The program's .wasm and .js come with their bytes counted together, and the .wasm is
// compiled; the .js instantiates it (instantiateWasm). The speaker's speaker.wasm comes
// meanwhile: without it the game plays silently, but a download that stalls fails the
// page, since trying again may well bring it.
overlay.showLoading(`Loading ${program}\u2026`);
const wasmName = program + '.wasm';
const scriptName = program + '.js';
const counts = new Map([wasmName, scriptName].map((name) => [name, { received: 0, total: 0 }]));
// The bytes of both files so far, against the total of both once each has one.
function counted(name) {
  return (received, total) => {
    counts.set(name, { received, total });
    let all = 0;
    let whole = 0;
    for (const c of counts.values()) {
      all += c.received;
      whole = whole >= 0 && c.total > 0 ? whole + c.total : -1;
    }
    overlay.showBytes(all, Math.max(0, whole));
  };
}
const couldNotLoad = (problem) => fail(`${program} could not be loaded.`, problem);
const speakerWasm = download('speaker.wasm');
speakerWasm.catch((problem) => {
  if (problem.stalled) couldNotLoad(problem); // otherwise said when the sound starts
});
sound.configure({
  program,
  off: params.has('mute'),
  script: params.get('speaker') === 'script',
  speakerWasm,
  silent: (why) => overlay.showNote('No sound: ' + why),
  note: (text) => overlay.showNote(text),
});
const compiled = compile(wasmName, counted(wasmName));
compiled.catch(couldNotLoad);
const programAddress = new URL(scriptName, document.baseURI).href; // where the program's script runs from
runScript(scriptName, counted(scriptName)).catch(couldNotLoad);

// A fault of the program once loaded (an abort, an uncaught error out of its code) stops the
// game with the same kind of screen.
function faultOf(error) {
  const what = (error && error.message) || String(error);
  return new Problem(`The program stopped on a fault of its own (${what}).`,
                     'Try again to start a new game; the game played so far is lost.');
}
function fromProgram(error, file = '') {
  if (typeof WebAssembly === 'object' && error instanceof WebAssembly.RuntimeError) return true;
  return file === programAddress || String(error && error.stack).includes(programAddress);
}
window.addEventListener('error', (e) => {
  if (fromProgram(e.error, e.filename)) fail(`${program} stopped on a fault.`, faultOf(e.error || e.message));
});
window.addEventListener('unhandledrejection', (e) => {
  if (fromProgram(e.reason)) fail(`${program} stopped on a fault.`, faultOf(e.reason));
});

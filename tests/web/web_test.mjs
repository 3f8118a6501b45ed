// The page in real browsers: serves the web build on 127.0.0.1, drives Debian's chromium
// and firefox-esr headless and WebKitGTK's MiniBrowser under Xvfb (browsers.mjs), plays
// each program with keys, reads its screen back and compares it with the golden frames, checks that the speaker's tones reached the
// audio path in order, that Q ends the game and the page says so, and full screen; and in
// chromium the page on a phone, played with taps (touch_checks.mjs); the page without
// network, after a new build and installed (offline_checks.mjs).
//   node tests/web/web_test.mjs BUILD_WEB_FOLDER GOLDEN_FOLDER [--measure] [--browser NAME]...
// With --measure it also prints the figures of the page. Without --browser it runs in
// chromium, then in firefox, then in webkit.

import { readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../tools/serve_web.mjs';
import { openBrowser } from './browsers.mjs';
import { pageFigures, runPageChecks } from './page_checks.mjs';
import { gamepadChecks } from './gamepad_checks.mjs';
import { runLookChecks } from './look_checks.mjs';
import { runPlayChecks } from './play_checks.mjs';
import { runOfflineChecks } from './offline_checks.mjs';
import { runTouchChecks } from './touch_checks.mjs';

// The tests' hook, which the servers put into the page (see test_hook.js).
const testHook = fileURLToPath(new URL('./test_hook.js', import.meta.url));

const args = process.argv.slice(2);
const measure = args.includes('--measure');
const browsers = args.flatMap((a, i) => (args[i - 1] === '--browser' ? [a] : []));
if (browsers.length === 0) browsers.push('chromium', 'firefox', 'webkit');
const [webFolder, goldenFolder] = args.filter((a, i) => !a.startsWith('--') && args[i - 1] !== '--browser');
if (!webFolder || !goldenFolder) {
  console.error('usage: web_test.mjs BUILD_WEB_FOLDER GOLDEN_FOLDER [--measure] [--browser NAME]...');
  process.exit(2);
}
// Bounds that leave room for a machine whose cores are kept busy (see browsers.mjs).
const kWholeRunMs = 1_800_000; // the whole test, whatever happens
const kStepMs = Number(process.env.SLOTS_WEB_STEP_MS || 90_000); // one wait for the page

let browser = null;
// A run that stops short (node leaves when nothing is left to wait for, say a browser that
// stopped answering) fails, whatever code it would have left with.
let finished = false;
process.on('exit', (code) => {
  if (!finished && code === 0) {
    console.error('web test: stopped before its end');
    process.exitCode = 1;
  }
});
const guard = setTimeout(async () => {
  console.error('web test: no end after ' + kWholeRunMs / 1000 + ' s');
  // The browser and its helpers (X server, sound server) are stopped, not left behind.
  if (browser) await Promise.race([browser.close(), new Promise((r) => setTimeout(r, 10_000))]);
  process.exit(1);
}, kWholeRunMs);

// --- the server -------------------------------------------------------------------
const server = await serve({ '/': webFolder, '/golden/': goldenFolder }, 0, { testHook });
const base = `http://127.0.0.1:${server.address().port}/`;

let consoleLines = [];
const evaluate = (expression) => browser.evaluate(expression);
const press = (key, options) => browser.press(key, options);
async function until(what, expression, ms = kStepMs) {
  const deadline = Date.now() + ms;
  for (;;) {
    if (await evaluate(expression)) return;
    if (Date.now() > deadline) throw new Error('waited ' + ms / 1000 + ' s for ' + what);
    await new Promise((r) => setTimeout(r, 20));
  }
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Loads a program with the test's fixed time of day, starts it with a key (unless `start`
// is false) and waits for its first wait for a key.
async function load(program, extra = '', { start = true } = {}) {
  await browser.navigate(`${base}play.html?${program}&seconds=0${extra}`);
  await until('the program to load', `!!(window.slotsTest && window.Module && typeof Module._slots_key === 'function')`);
  if (!start) return;
  await press('x'); // the first key starts the game and its sound
  await keyWaits(1);
}
async function keyWaits(n) {
  await until(`key wait ${n}`, `slotsTest.record.keyWaits >= ${n} && slotsTest.waitingForKey()`);
}

// Compares the screen as the page shows it with a golden frame; gives the differing pixels.
async function differences(golden) {
  return evaluate(`(async () => {
    const shown = slotsTest.screenRgb();
    const bitmap = await createImageBitmap(await (await fetch('golden/${golden}.png')).blob(),
                                           { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    if (bitmap.width !== shown.width || bitmap.height !== shown.height) {
      return 'size ' + shown.width + 'x' + shown.height + ', golden ' + bitmap.width + 'x' + bitmap.height;
    }
    const c = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    c.drawImage(bitmap, 0, 0);
    const g = c.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let differing = 0, first = '';
    for (let i = 0, j = 0; i < g.length; i += 4, j += 3) {
      if (g[i] !== shown.rgb[j] || g[i + 1] !== shown.rgb[j + 1] || g[i + 2] !== shown.rgb[j + 2]) {
        if (differing++ === 0) first = ' first at (' + (j / 3) % bitmap.width + ',' + Math.floor(j / 3 / bitmap.width) + ')';
      }
    }
    return differing === 0 ? '' : differing + ' pixels differ;' + first;
  })()`);
}

// With SLOTS_WEB_SHOTS=FOLDER, the whole page as a person sees it, for looking at.
async function screenshot(name) {
  if (!process.env.SLOTS_WEB_SHOTS) return;
  const { writeFileSync } = await import('node:fs');
  writeFileSync(join(process.env.SLOTS_WEB_SHOTS, `${browser.name}-${name}.png`), await browser.screenshot());
}

let failed = 0;
let passed = 0;
// SLOTS_WEB_ONLY=PATTERN runs only the checks whose name matches PATTERN (a regular expression);
// SLOTS_WEB_LIST=1 names the checks and runs none (make test-web LIST=1).
// `notIn`: {browser: why} for a browser the check cannot run in.
async function check(what, body, notIn = {}) {
  const name = `${browser.name}: ${what}`;
  if (process.env.SLOTS_WEB_ONLY && !new RegExp(process.env.SLOTS_WEB_ONLY).test(name)) return;
  if (process.env.SLOTS_WEB_LIST) {
    console.log('check ' + name);
    return;
  }
  if (notIn[browser.name]) {
    console.log('skip  ' + name + ': ' + notIn[browser.name]);
    return;
  }
  const began = performance.now();
  try {
    await body();
    passed++;
    console.log(`ok    ${name} (${((performance.now() - began) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failed++;
    console.log('FAIL  ' + name + ': ' + error.message);
    if (consoleLines.length) console.log('      page said: ' + consoleLines.slice(-5).join(' | '));
    try {
      console.log('      page state: ' + (await evaluate(`JSON.stringify({ message: document.getElementById('message')?.textContent,
        waiting: slotsTest.waitingForKey(), keyWaits: slotsTest.record.keyWaits, frames: slotsTest.record.frames })`)));
    } catch {}
  }
}
function expectSame(golden, diff) {
  if (diff) throw new Error(golden + ': ' + diff);
}

// --- the checks -------------------------------------------------------------------
async function runChecks() {
  const menus = { 'slots-a': 'a_service_menu', 'slots-b': 'b_service_menu', 'slots-c': 'c_cashier_menu' };
  for (const program of ['slots-a', 'slots-b', 'slots-c']) {
    const e = program.slice(-1);
    await check(`${program}: the coin entry and the menu as the golden frames`, async () => {
      await load(program);
      await screenshot(program);
      expectSame(`${e}_coin_entry`, await differences(`${e}_coin_entry`));
      await press('c');
      await keyWaits(2);
      expectSame(menus[program], await differences(menus[program]));
    });
  }

  // A forced first spin of each program, and the frame after it. Stops 12, 5, 3 put three
  // red balls on the centre line of slots-a and slots-b; stops 6, 3, 1 two cherries on
  // slots-c's, played with three coins.
  const wins = {
    'slots-a': { stops: '12,5,3', keys: [' '], golden: 'a_after_win' },
    'slots-b': { stops: '12,5,3', keys: [' '], golden: 'b_after_win' },
    'slots-c': { stops: '6,3,1', keys: ['Enter', 'Enter', 'Enter'], golden: 'c_after_spin' },
  };
  // Plays the forced win, compares the frame after it, and checks that every tone the game
  // played began on the speaker, in order, through `speaker`.
  async function forcedWin(program, win, speaker, extra = '') {
    await load(program, '&stops=' + win.stops + extra);
    for (let i = 0; i < win.keys.length; i++) {
      await press(win.keys[i]);
      await keyWaits(2 + i);
    }
    expectSame(win.golden, await differences(win.golden));
    await until('the speaker to take every tone', `slotsTest.record.tones.length === slotsTest.record.queued.length`);
    const r = await evaluate('slotsTest.record');
    if (r.speaker !== speaker) throw new Error(`the speaker runs in a ${r.speaker || 'nothing'}, not in a ${speaker}`);
    if (r.queued.length < 10) throw new Error(`only ${r.queued.length} tones played for a spin and a win`);
    const said = (t) => t.frequency + ' Hz ' + t.ticks;
    for (let i = 0; i < r.queued.length; i++) {
      if (said(r.tones[i]) !== said(r.queued[i])) {
        throw new Error(`tone ${i}: the speaker began ${said(r.tones[i])}, the game played ${said(r.queued[i])}`);
      }
    }
    if (!(r.peak > 0.1)) throw new Error('the speaker stayed silent (peak ' + r.peak + ')');
  }
  for (const [program, win] of Object.entries(wins)) {
    await check(`${program}: a forced win as the golden frame; its tones reach the speaker in order`,
                () => forcedWin(program, win, 'audio worklet'));
  }
  await check('slots-a: the same through a script processor, for browsers without audio worklets',
              () => forcedWin('slots-a', wins['slots-a'], 'script processor', '&speaker=script'));

  // Frames redraw only the rows that changed; after a spin and a win the canvas must be the
  // picture drawn whole. On a display as large as 3840 x 2160 (chromium can be given one),
  // the intermediate picture stays at most 4 times the screen's size and 2048 pixels.
  await check('slots-a: the picture drawn row by row is the picture drawn whole', async () => {
    await load('slots-a', '&stops=12,5,3');
    if (browser.setViewport) {
      await evaluate(`document.querySelector('header').style.display = 'none'`);
      await browser.setViewport([3840, 2160]);
      await until('the canvas at 3840 x 2160', 'slotsTest.record.picture?.outW === 3840', 5000);
    }
    await press(' ');
    await keyWaits(2);
    const canvas = `document.getElementById('screen').getContext('2d').getImageData(0, 0, slotsTest.record.picture.outW,
      slotsTest.record.picture.outH).data`;
    await evaluate(`(window.testDrawn = ${canvas}, 1)`);
    await evaluate('slotsTest.redraw()');
    const [differing, most] = await evaluate(`(() => { const whole = ${canvas}, drawn = window.testDrawn;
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
    const p = await evaluate('slotsTest.record.picture');
    if (p.scaledW > Math.min(2048, 4 * 640) || p.scaledH > Math.min(2048, 4 * 350)) {
      throw new Error(`intermediate picture ${p.scaledW}x${p.scaledH} for a ${p.w}x${p.h} picture`);
    }
    if (browser.setViewport) await browser.setViewport(null);
  });

  await check('slots-a: Q ends the game and the page says so, with a way to play again', async () => {
    await load('slots-a');
    await press('q');
    await until('the end of the game', 'slotsTest.record.ended');
    await screenshot('ended');
    const shown = await evaluate(`[document.getElementById('message').textContent,
      !document.getElementById('overlay').hidden, !document.getElementById('again').hidden]`);
    if (!/over/.test(shown[0]) || !shown[1] || !shown[2]) throw new Error('the page shows ' + JSON.stringify(shown));
    if (await evaluate('slotsTest.record.problem')) throw new Error('the game ended on a problem');
  });

  await check('slots-a: keys the game uses do not scroll the page', async () => {
    await load('slots-a');
    const prevented = await evaluate(`['ArrowDown', ' ', 'PageDown', 'Enter'].map((key) => {
      const e = new KeyboardEvent('keydown', { key, cancelable: true, bubbles: true });
      window.dispatchEvent(e);
      return e.defaultPrevented;
    })`);
    if (prevented.join() !== 'true,true,true,true') throw new Error('default actions prevented: ' + prevented);
  });

  await check('slots-a: Alt+Enter and the button show the game full screen at 4:3, and back', async () => {
    await load('slots-a');
    const altEnter = () => press('Enter', { alt: true });
    const click = async (id) => {
      const [x, y] = await evaluate(`(() => { const r = document.getElementById('${id}').getBoundingClientRect();
        return [r.x + r.width / 2, r.y + r.height / 2]; })()`);
      await browser.click(x, y);
    };
    const fullScreen = `document.fullscreenElement === document.getElementById('stage')`;
    // The picture as drawn: where it lies on the canvas, at the 4:3 aspect and centred.
    const checkPicture = async (where) => {
      // The canvas follows the stage's new size (webkit's window takes a moment to settle).
      let p, stage;
      const settled = Date.now() + 5000;
      do {
        await sleep(100);
        p = await evaluate('slotsTest.record.picture');
        stage = await evaluate(`(() => { const r = document.getElementById('stage').getBoundingClientRect();
          return [Math.round(r.width * devicePixelRatio), Math.round(r.height * devicePixelRatio)]; })()`);
      } while ((p.outW !== stage[0] || p.outH !== stage[1]) && Date.now() < settled);
      if (p.outW !== stage[0] || p.outH !== stage[1]) throw new Error(`${where}: canvas ${p.outW}x${p.outH}, stage ${stage}`);
      if (Math.abs(p.w * 3 - p.h * 4) > 4) throw new Error(`${where}: picture ${p.w}x${p.h} is not 4:3`);
      if ((p.w !== p.outW && p.h !== p.outH) || Math.abs(2 * p.x + p.w - p.outW) > 1 || Math.abs(2 * p.y + p.h - p.outH) > 1) {
        throw new Error(`${where}: picture ${JSON.stringify(p)} neither fills nor is centred`);
      }
      return p;
    };
    const windowed = await checkPicture('in the window');
    await altEnter();
    await until('full screen from Alt+Enter', fullScreen, 5000);
    const full = await checkPicture('full screen');
    if (full.outW === windowed.outW && full.outH === windowed.outH) throw new Error('full screen is the window\'s size');
    await altEnter();
    await until('the window again', '!document.fullscreenElement', 5000);
    await click('fullscreen');
    await until('full screen from the button', fullScreen, 5000);
    await altEnter();
    await until('the window again', '!document.fullscreenElement', 5000);
    await checkPicture('back in the window');
    // Alt+Enter is the page's, not the game's: the game still waits at its first key wait,
    // showing the same screen.
    await keyWaits(1);
    if ((await evaluate('slotsTest.record.keyWaits')) !== 1) throw new Error('the game took Alt+Enter as a key');
    expectSame('a_coin_entry', await differences('a_coin_entry'));
  }, { firefox: 'firefox refuses full screen without a window manager, headless or not' });

  await runPageChecks({ browser, testHook, check, evaluate, press, until, keyWaits, sleep, screenshot, webFolder });
  await gamepadChecks({ check, load, evaluate, until, keyWaits, differences, expectSame, sleep, pressKey: press,
    devtools: browser.devtools ? (method, params) => browser.devtools(method, params) : null, browserName: browser.name });
  await runPlayChecks({ check, load, evaluate, until, keyWaits, sleep, browser: () => browser });
  await runLookChecks({ check, load, evaluate, press, until, keyWaits, differences, browser: () => browser });
  await runTouchChecks({ check, testHook, evaluate, until, keyWaits, differences, base, sleep, screenshot, webFolder,
    goldenFolder, browser: () => browser, figure: (text) => console.log(`figure ${browser.name} ${text}`) });
  await runOfflineChecks({ check, evaluate, sleep, webFolder, goldenFolder, browser: () => browser,
    figure: (text) => console.log(`figure ${browser.name} ${text}`) });
}

// --- figures ----------------------------------------------------------------------
async function runFigures() {
  const { gzipSync } = await import('node:zlib');
  for (const program of ['slots-a', 'slots-b', 'slots-c']) {
    let raw = 0;
    let gz = 0;
    // The program, and the speaker every program loads.
    for (const name of [program + '.js', program + '.wasm', 'speaker.js', 'speaker.wasm']) {
      const file = join(webFolder, name);
      raw += statSync(file).size;
      gz += gzipSync(readFileSync(file), { level: 9 }).length;
    }
    // Load to first frame: from navigation to the first frame drawn, the start key
    // pressed as soon as the page can take it.
    await browser.navigate(`${base}play.html?${program}`);
    await until('load', `!!(window.Module && Module.slots && typeof Module._slots_key === 'function')`);
    await press('x');
    await until('first frame', 'slotsTest.record.firstFrameMs !== null');
    const firstFrame = await evaluate('slotsTest.record.firstFrameMs');
    await keyWaits(1);
    // The sound starts after the first frame, and may take a second or two to.
    for (let i = 0; i < 100 && (await evaluate('slotsTest.record.soundStartMs === null')); i++) await sleep(50);
    const soundStart = await evaluate('slotsTest.record.soundStartMs');
    // CPU while the game waits for a key: the page's own thread as the browser counts it,
    // and the whole browser (every process).
    await sleep(1000); // the quiet audio stops after half a second
    const m0 = await browser.metrics();
    const c0 = [browser.cpuSeconds(), performance.now()];
    await sleep(5000);
    const m1 = await browser.metrics();
    const c1 = [browser.cpuSeconds(), performance.now()];
    const tab = m0 && m1 ? (m1.TaskDuration - m0.TaskDuration) / (m1.Timestamp - m0.Timestamp) : null;
    const whole = (c1[0] - c0[0]) / ((c1[1] - c0[1]) / 1000);
    console.log(`figure ${browser.name} ${program}: download ${(raw / 1024).toFixed(0)} KiB raw, ` +
      `${(gz / 1024).toFixed(0)} KiB gzip; first frame ${firstFrame.toFixed(0)} ms after navigation ` +
      `(start key included), the sound started in ${soundStart === null ? '(not within 5 s)' : soundStart.toFixed(0)} ms; CPU waiting for a key: ` +
      (tab === null ? '' : `the tab ${(tab * 100).toFixed(2)} %, `) + `the whole browser ${(whole * 100).toFixed(1)} % of a core`);
  }

  // Tone onset: five spins, then five more, each after the quiet audio was stopped (the
  // first of them shows whether the audio is slow to start again).
  await browser.navigate(`${base}play.html?slots-a&seconds=0`);
  await until('load', `!!(window.Module && Module.slots && typeof Module._slots_key === 'function')`);
  await press('x');
  await keyWaits(1);
  for (let i = 0; i < 5; i++) {
    await press(' ');
    await keyWaits(2 + i);
  }
  const latencies = await evaluate('slotsTest.record.tones.map((t) => t.latencyMs)');
  const afterStop = [];
  for (let i = 0; i < 5; i++) {
    await until('the quiet audio to stop', 'slotsTest.audioState().stopped', 5000);
    const from = await evaluate('slotsTest.record.tones.length');
    await press(' ');
    await keyWaits(7 + i);
    afterStop.push(await evaluate(`slotsTest.record.tones[${from}].latencyMs`));
  }
  const audio = await evaluate('slotsTest.audioState()');
  const spread = (list) => {
    const sorted = list.filter((x) => x !== null).sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]?.toFixed(1);
    return `over ${sorted.length} tones: median ${at(0.5)} ms, 90 % ${at(0.9)} ms, most ${sorted.at(-1)?.toFixed(1)} ms`;
  };
  console.log(`figure ${browser.name} tone onset latency, call to first sample out of the speaker plus the audio's base latency, ${spread(latencies)}`);
  console.log(`figure ${browser.name} the same after the quiet audio was stopped, ${spread(afterStop)}`);
  await pageFigures({ webFolder, sleep, testHook }, () => openBrowser(browser.name));
  console.log(`figure ${browser.name} audio: base latency ${audio.baseLatencyMs.toFixed(1)} ms; ` +
    `a quiet speaker is stopped by ${audio.quietStop}` +
    (audio.underruns === null ? '' : `; ${audio.underruns} underruns (${audio.underrunMs.toFixed(1)} ms) in ${audio.seconds.toFixed(1)} s`));
}

// --- each browser -----------------------------------------------------------------
for (const name of browsers) {
  console.log(`-- ${name}`);
  const began = performance.now();
  consoleLines = [];
  try {
    browser = await openBrowser(name, { log: (line) => consoleLines.push(line) });
  } catch (error) {
    failed++;
    console.log(`FAIL  ${name}: the browser did not start: ${error.message}`);
    continue;
  }
  try {
    await runChecks();
    if (measure) await runFigures();
  } finally {
    const slowest = browser.slowest();
    console.log(`      ${name}: ${((performance.now() - began) / 1000).toFixed(0)} s in all; ` +
      `the slowest answer took ${(slowest.ms / 1000).toFixed(1)} s (${slowest.method})`);
    await browser.close();
  }
  if (failed) console.log(browser.said().split('\n').slice(-10).join('\n'));
}
browser = null;

console.log(`${passed} passed, ${failed} failed`);
finished = true;
clearTimeout(guard);
server.close();
process.exit(failed ? 1 : 0);

// What automatic play costs in the page against the window and against the browser's floor,
// side by side: slots-a in a native window filling an Xvfb screen of each size, the page
// filling a headless chromium window of the same size, the floor, a page that shows one
// unchanging canvas of that size in another chromium, and the moving floor, that page with
// a band of its canvas drawn anew at about the game's pace, in a third: all at the same
// time, so that all meet the same load. First the page waits for a key (the coin entry),
// then both play automatically. Prints, for each size and phase, the CPU of the window's
// process, of the whole browser (every process) and of the floors', the page's main thread,
// the page's pace (frames shown and tones played each second), and the page's browser by
// process and by thread. A figure, not a test: it asserts nothing about speed.
//   node tests/web/measure_cost.mjs BUILD_WEB_FOLDER NATIVE_BUILD_FOLDER
//        [--seconds N] [--size WxH]... [--busy N] [--profile]
// --busy N keeps N more processes busy (a bounded spin each) while measuring; --profile
// prints where the page's main thread spent its time. PAGE_EXTRA=&mute (say) is added to
// the page's address.

import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../tools/serve_web.mjs';
import { openBrowser, treeCpuByKind, treeCpuByThread, treeCpuSeconds } from './browsers.mjs';
import { sleep, untilIn } from './steps.mjs';

// The tests' hook, which the server puts into the page (see test_hook.js).
const testHook = fileURLToPath(new URL('./test_hook.js', import.meta.url));

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const seconds = Number(option('--seconds', '20'));
const busy = Number(option('--busy', '0'));
const profile = args.includes('--profile');
const sizes = args.flatMap((a, i) => (args[i - 1] === '--size' ? [a.split('x').map(Number)] : []));
if (sizes.length === 0) sizes.push([1024, 768], [3840, 2160]);
const [webFolder, nativeFolder] = args.filter((a, i) => !a.startsWith('--') && !args[i - 1]?.startsWith('--'));
if (!webFolder || !nativeFolder || !existsSync(join(nativeFolder, 'slots-a'))) {
  console.error('usage: measure_cost.mjs BUILD_WEB_FOLDER NATIVE_BUILD_FOLDER (with slots-a built) ' +
    '[--seconds N] [--size WxH]... [--busy N]');
  process.exit(2);
}
// The whole run, whatever happens.
const guard = setTimeout(() => {
  console.error('measure_cost: no end after 10 minutes');
  process.exit(1);
}, 600_000);

const children = [];
function run(command, argv, env = {}) {
  const child = spawn(command, argv, { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, ...env } });
  let said = '';
  child.stderr.on('data', (d) => { said += d; });
  child.said = () => said;
  child.on('error', (e) => { said += e.message; });
  children.push(child);
  return child;
}
function stop(child) {
  if (child.exitCode === null && child.signalCode === null) child.kill();
}
process.on('exit', () => children.forEach(stop));

// An X server of its own, `w` x `h`, on the first free display from :90; gives its display.
async function startX(w, h) {
  let n = 90;
  while (existsSync('/tmp/.X11-unix/X' + n) || existsSync(`/tmp/.X${n}-lock`)) n++;
  const display = ':' + n;
  const server = run('Xvfb', [display, '-screen', '0', `${w}x${h}x24`, '-nolisten', 'tcp']);
  const deadline = Date.now() + 10_000;
  while (!existsSync('/tmp/.X11-unix/X' + n)) {
    if (server.exitCode !== null || Date.now() > deadline) throw new Error('Xvfb did not start: ' + server.said());
    await sleep(50);
  }
  return { display, server };
}

async function xdotool(display, ...argv) {
  const child = spawn('xdotool', argv, { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' });
  return new Promise((resolve) => child.on('exit', resolve));
}

// The functions the page's main thread spent most time in, by their own samples.
function printProfile({ nodes, samples }) {
  const own = new Map();
  const byId = new Map(nodes.map((n) => [n.id, n]));
  for (const id of samples) {
    const f = byId.get(id).callFrame;
    const name = `${f.functionName || '(anonymous)'} ${f.url.split('/').pop()}:${f.lineNumber}`;
    own.set(name, (own.get(name) || 0) + 1);
  }
  const top = [...own].sort((x, y) => y[1] - x[1]).slice(0, 15);
  for (const [name, n] of top) console.log(`  ${((n / samples.length) * 100).toFixed(1).padStart(5)} % ${name}`);
}

// The floor: a page of one canvas filling its window, drawn once and never again, in a
// folder of its own (its script a file of its own, as the content policy wants); and the
// moving floor, the same page with a band of it drawn anew at about the game's pace, which
// is what the browser spends on any canvas that changes that often.
// The moving floor's pace: about the game's in automatic play, whose frames change about a
// tenth of the screen each.
const kMovingFps = 19;
function floorFolder() {
  const folder = mkdtempSync(join(tmpdir(), 'slots-floor-'));
  writeFileSync(join(folder, 'index.html'), '<!doctype html><html><head><meta charset="utf-8"><title>floor</title>' +
    '<link rel="stylesheet" href="floor.css"></head><body><canvas id="c"></canvas>' +
    '<script type="module" src="floor.js"></script></body></html>\n');
  writeFileSync(join(folder, 'floor.css'), 'html, body { margin: 0; height: 100%; background: #000; overflow: hidden; }\n' +
    '#c { display: block; width: 100%; height: 100%; }\n');
  writeFileSync(join(folder, 'floor.js'), `const c = document.getElementById('c');
c.width = Math.round(innerWidth * devicePixelRatio);
c.height = Math.round(innerHeight * devicePixelRatio);
const g = c.getContext('2d', { alpha: false });
g.fillStyle = '#113';
g.fillRect(0, 0, c.width, c.height);
g.fillStyle = '#fb0';
g.fillRect(c.width / 4, c.height / 4, c.width / 2, c.height / 2);
// ?moving: a band of a tenth of the canvas drawn anew ${kMovingFps} times a second.
if (location.search === '?moving') {
  let n = 0;
  setInterval(() => {
    g.fillStyle = ++n % 2 ? '#fb0' : '#0bf';
    g.fillRect(0, c.height / 3, c.width, Math.round(c.height / 10));
  }, 1000 / ${kMovingFps});
}
window.floorDrawn = [c.width, c.height];
`);
  return folder;
}

async function measureSize([w, h], base) {
  // The window: full screen on a screen of exactly this size; its sound to nowhere, at the
  // real rate.
  const { display, server } = await startX(w, h);
  const game = run(join(nativeFolder, 'slots-a'), ['--fullscreen', '--no-settings'], {
    DISPLAY: display, SDL_AUDIODRIVER: 'disk', SDL_DISKAUDIOFILE: '/dev/null',
  });
  // The page and the floor: each in a window of the same size.
  const browser = await openBrowser('chromium', { window: [w, h] });
  const floor = await openBrowser('chromium', { window: [w, h] });
  const moving = await openBrowser('chromium', { window: [w, h] });
  const evaluate = (e) => browser.evaluate(e);
  const until = (what, expression, ms = 30_000, b = browser) => untilIn(b, what, expression, ms, { every: 50 });
  try {
    await floor.navigate(`${base}floor/index.html`);
    await floor.setViewport([w, h]);
    await until('the floor', '!!window.floorDrawn', 30_000, floor);
    await moving.navigate(`${base}floor/index.html?moving`);
    await moving.setViewport([w, h]);
    await until('the moving floor', '!!window.floorDrawn', 30_000, moving);
    await browser.navigate(`${base}play.html?slots-a${process.env.PAGE_EXTRA || ""}`);
    await until('the page', `!!(window.Module && Module.slots && typeof Module._slots_key === 'function')`);
    await browser.press('x');
    await until('the coin entry', 'slotsTest.waitingForKey()');
    // The page without its header, in a viewport of the size: the stage takes all of it.
    await evaluate(`document.querySelector('header').style.display = 'none'`);
    await browser.setViewport([w, h]);
    await until('the canvas at the size', `slotsTest.record.picture?.outW === ${w} && slotsTest.record.picture?.outH === ${h}`, 5000);
    await sleep(1500); // the quiet audio stops after half a second
    if (game.exitCode !== null) throw new Error('the window ended: ' + game.said());

    const read = async () => ({
      at: performance.now(), window: treeCpuSeconds(game.pid), browser: browser.cpuSeconds(), floor: floor.cpuSeconds(), moving: moving.cpuSeconds(),
      kinds: treeCpuByKind(browser.pid), threads: treeCpuByThread(browser.pid),
      metrics: await browser.metrics(), record: await evaluate(
        '({ frames: slotsTest.record.frames, tones: slotsTest.record.queued.length, picture: slotsTest.record.picture })'),
    });
    const phase = async (name) => {
      const load = [];
      for (let i = 0; i < busy; i++) load.push(run('timeout', [String(seconds + 5), 'sh', '-c', 'while :; do :; done']));
      if (profile) {
        await browser.protocol('Profiler.enable');
        await browser.protocol('Profiler.start');
      }
      const a = await read();
      await sleep(seconds * 1000);
      const b = await read();
      if (profile) printProfile((await browser.protocol('Profiler.stop')).profile);
      load.forEach(stop);
      const wall = (b.at - a.at) / 1000;
      const pct = (x) => ((x / wall) * 100).toFixed(1);
      const mainThread = (b.metrics.TaskDuration - a.metrics.TaskDuration) / (b.metrics.Timestamp - a.metrics.Timestamp);
      const p = b.record.picture;
      const page = b.browser - a.browser;
      const floorUsed = b.floor - a.floor;
      const movingUsed = b.moving - a.moving;
      console.log(`cost ${w}x${h} ${name}${busy ? ` with ${busy} busy` : ''}: the window ${pct(b.window - a.window)} % of a core, ` +
        `the page's browser ${pct(page)} %, the floor's ${pct(floorUsed)} % (the page ${(page / floorUsed).toFixed(2)} times ` +
        `the floor, ${(((page - floorUsed) / wall) * 100).toFixed(2)} points above it), the moving floor's ` +
        `${pct(movingUsed)} % (the page ${(page / movingUsed).toFixed(2)} times it; ` +
        `${(page / (b.window - a.window)).toFixed(2)} times the window); the page's main thread ` +
        `${(mainThread * 100).toFixed(1)} %; ${((b.record.frames - a.record.frames) / wall).toFixed(1)} frames/s, ` +
        `${((b.record.tones - a.record.tones) / wall).toFixed(1)} tones/s; canvas ${p.outW}x${p.outH}, picture ` +
        `${p.w}x${p.h} through ${p.scaledW}x${p.scaledH}`);
      const spent = (x, y) => Object.keys(y).map((k) => [k, (y[k] || 0) - (x[k] || 0)]).filter(([, t]) => t > 0)
        .sort((m, n) => n[1] - m[1]);
      console.log('  the page\'s browser by process: ' + spent(a.kinds, b.kinds).map(([k, t]) => `${k} ${pct(t)} %`).join(', '));
      console.log('  by thread: ' + spent(a.threads, b.threads).slice(0, 10).map(([k, t]) => `${k} ${pct(t)} %`).join(', '));
    };
    await phase('at a key wait');
    // Automatic play in both: A, then space.
    for (const key of ['a', 'space']) await xdotool(display, 'key', key);
    await browser.press('a');
    await browser.press(' ');
    await sleep(3000); // the first spin under way in both
    if (game.exitCode !== null) throw new Error('the window ended: ' + game.said());
    await phase('in automatic play');
  } finally {
    await browser.close();
    await floor.close();
    await moving.close();
    stop(game);
    stop(server);
  }
}

const floorPage = floorFolder();
process.on('exit', () => rmSync(floorPage, { recursive: true, force: true }));
const http = await serve({ '/': webFolder, '/floor/': floorPage }, 0, { testHook });
const base = `http://127.0.0.1:${http.address().port}/`;
let failed = false;
for (const size of sizes) {
  try {
    await measureSize(size, base);
  } catch (error) {
    failed = true;
    console.error(`measure_cost ${size.join('x')}: ${error.message}`);
  }
}
http.close();
clearTimeout(guard);
process.exit(failed ? 1 : 0);

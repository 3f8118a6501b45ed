// The page in real browsers: serves the web build on 127.0.0.1, drives Debian's chromium
// and firefox-esr headless and WebKitGTK's MiniBrowser under Xvfb (browsers.mjs), and runs
// each check of the lists below in each browser, handing it the steps of steps.mjs:
//   game_checks.mjs     each program's screens, a forced win and its tones, full screen
//   page_checks.mjs     the page around the game: loading, failures, keys, words, leaving
//   gamepad_checks.mjs  a gamepad playing the game
//   play_checks.mjs     the on-screen keys, a hidden tab's pause and audio
//   look_checks.mjs     the monitor's looks, the settings kept, the screenshot
//   touch_checks.mjs    the page on a phone, played with taps (chromium)
//   offline_checks.mjs  the page without network, after a new build, and installed
//   node tests/web/web_test.mjs BUILD_WEB_FOLDER GOLDEN_FOLDER [--measure] [--browser NAME]...
// With --measure it also prints the figures of the page (figures.mjs). Without --browser it
// runs in chromium, then in firefox, then in webkit.
// SLOTS_WEB_ONLY=TEXT runs only the checks whose name, "BROWSER: NAME" as SLOTS_WEB_LIST=1
// prints them, holds TEXT or matches it as a regular expression (make test-web ONLY=...).

import { fileURLToPath } from 'node:url';

import { serve } from '../../tools/serve_web.mjs';
import { openBrowser } from './browsers.mjs';
import { runFigures } from './figures.mjs';
import { gameChecks } from './game_checks.mjs';
import { gamepadChecks } from './gamepad_checks.mjs';
import { lookChecks } from './look_checks.mjs';
import { offlineChecks } from './offline_checks.mjs';
import { pageChecks } from './page_checks.mjs';
import { playChecks } from './play_checks.mjs';
import { startFaultServer } from './servers.mjs';
import { steps } from './steps.mjs';
import { touchChecks } from './touch_checks.mjs';

// Every check, in the order they run: { name, run(t), notIn: { browser: why it cannot run there } }.
const checks = [...gameChecks, ...pageChecks, ...gamepadChecks, ...playChecks, ...lookChecks, ...touchChecks,
  ...offlineChecks];
const named = new Set();
for (const { name } of checks) {
  if (named.has(name)) throw new Error('two checks named ' + name);
  named.add(name);
}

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

const only = process.env.SLOTS_WEB_ONLY || '';
const chosen = (fullName) => {
  if (!only || fullName.includes(only)) return true;
  try {
    return new RegExp(only).test(fullName);
  } catch {
    return false; // not a regular expression: only the text itself
  }
};
const chosenIn = (browser) => checks.filter((c) => chosen(`${browser}: ${c.name}`));

// A name that no check holds in any browser is a mistake, not a run of nothing.
if (!['chromium', 'firefox', 'webkit'].some((b) => chosenIn(b).length)) {
  console.error(`web test: no check's name holds or matches ${JSON.stringify(only)} (make test-web LIST=1 names them)`);
  process.exit(2);
}

// SLOTS_WEB_LIST=1 names the checks, and runs none.
if (process.env.SLOTS_WEB_LIST) {
  for (const browser of browsers) {
    for (const c of chosenIn(browser)) {
      console.log(c.notIn?.[browser] ? `skip  ${browser}: ${c.name}: ${c.notIn[browser]}` : `check ${browser}: ${c.name}`);
    }
  }
  process.exit(0);
}

const kWholeRunMs = 1_800_000; // the whole test, whatever happens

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

// The page's server, with the golden frames beside it, and the one of faulty deliveries.
const server = await serve({ '/': webFolder, '/golden/': goldenFolder }, 0, { testHook });
const site = `http://127.0.0.1:${server.address().port}/`;
const faults = await startFaultServer(webFolder, testHook);

let failed = 0;
let passed = 0;
let consoleLines = [];

// Runs one check in the browser `t` drives, and says how it went.
async function runCheck(t, { name, run, notIn = {} }) {
  const fullName = `${t.browser.name}: ${name}`;
  if (notIn[t.browser.name]) {
    console.log('skip  ' + fullName + ': ' + notIn[t.browser.name]);
    return;
  }
  const began = performance.now();
  try {
    await run(t);
    passed++;
    console.log(`ok    ${fullName} (${((performance.now() - began) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failed++;
    console.log('FAIL  ' + fullName + ': ' + error.message);
    if (consoleLines.length) console.log('      page said: ' + consoleLines.slice(-5).join(' | '));
    try {
      console.log('      page state: ' + (await t.evaluate(`JSON.stringify({ message: document.getElementById('message')?.textContent,
        waiting: slotsTest.waitingForKey(), keyWaits: slotsTest.record.keyWaits, frames: slotsTest.record.frames })`)));
    } catch {}
  }
}

for (const name of browsers) {
  const list = chosenIn(name);
  if (list.length === 0 && !measure) {
    console.log(`-- ${name}: no check chosen`);
    continue;
  }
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
  const t = steps(browser, { site, faults, webFolder, goldenFolder, testHook });
  try {
    for (const c of list) await runCheck(t, c);
    if (measure) await runFigures(t, () => openBrowser(name));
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
faults.close();
server.close();
process.exit(failed ? 1 : 0);

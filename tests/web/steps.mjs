// The steps the page's checks are written in, made once for each browser by web_test.mjs
// (steps(browser, site)) and handed to every check as `t`:
//   t.browser, t.evaluate(expression), t.press(key, { alt }), t.sleep(ms)
//   t.until(what, expression, ms, { seen })   waits for the page's `expression` to be truthy
//   t.settle(what, expression, ms, { seen })  the same across a page being replaced
//   t.load(program, extra, { start, at })     a program's page, started, at its first key wait
//   t.keyWaits(n)                            the game's n-th wait for a key, waiting now
//   t.differences(golden), t.expectSame(golden)  the game's screen against a golden frame
//   t.centreOf(selector), t.clickOn(selector)    an element of the page, clicked in its middle
//   t.keysTaken([[key, mods]...])            which keydown events the page took for itself
//   t.screenshot(name), t.figure(text)        a picture to look at, a figure to print
// and the run's own: t.site (the page's server), t.faults (the faulty one, servers.mjs),
// t.webFolder, t.goldenFolder, t.testHook.

import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

// One wait for the page: a bound that leaves room for a machine whose cores are kept busy.
export const kStepMs = Number(process.env.SLOTS_WEB_STEP_MS || 90_000);

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A check's `notIn` for what only chromium's DevTools protocol can do: why, in the others.
export const chromiumOnly = (why) => ({ firefox: why, webkit: why });

// The program's exports are in place: the page can take its keys and taps.
export const kProgramLoaded = `!!(window.Module && Module.slots && typeof Module._slots_key === 'function' &&
  typeof Module._slots_tap === 'function')`;
// The page shows its start prompt (on a page with the tests' hook).
export const kPrompt = `!!(window.slotsTest && slotsTest.record.promptMs !== null)`;

// Calls `probe` every `every` ms until `done` says yes of what it gave, and gives that. After
// `ms` it fails saying what it waited for and, with `said(last)`, what it saw last.
export async function poll(what, probe, { ms = kStepMs, every = 20, done = Boolean, said = null } = {}) {
  const deadline = Date.now() + ms;
  for (;;) {
    const last = await probe();
    if (done(last)) return last;
    if (Date.now() > deadline) {
      const seen = said ? await said(last) : '';
      throw new Error(`waited ${ms / 1000} s for ${what}` + (seen ? '; last seen: ' + seen : ''));
    }
    await sleep(every);
  }
}

// Waits for `expression` to be truthy in `browser`'s page. `seen`: an expression whose value
// the failure tells. `acrossLoads`: the page may be being replaced meanwhile, and a question
// it cannot answer counts as not yet (and is told, if it was the last).
export function untilIn(browser, what, expression, ms = kStepMs, { seen = null, acrossLoads = false, every = 20 } = {}) {
  let problem = '';
  const probe = async () => {
    if (!acrossLoads) return browser.evaluate(expression);
    try {
      problem = '';
      return await browser.evaluate(expression);
    } catch (error) {
      problem = error.message.slice(0, 200);
      return false;
    }
  };
  const said = async () => {
    if (problem) return 'the page did not answer: ' + problem;
    if (!seen) return '';
    try {
      return JSON.stringify(await browser.evaluate(seen));
    } catch (error) {
      return error.message.slice(0, 200);
    }
  };
  return poll(what, probe, { ms, every, said });
}

// Compares the screen as the page shows it with a golden frame (from the page's own server,
// which serves them under golden/); gives the differing pixels.
const kDifferences = (golden) => `(async () => {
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
})()`;

// The steps of one browser; `site` the address the tests' server serves the build at.
export function steps(browser, { site, faults, webFolder, goldenFolder, testHook }) {
  const evaluate = (expression) => browser.evaluate(expression);
  const press = (key, options) => browser.press(key, options);
  const until = (what, expression, ms = kStepMs, options = {}) => untilIn(browser, what, expression, ms, options);
  const settle = (what, expression, ms = 20_000, options = {}) =>
    untilIn(browser, what, expression, ms, { every: 50, ...options, acrossLoads: true });
  const keyWaits = (n) => until(`key wait ${n}`, `slotsTest.record.keyWaits >= ${n} && slotsTest.waitingForKey()`);

  // Loads a program's page (from `at`, the tests' server unless given) with the test's fixed
  // time of day and `extra` in its query, starts it with a key (unless `start` is false) and
  // waits for its first wait for a key.
  async function load(program, extra = '', { start = true, at = site } = {}) {
    await browser.navigate(`${at}play.html?${program}&seconds=0${extra}`);
    await settle('the program to load', `${kPrompt} && ${kProgramLoaded}`, kStepMs,
                 { seen: `document.getElementById('message')?.textContent` });
    if (!start) return;
    await press('x'); // the first key starts the game and its sound
    await keyWaits(1);
  }

  const differences = (golden) => evaluate(kDifferences(golden));
  async function expectSame(golden) {
    const diff = await differences(golden);
    if (diff) throw new Error(golden + ': ' + diff);
  }

  // The middle of the first element `selector` names, in CSS pixels.
  async function centreOf(selector) {
    const at = await evaluate(`(() => { const e = document.querySelector(${JSON.stringify(selector)});
      if (!e) return null; const r = e.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()`);
    if (!at) throw new Error('the page has no ' + selector);
    return at;
  }
  async function clickOn(selector) {
    const [x, y] = await centreOf(selector);
    await browser.click(x, y);
  }

  // Each key as a keydown event on the focused element (or `on`): whether the page took it
  // (prevented its default). `keys`: [key, 'ctrl' and/or 'alt' or ''].
  const keysTaken = (keys, on = '(document.activeElement || document.body)') => evaluate(`${JSON.stringify(keys)}.map(([key, mods]) => {
    const e = new KeyboardEvent('keydown', { key, cancelable: true, bubbles: true,
      ctrlKey: mods.includes('ctrl'), altKey: mods.includes('alt') });
    ${on}.dispatchEvent(e);
    return e.defaultPrevented;
  })`);

  // With SLOTS_WEB_SHOTS=FOLDER, the whole page as a person sees it, for looking at.
  async function screenshot(name) {
    if (!process.env.SLOTS_WEB_SHOTS) return;
    writeFileSync(join(process.env.SLOTS_WEB_SHOTS, `${browser.name}-${name}.png`), await browser.screenshot());
  }
  const figure = (text) => console.log(`figure ${browser.name} ${text}`);

  return {
    browser, site, faults, webFolder, goldenFolder, testHook,
    evaluate, press, sleep, until, settle, keyWaits, load, differences, expectSame, centreOf, clickOn, keysTaken,
    screenshot, figure,
  };
}

// The page around the game: what it shows while the files load and when the start fails,
// the first frame before the sound runs, which keys it takes, the end, a hidden tab, and
// its names, icon and screen reader words. web_test.mjs runs these in each browser.
// Faulty deliveries (a file missing, damaged or slow) come from a server of this module's
// own, which serves the web folder under /ok/ as it is and under other prefixes with one
// fault each.

import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.png': 'image/png',
};

// Each prefix's fault: `file` is answered as `answer` says.
const faults = {
  ok: {},
  missing: { file: 'slots-a.wasm', answer: 'missing' },
  damaged: { file: 'slots-a.wasm', answer: 'truncated' },
  nojs: { file: 'slots-a.js', answer: 'missing' },
  silent: { file: 'speaker.wasm', answer: 'missing' },
  slow: { file: 'slots-a.wasm', answer: 'slow' },
  nowasm: { file: 'play.html', answer: 'no WebAssembly' },
};
const kSlowChunk = 32 * 1024;
const kSlowChunkMs = 250;

// Serves `folder` with the faults above; `notFound` collects the paths answered 404.
function faultServer(folder, notFound) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const [, prefix, rest = ''] = path.match(/^\/([^/]*)\/?(.*)$/);
    const fault = faults[prefix];
    const name = rest === '' ? 'index.html' : rest;
    let body;
    try {
      if (!fault) throw new Error('no such prefix');
      body = readFileSync(join(folder, normalize('/' + name)));
    } catch {
      body = null;
    }
    const answer = fault && fault.file === name ? fault.answer : '';
    if (!body || answer === 'missing') {
      notFound.push(path);
      response.writeHead(404, 'Not Found');
      response.end('not found');
      return;
    }
    if (answer === 'truncated') body = body.subarray(0, Math.floor(body.length / 2));
    if (answer === 'no WebAssembly') {
      body = Buffer.from(String(body).replace('<script', '<script>delete window.WebAssembly;</script>\n<script'));
    }
    response.writeHead(200, { 'Content-Type': types[extname(name)] || 'application/octet-stream',
                              'Content-Length': body.length, 'Cache-Control': 'no-store' });
    if (answer !== 'slow') {
      response.end(body);
      return;
    }
    let sent = 0;
    const more = () => {
      if (response.destroyed) return;
      response.write(body.subarray(sent, sent + kSlowChunk));
      sent += kSlowChunk;
      if (sent >= body.length) response.end();
      else setTimeout(more, kSlowChunkMs);
    };
    more();
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// `t`: the runner's browser and helpers (see web_test.mjs).
export async function runPageChecks(t) {
  const { browser, check, evaluate, press, until, keyWaits, sleep, screenshot } = t;
  const notFound = [];
  const server = await faultServer(t.webFolder, notFound);
  const at = (prefix) => `http://127.0.0.1:${server.address().port}/${prefix}/`;
  const overlay = `JSON.stringify({ shown: !document.getElementById('overlay').hidden,
    message: document.getElementById('message').textContent, cause: document.getElementById('cause').textContent,
    loading: !document.getElementById('loading').hidden, bytes: document.getElementById('bytes').textContent,
    focus: document.activeElement && document.activeElement.id })`;
  const read = async () => JSON.parse(await evaluate(overlay));
  // Waits for `expression` across a navigation, when the page may not answer for a moment.
  async function settle(what, expression, ms = 20_000) {
    const deadline = Date.now() + ms;
    for (;;) {
      try {
        if (await evaluate(expression)) return;
      } catch {
        // the page is being replaced
      }
      if (Date.now() > deadline) throw new Error('waited ' + ms / 1000 + ' s for ' + what);
      await sleep(50);
    }
  }
  const prompt = `!!(window.Module && Module.slots && Module.slots.record.promptMs !== null)`;
  async function start(prefix, program, extra = '') {
    await browser.navigate(`${at(prefix)}play.html?${program}&seconds=0${extra}`);
    await settle('the start prompt', prompt);
    await press('x');
    await keyWaits(1);
  }
  // Enter on the focused button `id` reloads the page. Headless firefox does not activate a
  // focused button from the keyboard at all (its window never has the focus), so there
  // the page only has to leave Enter to the button, and a click stands in for it.
  async function enterReloads(id) {
    await evaluate('window.beforeReload = 1');
    if (browser.name === 'firefox') {
      if ((await dispatch([['Enter', '']]))[0]) throw new Error('the page took Enter from the button');
      const [x, y] = await evaluate(`(() => { const r = document.getElementById('${id}').getBoundingClientRect();
        return [r.x + r.width / 2, r.y + r.height / 2]; })()`);
      await browser.click(x, y);
    } else {
      await press('Enter');
    }
    await settle('the page loaded again', `typeof window.beforeReload === 'undefined' && document.readyState !== 'loading'`);
  }
  // A key as a keydown event on the page: whether the page took it (prevented its default).
  const dispatch = (keys) => evaluate(`${JSON.stringify(keys)}.map(([key, mods]) => {
    const e = new KeyboardEvent('keydown', { key, cancelable: true, bubbles: true,
      ctrlKey: mods.includes('ctrl'), altKey: mods.includes('alt') });
    (document.activeElement || document.body).dispatchEvent(e);
    return e.defaultPrevented;
  })`);

  try {
    await check('page: the loading state shows from the first paint, with the bytes as they come', async () => {
      await browser.navigate(`${at('slow')}play.html?slots-a`);
      await settle('the page', `!!document.getElementById('overlay')`);
      const first = await read();
      await screenshot('page-first-paint');
      // (Before the page's script runs, the overlay says only "Loading the game".)
      if (!first.shown || !/^Loading/.test(first.message) || !first.loading) {
        throw new Error('while loading the page shows ' + JSON.stringify(first));
      }
      // The bytes as they come: several counts below the whole, rising, then the prompt.
      const counts = [];
      const deadline = Date.now() + 60_000;
      for (;;) {
        const [text, value, max, message] = JSON.parse(await evaluate(`JSON.stringify([document.getElementById('bytes').textContent,
          document.getElementById('progress').value, document.getElementById('progress').max,
          document.getElementById('message').textContent])`));
        if (/^Loading slots-a/.test(message) && /^[\d,]+ of [\d,]+ KiB$/.test(text) && value > 0 && value < max &&
            counts.at(-1) !== value) {
          counts.push(value);
          if (counts.length === 1) await screenshot('page-loading');
        }
        if (/^Press/.test(message) || Date.now() > deadline) break;
        await sleep(30);
      }
      if (counts.length < 2 || counts.some((c, i) => i > 0 && c <= counts[i - 1])) {
        throw new Error('the bytes shown while loading: ' + (counts.join(', ') || 'none'));
      }
      await settle('the start prompt after the slow load', prompt, 60_000);
      const ready = await read();
      await screenshot('page-prompt');
      if (!/Press Enter or click/.test(ready.message) || ready.loading) throw new Error('then shows ' + JSON.stringify(ready));
      // Without scripts the page says what it needs (DOMParser parses as with scripting off).
      const noscript = await evaluate(`fetch('play.html').then((r) => r.text()).then((html) => {
        const d = new DOMParser().parseFromString(html, 'text/html');
        return d.querySelector('main noscript').textContent + '|' + d.querySelector('head noscript').textContent;
      })`);
      if (!/JavaScript/.test(noscript) || !/#overlay\s*{\s*display:\s*none/.test(noscript)) {
        throw new Error('without scripts the page says ' + JSON.stringify(noscript));
      }
    });

    const failures = [
      { prefix: 'missing', said: /slots-a could not be loaded/, cause: /slots-a\.wasm.*404/ },
      { prefix: 'damaged', said: /slots-a could not be loaded/, cause: /slots-a\.wasm arrived damaged/ },
      { prefix: 'nojs', said: /slots-a could not be loaded/, cause: /slots-a\.js.*404/ },
      { prefix: 'nowasm', said: /slots-a could not be loaded/, cause: /cannot run WebAssembly/ },
    ];
    for (const f of failures) {
      await check(`page: a start that fails (${f.prefix}) says why and what to do, and Try again reloads`, async () => {
        await browser.navigate(`${at(f.prefix)}play.html?slots-a`);
        await settle('the failure screen', `!document.getElementById('retry').hidden`);
        const shown = await read();
        await screenshot('page-' + f.prefix);
        if (!shown.shown || !f.said.test(shown.message) || !f.cause.test(shown.cause) || !/[Tt]ry again|Play in/.test(shown.cause)) {
          throw new Error('the page shows ' + JSON.stringify(shown));
        }
        if (shown.focus !== 'retry') throw new Error('the focus is on ' + shown.focus + ', not on Try again');
        await enterReloads('retry');
      });
    }

    await check('page: a fault during play stops the game with a screen that says so', async () => {
      await start('ok', 'slots-a');
      await evaluate(`(Module.slots.keyWait = () => { throw new Error('a test fault'); }, 1)`);
      await press('Enter');
      await settle('the fault screen', `!document.getElementById('retry').hidden`, 10_000);
      await screenshot('page-fault');
      const shown = await read();
      if (!/stopped on a fault/.test(shown.message) || !/a test fault/.test(shown.cause) || shown.focus !== 'retry') {
        throw new Error('the page shows ' + JSON.stringify(shown));
      }
    });

    await check('page: without speaker.wasm the game plays and the page says it is silent', async () => {
      await start('silent', 'slots-a');
      await until('the note', `!document.getElementById('note').hidden`, 10_000);
      await screenshot('page-silent');
      const noteText = await evaluate(`document.getElementById('note').textContent`);
      if (!/speaker\.wasm/.test(noteText) || !/404/.test(noteText)) throw new Error('the note says ' + JSON.stringify(noteText));
      await press(' ');
      await keyWaits(2);
    });

    await check('page: the first frame shows while the sound is still starting', async () => {
      await browser.navigate(`${at('ok')}play.html?slots-a&seconds=0&stops=12,5,3`);
      await settle('the start prompt', prompt);
      // A sound that takes 2.5 s longer to start, as when a sound server opens its stream.
      await evaluate(`(() => {
        const addModule = AudioWorklet.prototype.addModule;
        AudioWorklet.prototype.addModule = function (...args) {
          return new Promise((r) => setTimeout(r, 2500)).then(() => addModule.apply(this, args));
        };
        return 1;
      })()`);
      await press('x');
      await until('the cabinet on the screen', `Module.slots.record.frames > 0 &&
        Module.slots.screenRgb().rgb.some((v) => v !== 0)`, 10_000);
      const ready = await evaluate('Module.slots.soundReady()');
      await screenshot('page-first-frame');
      if (ready !== 0) throw new Error(`the cabinet showed only once the sound had settled (${ready})`);
      await keyWaits(1);
      await press(' ');
      await keyWaits(2);
      await until('every tone to begin', 'Module.slots.record.tones.length === Module.slots.record.queued.length');
      const r = await evaluate('Module.slots.record');
      const said = (list) => list.map((x) => x.frequency + '/' + x.ticks).join(' ');
      if (r.queued.length < 10 || said(r.tones) !== said(r.queued)) {
        throw new Error(`tones: played ${said(r.queued)}; began ${said(r.tones)}`);
      }
    });

    await check('page: before the start only the start key is the page\'s; shortcuts stay the browser\'s', async () => {
      await browser.navigate(`${at('ok')}play.html?slots-a&seconds=0`);
      await settle('the start prompt', prompt);
      const shortcuts = [['F5', ''], ['r', 'ctrl'], ['ArrowLeft', 'alt'], ['F12', ''], ['Tab', ''],
                         ['Escape', ''], ['ArrowDown', '']];
      const taken = await dispatch(shortcuts);
      if (taken.some((x) => x)) throw new Error('taken: ' + shortcuts.filter((_, i) => taken[i]).map((k) => k.join('+')));
      if (await evaluate('Module.slots.record.startMs !== null')) throw new Error('a shortcut started the game');
      if ((await dispatch([['Enter', '']]))[0] !== true) throw new Error('Enter was not taken');
      await keyWaits(1);
    });

    await check('page: while playing, shortcuts and keys the game does not read stay the browser\'s', async () => {
      await start('ok', 'slots-a');
      const shortcuts = [['F5', ''], ['ArrowLeft', 'alt'], ['ArrowRight', 'alt'], ['F11', ''], ['F12', ''],
                         ['Tab', ''], ['PageUp', 'ctrl'], ['PageDown', 'ctrl'], ['r', 'ctrl'], ['c', 'alt']];
      const taken = await dispatch(shortcuts);
      if (taken.some((x) => x)) throw new Error('taken: ' + shortcuts.filter((_, i) => taken[i]).map((k) => k.join('+')));
      // Keys while a link has the focus are the link's.
      await evaluate(`document.querySelector('header a').focus()`);
      if ((await dispatch([['c', '']]))[0]) throw new Error('c was taken while a link had the focus');
      await sleep(300);
      if ((await evaluate('Module.slots.record.keyWaits')) !== 1) throw new Error('the game got a key it should not have');
      await evaluate(`document.getElementById('screen').focus()`);
      await press('c');
      await keyWaits(2);
    });

    await check('page: after the end, Play again has the focus and Enter plays again', async () => {
      await start('ok', 'slots-a');
      await press('q');
      await until('the end', 'Module.slots.record.ended');
      await screenshot('page-end');
      const shown = await read();
      if (shown.focus !== 'again') throw new Error('the focus is on ' + (shown.focus || 'the page'));
      await enterReloads('again');
      await settle('a new game', prompt);
    });

    await check('page: a hidden page holds the game and goes on where it stood when shown', async () => {
      await start('ok', 'slots-a');
      await press('a'); // AUTOMODE on; the first spin starts it: spin after spin, with tones
      await keyWaits(2);
      await press(' ');
      await until('AUTOMODE spinning', 'Module.slots.record.queued.length > 20', 20_000);
      const visibility = (hidden) => evaluate(`(() => {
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
      await visibility(true);
      await sleep(400); // the sleep in progress ends
      const progress = `JSON.stringify([Module.slots.record.queued.length, Module.slots.record.frames,
        Module.slots.audioState() && Module.slots.audioState().state])`;
      const before = JSON.parse(await evaluate(progress));
      await sleep(1500);
      const after = JSON.parse(await evaluate(progress));
      if (before[0] !== after[0] || before[1] !== after[1]) {
        throw new Error(`hidden, the game went on: tones ${before[0]} to ${after[0]}, frames ${before[1]} to ${after[1]}`);
      }
      if (after[2] === 'running') throw new Error('the sound runs on while hidden');
      await visibility(false);
      await until('the game going on', `Module.slots.record.queued.length > ${after[0]}`, 10_000);
      const held = await evaluate('Module.slots.record.heldMs');
      if (!(held >= 1000)) throw new Error(`the game was held ${held} ms`);
    });

    await check('page: titles, description, icons, the canvas\'s name, no file missing', async () => {
      notFound.length = 0;
      await browser.navigate(`${at('ok')}index.html`);
      await settle('the programs page', `document.readyState === 'complete'`);
      const pick = JSON.parse(await evaluate(`JSON.stringify([document.title,
        document.querySelector('meta[name=description]')?.content, document.querySelector('link[rel=icon]')?.href])`));
      await browser.navigate(`${at('ok')}play.html?slots-b`);
      await settle('the start prompt', prompt);
      await sleep(1500); // a browser asks for the icon after the page has loaded
      const play = JSON.parse(await evaluate(`(async () => {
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
      if (notFound.length) throw new Error('asked for and not found: ' + notFound.join(', '));
      if (!/slot machine/.test(pick[0]) || !(pick[1] || '').length || !pick[2]) throw new Error('the programs page: ' + pick);
      if (!/^slots-b: .*slot machine.*monochrome/.test(play.title)) throw new Error('the title is ' + play.title);
      if (!play.description) throw new Error('no description');
      if (play.role !== 'img' || !/slots-b/.test(play.name || '')) throw new Error(`the canvas: role ${play.role}, name ${play.name}`);
      for (const icon of play.icons) {
        const [file, status, size, sizes] = icon.split(' ');
        if (!/^slots-b-/.test(file) || status !== '200' || size !== sizes) throw new Error('icon ' + icon);
      }
      if (play.icons.length === 0) throw new Error('no icon');
    });

    // The words of the game's screen, as the live region gets them: the paragraphs it keeps.
    const region = `document.getElementById('announce')`;
    const lastSaid = `${region}.lastElementChild?.textContent`;
    await check('page: the live region says what the screen prints: the money, a coin, a win, a menu', async () => {
      await start('ok', 'slots-a', '&stops=12,5,3');
      await until('the opening box read', `${region}.textContent.includes('YOU HAVE $100 CREDIT THE CASHIER HAS YOUR MARKER')`, 10_000);
      await until('the money as the panel shows it',
                  `${lastSaid} === 'CREDITS $100. PLAYS 0. PAYOFFS 0. MARKER $100. INSERT COINS'`, 10_000);
      await press('Enter');
      await keyWaits(2);
      await until('the coin', `${lastSaid} === 'CREDITS $99. PLAYS 1. ONE PLAYED'`, 10_000);
      await press(' ');
      await keyWaits(3);
      await until('the win and its payment', `/^WINNER \\d+WINNER PAID\\. CREDITS \\$\\d+\\. PAYOFFS \\d+INSERT COINS$/.test(${region}.textContent)`, 10_000);
      await press('c');
      await keyWaits(4);
      await until('the menu with its highlighted entry', `${lastSaid} === 'CASINO SERVICE, <A> Account, <I> Information, <P> Play, <E> End Play. ` +
                  `Highlighted: <A> Account. Use arrows + <Enter> or first letter to select'`, 10_000);
      await press('ArrowDown');
      await keyWaits(5);
      await until('the highlight moved', `${lastSaid} === '<I> Information'`, 10_000);
      const live = await evaluate(`[${region}.getAttribute('aria-live'), getComputedStyle(${region}).width, ${region}.childElementCount]`);
      if (live[0] !== 'polite' || live[1] !== '1px' || live[2] > 3) throw new Error('the region: ' + live);
      // words.js on a region of its own: a repeat said at once is said once, blanks not at
      // all, and the region keeps its last three paragraphs.
      const kept = await evaluate(`(async () => {
        const { liveRegion } = await import('./words.js');
        const own = document.createElement('div');
        const say = liveRegion(own);
        const shown = () => [...own.children].map((p) => p.textContent).join('|');
        for (const text of ['ONE', 'ONE', '  ', 'TWO  PLAYED']) say(text);
        const first = shown();
        for (const text of ['THREE', 'FOUR']) say(text);
        return first + ' / ' + shown();
      })()`);
      if (kept !== 'ONE|TWO PLAYED / TWO PLAYED|THREE|FOUR') throw new Error('words.js kept ' + kept);
    });

    await check('page: the accessibility tree names the live region and the screen', async () => {
      await start('ok', 'slots-c');
      await until('the first words', `${region}.childElementCount > 0`, 10_000);
      const { nodes } = await browser.devtools('Accessibility.getFullAXTree', {});
      const shown = nodes.filter((n) => !n.ignored);
      const named = (role) => shown.filter((n) => n.role?.value === role).map((n) => n.name?.value || '');
      const logs = named('log');
      if (logs.length !== 1 || logs[0] !== 'What the game says') throw new Error('the live regions: ' + JSON.stringify(logs));
      const log = shown.find((n) => n.role?.value === 'log');
      const live = (log.properties || []).find((p) => p.name === 'live');
      if (live?.value?.value !== 'polite') throw new Error('the live region is ' + JSON.stringify(live));
      // Its words are in the tree, for a screen reader to read.
      const texts = shown.filter((n) => n.role?.value === 'StaticText').map((n) => n.name?.value || '');
      if (!texts.some((t) => t.includes('$100 MARKER OK'))) throw new Error('the words in the tree: ' + JSON.stringify(texts.slice(-5)));
      const screens = shown.filter((n) => n.role?.value === 'image' || n.role?.value === 'img').map((n) => n.name?.value || '');
      if (!screens.some((name) => /slots-c/.test(name))) throw new Error('the images: ' + JSON.stringify(screens));
    }, { firefox: 'its accessibility tree is read through the DevTools protocol of chromium' });
  } finally {
    server.close();
  }
}

// The figures of the page: load to the start prompt, cold (a new browser) and warm (the
// same page again), and the first frame after the start key. `open()` gives a new browser.
export async function pageFigures(t, open) {
  const notFound = [];
  const server = await faultServer(t.webFolder, notFound);
  const url = `http://127.0.0.1:${server.address().port}/ok/play.html?slots-a`;
  const fresh = await open();
  try {
    const once = async (b) => {
      await b.navigate(url);
      const deadline = Date.now() + 30_000;
      for (;;) {
        try {
          if (await b.evaluate('!!(window.Module && Module.slots && Module.slots.record.promptMs !== null)')) break;
        } catch {}
        if (Date.now() > deadline) throw new Error('no start prompt');
        await t.sleep(20);
      }
      const promptMs = await b.evaluate('Module.slots.record.promptMs');
      await b.press('x');
      for (let i = 0; i < 500 && !(await b.evaluate('Module.slots.record.frames > 0')); i++) await t.sleep(10);
      // The sound starts after the first frame; a figure, so a sound that never starts
      // only leaves it unknown.
      for (let i = 0; i < 500 && (await b.evaluate('Module.slots.record.soundStartMs === null')); i++) await t.sleep(10);
      const r = await b.evaluate('Module.slots.record');
      return { promptMs, firstFrameMs: r.firstFrameMs - r.startMs, soundMs: r.soundStartMs };
    };
    const cold = await once(fresh);
    const warm = await once(fresh);
    const f = (x) => (x === null || x === undefined ? '?' : x.toFixed(0));
    console.log(`figure ${fresh.name} page: start prompt ${f(cold.promptMs)} ms after navigation cold, ` +
      `${f(warm.promptMs)} ms warm; first frame ${f(cold.firstFrameMs)} ms after the start key ` +
      `(${f(warm.firstFrameMs)} ms warm), the sound started in ${f(cold.soundMs)} ms`);
  } finally {
    await fresh.close();
    server.close();
  }
}

// The page around the game: what it shows while the files load and when the start fails,
// the first frame before the sound runs, which keys it takes, the end, a hidden tab, and
// its names, icon and screen reader words. web_test.mjs runs these in each browser.
// Faulty deliveries (a file missing, damaged, slow or stalled; sent compressed, or without
// the build's sizes) come from a server of this module's own, which serves the web folder
// under /ok/ as it is and under other prefixes with one fault each.

import { createServer } from 'node:http';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';

import { kContentPolicy, securityHeaders, withTestHook } from '../../tools/serve_web.mjs';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.png': 'image/png', '.json': 'application/json',
};

// Each prefix's fault: `file` is answered as `answer` says. Every prefix answers files.json,
// the size of each file as the build writes it (made from the folder when the build has
// none), but those with `sizes: false`; every answer carries the page's security headers,
// its content policy `policy` where one is given; `gzip` sends every script and WebAssembly file
// gzipped, 'chunked' without a length (as `make serve` does) or with the gzipped 'length';
// `trickle` sends slots-a.wasm slowly, that many bytes at a time.
const faults = {
  ok: {},
  missing: { file: 'slots-a.wasm', answer: 'missing' },
  damaged: { file: 'slots-a.wasm', answer: 'truncated' },
  nojs: { file: 'slots-a.js', answer: 'missing' },
  silent: { file: 'speaker.wasm', answer: 'missing' },
  slow: { file: 'slots-a.wasm', answer: 'slow' },
  nowasm: { file: 'play.html', answer: 'no WebAssembly' },
  stallwasm: { file: 'slots-a.wasm', answer: 'stall' },
  stalljs: { file: 'slots-a.js', answer: 'stall' },
  stallspeaker: { file: 'speaker.wasm', answer: 'stall' },
  gzip: { gzip: 'chunked', trickle: 4096 },
  gzipnosizes: { gzip: 'length', sizes: false, trickle: 4096 },
  nosizes: { sizes: false, trickle: 32 * 1024 },
  // A content policy that allows no WebAssembly compiled from bytes.
  refused: { policy: "default-src 'self'; script-src 'self'; style-src 'self'" },
  // The page's own policy, but for a frame of the same site (a page looked at without scripts).
  frameable: { policy: kContentPolicy.replace("frame-ancestors 'none'", "frame-ancestors 'self'") },
};
const kSlowChunk = 32 * 1024;
const kSlowChunkMs = 250;
const kTrickleMs = 100;

// The build's sizes, as files.json lists them.
function sizesOf(folder) {
  const files = {};
  for (const name of readdirSync(folder)) {
    if (statSync(join(folder, name)).isFile()) files[name] = statSync(join(folder, name)).size;
  }
  return Buffer.from(JSON.stringify({ build: 'test', files }));
}

// Serves `folder` with the faults above and the tests' hook (`testHook`, its file);
// `notFound` collects the paths answered 404, `stalls` the time each stalled answer stopped.
function faultServer(folder, testHook, notFound, stalls = []) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const [, prefix, rest = ''] = path.match(/^\/([^/]*)\/?(.*)$/);
    const fault = faults[prefix];
    const name = rest === '' ? 'index.html' : rest;
    let body;
    try {
      if (!fault) throw new Error('no such prefix');
      if (name === 'test_hook.js') body = readFileSync(testHook);
      else if (name === 'no-webassembly.js') body = Buffer.from('delete window.WebAssembly;\n');
      else if (name === 'files.json' && fault.sizes === false) body = null;
      else body = readFileSync(join(folder, normalize('/' + name)));
    } catch {
      body = name === 'files.json' ? sizesOf(folder) : null;
    }
    const answer = fault && fault.file === name ? fault.answer : '';
    if (!body || answer === 'missing') {
      notFound.push(path);
      response.writeHead(404, 'Not Found', securityHeaders());
      response.end('not found');
      return;
    }
    if (answer === 'truncated') body = body.subarray(0, Math.floor(body.length / 2));
    if (name === 'play.html') body = Buffer.from(withTestHook(String(body)));
    if (answer === 'no WebAssembly') {
      // From a file of its own: the content policy runs no inline script.
      body = Buffer.from(String(body).replace('<script', '<script src="no-webassembly.js"></script>\n<script'));
    }
    const headers = { 'Content-Type': types[extname(name)] || 'application/octet-stream', 'Cache-Control': 'no-store',
      ...securityHeaders(fault.policy) };
    if (fault.gzip && /\.(js|wasm)$/.test(name)) {
      body = gzipSync(body);
      headers['Content-Encoding'] = 'gzip';
      if (fault.gzip === 'length') headers['Content-Length'] = body.length;
    } else {
      headers['Content-Length'] = body.length;
    }
    response.writeHead(200, headers);
    if (answer === 'stall') {
      // Half the file, then nothing more, the connection held open.
      response.write(body.subarray(0, Math.floor(body.length / 2)));
      stalls.push(Date.now());
      return;
    }
    const trickle = fault.trickle && name === 'slots-a.wasm';
    if (answer !== 'slow' && !trickle) {
      response.end(body);
      return;
    }
    let sent = 0;
    const more = () => {
      if (response.destroyed) return;
      const chunk = trickle ? fault.trickle : kSlowChunk;
      response.write(body.subarray(sent, sent + chunk));
      sent += chunk;
      if (sent >= body.length) response.end();
      else setTimeout(more, trickle ? kTrickleMs : kSlowChunkMs);
    };
    more();
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// `t`: the runner's browser and helpers (see web_test.mjs).
export async function runPageChecks(t) {
  const { browser, check, evaluate, press, until, keyWaits, sleep, screenshot } = t;
  const notFound = [];
  const stalls = [];
  const server = await faultServer(t.webFolder, t.testHook, notFound, stalls);
  const at = (prefix) => `http://127.0.0.1:${server.address().port}/${prefix}/`;
  const overlay = `JSON.stringify({ shown: !document.getElementById('overlay').hidden,
    message: document.getElementById('message').textContent, cause: document.getElementById('cause').textContent,
    loading: !document.getElementById('loading').hidden, bytes: document.getElementById('bytes').textContent,
    focus: document.activeElement && document.activeElement.id,
    said: document.getElementById('announce').textContent,
    described: document.getElementById(document.activeElement?.getAttribute('aria-describedby') || '-')?.textContent })`;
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
  const prompt = `!!(window.slotsTest && slotsTest.record.promptMs !== null)`;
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
      // Without scripts (a sandboxed frame runs none) the page says what it needs, and shows
      // no control that would do nothing.
      const noscript = await evaluate(`new Promise((resolve) => {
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
    });

    const failures = [
      { prefix: 'missing', said: /slots-a could not be loaded/, cause: /slots-a\.wasm.*404/ },
      { prefix: 'damaged', said: /slots-a could not be loaded/, cause: /slots-a\.wasm arrived damaged/ },
      { prefix: 'nojs', said: /slots-a could not be loaded/, cause: /slots-a\.js.*404/ },
      { prefix: 'nowasm', said: /slots-a could not be loaded/, cause: /cannot run WebAssembly/ },
      { prefix: 'refused', said: /slots-a could not be loaded/, cause: /slots-a\.wasm could not run: this site's content policy refuses it \(script-src/,
        advice: /site's owner has to allow it/ },
    ];
    for (const f of failures) {
      await check(`page: a start that fails (${f.prefix}) says why and what to do, and Try again reloads`, async () => {
        await browser.navigate(`${at(f.prefix)}play.html?slots-a`);
        await settle('the failure screen', `!document.getElementById('retry').hidden`);
        const shown = await read();
        await screenshot('page-' + f.prefix);
        if (!shown.shown || !f.said.test(shown.message) || !f.cause.test(shown.cause) || !(f.advice || /[Tt]ry again|Play in/).test(shown.cause) ||
            (f.prefix === 'refused' && /damaged|incomplete/.test(shown.cause))) {
          throw new Error('the page shows ' + JSON.stringify(shown));
        }
        if (shown.focus !== 'retry') throw new Error('the focus is on ' + shown.focus + ', not on Try again');
        if (shown.described !== shown.cause) throw new Error('Try again is described by ' + JSON.stringify(shown.described));
        if (!shown.said.includes(shown.message) || !shown.said.includes(shown.cause)) {
          throw new Error('the live region says ' + JSON.stringify(shown.said) + ', not the failure');
        }
        await enterReloads('retry');
      });
    }

    // A download that stops making progress ends in the failure screen within 20 s of its
    // stall (the page gives it 15 s), saying where it stood.
    const kib = (n) => Math.round(n / 1024).toLocaleString('en');
    const sizeOf = (name) => statSync(join(t.webFolder, name)).size;
    // Each file is fetched the same way in every engine: the other two files' stalls (15 s
    // each) are waited for in one engine only.
    const elsewhere = { firefox: 'the same stall as slots-a.wasm\'s, each file seen in chromium',
      webkit: 'the same stall as slots-a.wasm\'s, each file seen in chromium' };
    for (const [prefix, file] of [['stallwasm', 'slots-a.wasm'], ['stalljs', 'slots-a.js'], ['stallspeaker', 'speaker.wasm']]) {
      await check(`page: a download that stalls (${file}) ends in the failure screen with its cause and Try again`, async () => {
        stalls.length = 0;
        await browser.navigate(`${at(prefix)}play.html?slots-a`);
        await settle('the failure screen', `!document.getElementById('retry').hidden`, 40_000);
        const shownAt = Date.now();
        const shown = await read();
        await screenshot('page-' + prefix);
        const size = sizeOf(file);
        const cause = `${file} could not be loaded: the connection stalled at ${kib(Math.floor(size / 2))} of ${kib(size)} KiB.`;
        if (!/slots-a could not be loaded/.test(shown.message) || !shown.cause.startsWith(cause) || !/try again/.test(shown.cause)) {
          throw new Error(`the page shows ${JSON.stringify(shown)}, not the cause ${JSON.stringify(cause)}`);
        }
        if (shown.focus !== 'retry') throw new Error('the focus is on ' + shown.focus + ', not on Try again');
        if (shown.described !== shown.cause) throw new Error('Try again is described by ' + JSON.stringify(shown.described));
        if (stalls.length === 0) throw new Error('the server never stalled');
        const after = (shownAt - stalls[0]) / 1000;
        if (after > 20) throw new Error(`the failure showed ${after.toFixed(1)} s after the download stalled`);
        await enterReloads('retry');
      }, file === 'slots-a.wasm' ? {} : elsewhere);
    }

    // The bytes loaded, shown against the whole of the program's .js and .wasm (sent
    // slowly, to be seen on their way): from files.json, or from the answers' lengths where
    // they are the files' own; never against a compressed length.
    await check('page: the bytes loaded show against the whole, however the server sends the files', async () => {
      const whole = kib(sizeOf('slots-a.js') + sizeOf('slots-a.wasm'));
      const ways = [
        { prefix: 'gzip', how: 'gzipped without a length, with files.json', total: true },
        { prefix: 'nosizes', how: 'with their lengths, without files.json', total: true },
        { prefix: 'gzipnosizes', how: 'gzipped with the gzipped length, without files.json', total: false },
      ];
      const wrong = [];
      for (const way of ways) {
        await browser.navigate(`${at(way.prefix)}play.html?slots-a`);
        await settle('the page', `!!document.getElementById('bytes')`);
        // Every count shown on the way, then the last one.
        const shown = new Set();
        const deadline = Date.now() + 60_000;
        for (;;) {
          const [bytes, message] = JSON.parse(await evaluate(`JSON.stringify([document.getElementById('bytes').textContent,
            document.getElementById('message').textContent])`));
          if (bytes) shown.add(bytes);
          if (/^Press/.test(message)) break;
          if (Date.now() > deadline) throw new Error(`${way.how}: no start prompt in 60 s`);
          await sleep(30);
        }
        const last = [...shown].at(-1);
        const want = way.total ? `${whole} of ${whole} KiB` : `${whole} KiB`;
        const against = [...shown].filter((text) => / of /.test(text) && !text.endsWith(` of ${whole} KiB`));
        if (last !== want || against.length || shown.size < 3) {
          wrong.push(`${way.how}: showed ${[...shown].join(", ")}, where every total is ${whole} KiB and the last count ${want}`);
        }
      }
      if (wrong.length) throw new Error(wrong.join('; '));
    });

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
      await until('the cabinet on the screen', `slotsTest.record.frames > 0 &&
        slotsTest.screenRgb().rgb.some((v) => v !== 0)`, 10_000);
      const ready = await evaluate('slotsTest.soundReady()');
      await screenshot('page-first-frame');
      if (ready !== 0) throw new Error(`the cabinet showed only once the sound had settled (${ready})`);
      await keyWaits(1);
      await press(' ');
      await keyWaits(2);
      await until('every tone to begin', 'slotsTest.record.tones.length === slotsTest.record.queued.length');
      const r = await evaluate('slotsTest.record');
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
      if (await evaluate('slotsTest.record.startMs !== null')) throw new Error('a shortcut started the game');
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
      if ((await evaluate('slotsTest.record.keyWaits')) !== 1) throw new Error('the game got a key it should not have');
      await evaluate(`document.getElementById('screen').focus()`);
      await press('c');
      await keyWaits(2);
    });

    await check('page: after the end, Play again has the focus and Enter plays again', async () => {
      await start('ok', 'slots-a');
      await press('q');
      await until('the end', 'slotsTest.record.ended');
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
      await until('AUTOMODE spinning', 'slotsTest.record.queued.length > 20', 20_000);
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
      const progress = `JSON.stringify([slotsTest.record.queued.length, slotsTest.record.frames,
        slotsTest.audioState() && slotsTest.audioState().state])`;
      const before = JSON.parse(await evaluate(progress));
      await sleep(1500);
      const after = JSON.parse(await evaluate(progress));
      if (before[0] !== after[0] || before[1] !== after[1]) {
        throw new Error(`hidden, the game went on: tones ${before[0]} to ${after[0]}, frames ${before[1]} to ${after[1]}`);
      }
      if (after[2] === 'running') throw new Error('the sound runs on while hidden');
      await visibility(false);
      await until('the game going on', `slotsTest.record.queued.length > ${after[0]}`, 10_000);
      const held = await evaluate('slotsTest.record.heldMs');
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

    await check('page: the start prompt is said in the live region', async () => {
      await browser.navigate(`${at('ok')}play.html?slots-a&seconds=0`);
      await settle('the start prompt', prompt);
      const shown = await read();
      if (!/^Press Enter or click to play slots-a\.$/.test(shown.message) || !shown.said.includes(shown.message)) {
        throw new Error(`the prompt ${JSON.stringify(shown.message)}, the live region ${JSON.stringify(shown.said)}`);
      }
    });

    // Whether leaving the page now would ask first: a beforeunload the page cancels.
    const asksToLeave = `(() => { const e = new Event('beforeunload', { cancelable: true }); window.dispatchEvent(e);
      return e.defaultPrevented; })()`;
    await check('page: leaving asks first while a game is in play, not at the start nor after its end', async () => {
      await browser.navigate(`${at('ok')}play.html?slots-a&seconds=0`);
      await settle('the start prompt', prompt);
      const atStart = await evaluate(asksToLeave);
      await press('x');
      await keyWaits(1);
      const inGame = await evaluate(asksToLeave);
      // A real reload in the game: the browser asks (chromium's protocol tells the question).
      let asked = null;
      if (browser.leaveQuestions) {
        const before = browser.leaveQuestions();
        await browser.navigate(`${at('ok')}play.html?slots-a&seconds=0`);
        await settle('the start prompt again', prompt);
        asked = browser.leaveQuestions() - before;
        await press('x');
        await keyWaits(1);
      }
      await press('q');
      await until('the end of the game', 'slotsTest.record.ended');
      const atEnd = await evaluate(asksToLeave);
      const seen = { atStart, inGame, asked, atEnd };
      if (atStart || !inGame || atEnd || asked === 0) throw new Error('asks to leave: ' + JSON.stringify(seen));
    });

    // The header's lines of text: the tops of its text's line boxes, those within half a line
    // of each other as one.
    const headerLines = `(() => {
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
    await check('page: the header takes one or two lines from 1024 px up, with every button and a note', async () => {
      // slots-b has the most buttons (Look, Phosphor); without speaker.wasm a note shows too.
      await start('silent', 'slots-b');
      await until('the note', `!document.getElementById('note').hidden`, 10_000);
      const widths = browser.setViewport ? [1024, 1280, 1920] : [null];
      const seen = [];
      for (const width of widths) {
        if (width) await browser.setViewport([width, 768]);
        await sleep(100);
        seen.push(await evaluate(headerLines));
      }
      if (browser.setViewport) await browser.setViewport(null);
      if (seen.some((s) => s.lines > 2 || s.width < 1000)) throw new Error('the header: ' + JSON.stringify(seen));
    });

    // The words of the game's screen, as the live region gets them: the paragraphs it keeps.
    const region = `document.getElementById('announce')`;
    const lastSaid = `${region}.lastElementChild?.textContent`;
    await check('page: the live region says what the screen prints: the money, a coin, a win, a menu', async () => {
      await start('ok', 'slots-a', '&stops=12,5,3');
      await until('the opening box read', `${region}.textContent.includes('YOU HAVE $100 CREDIT THE CASHIER HAS YOUR MARKER')`, 10_000);
      // The panel's labels are read with their figures, not alone before them.
      if (await evaluate(`${region}.textContent.includes('CREDITS. PLAYS.')`)) throw new Error('the labels were read alone');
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
      await until('the menu with its highlighted entry', `${lastSaid} === 'CASINO SERVICE. Account, key A. Information, key I. Play, key P. ` +
                  `End Play, key E. Highlighted: Account, key A. Use arrows + Enter or first letter to select'`, 10_000);
      await press('ArrowDown');
      await keyWaits(5);
      await until('the highlight moved', `${lastSaid} === 'Information, key I'`, 10_000);
      const live = await evaluate(`[${region}.getAttribute('aria-live'), getComputedStyle(${region}).width, ${region}.childElementCount]`);
      if (live[0] !== 'polite' || live[1] !== '1px' || live[2] > 3) throw new Error('the region: ' + live);
      // words.js on a region of its own: a repeat said at once is said once, blanks not at
      // all, and the region keeps its last three paragraphs; the same words printed again
      // later (ten seconds on, the page's clock moved) are said again.
      const kept = await evaluate(`(async () => {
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
    }, {
      firefox: 'its accessibility tree is read through the DevTools protocol of chromium',
      webkit: 'its accessibility tree is read through the DevTools protocol of chromium',
    });
  } finally {
    server.closeAllConnections();
    server.close();
  }
}

// The figures of the page: load to the start prompt, cold (a new browser) and warm (the
// same page again), and the first frame after the start key. `open()` gives a new browser.
export async function pageFigures(t, open) {
  const notFound = [];
  const server = await faultServer(t.webFolder, t.testHook, notFound);
  const url = `http://127.0.0.1:${server.address().port}/ok/play.html?slots-a`;
  const fresh = await open();
  try {
    const once = async (b) => {
      await b.navigate(url);
      const deadline = Date.now() + 30_000;
      for (;;) {
        try {
          if (await b.evaluate('!!(window.slotsTest && slotsTest.record.promptMs !== null)')) break;
        } catch {}
        if (Date.now() > deadline) throw new Error('no start prompt');
        await t.sleep(20);
      }
      const promptMs = await b.evaluate('slotsTest.record.promptMs');
      await b.press('x');
      for (let i = 0; i < 500 && !(await b.evaluate('slotsTest.record.frames > 0')); i++) await t.sleep(10);
      // The sound starts after the first frame; a figure, so a sound that never starts
      // only leaves it unknown.
      for (let i = 0; i < 500 && (await b.evaluate('slotsTest.record.soundStartMs === null')); i++) await t.sleep(10);
      const r = await b.evaluate('slotsTest.record');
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

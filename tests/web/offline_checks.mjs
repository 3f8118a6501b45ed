// The page without network and installed, in the browser, each scenario on a server of its
// own (its own origin, so its own service worker): the list of the build's files against
// what the pages really ask for; one visit, then the server process stopped, and every page
// plays or shows from the worker's copy; a new build taken whole after one visit online, a
// half-copied one refused; each program's manifest as an installing browser reads it.
// web_test.mjs runs these with its own helpers: runOfflineChecks(t).
//
// The offline state is read from the browser itself (its service worker and caches), and a
// game counts as playing once the machine's own calls (Module.slots.present and keyWait)
// showed a frame and the first wait for a key.

import { execFileSync, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../tools/serve_web.mjs';

const source = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const programs = ['slots-a', 'slots-b', 'slots-c'];
// Bounds that leave room for a machine whose cores are kept busy (as web_test.mjs's).
const kKeepMs = 90_000; // the worker to fetch and keep a build
const kPageMs = 90_000; // a page to load, draw or show
const kServerMs = 15_000; // the server process to start or stop

// --- the build as it lies in a folder ---------------------------------------------------
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// Every file of the build: name -> SHA-256, from the folder itself (the worker is its own).
function buildOf(folder) {
  const files = {};
  for (const name of readdirSync(folder).sort()) {
    if (name !== 'sw.js' && statSync(join(folder, name)).isFile()) files[name] = sha256(readFileSync(join(folder, name)));
  }
  return { id: JSON.parse(readFileSync(join(folder, 'files.json'), 'utf8')).build, files };
}

// The build step's last step over `folder`, as the build runs it.
function restamp(folder) {
  execFileSync('cmake', [`-DTEMPLATE=${join(source, 'platform/web/sw.js.in')}`, `-DFOLDER=${folder}`,
    '-P', join(source, 'platform/web/stamp_worker.cmake')], { stdio: ['ignore', 'ignore', 'pipe'] });
}

// --- a server in a process of its own, really stopped -----------------------------------
async function startServer(folder, port = 0) {
  const child = spawn(process.execPath, [join(source, 'tools/serve_web.mjs'), folder, String(port)],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let said = '';
  const site = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`the server did not start in ${kServerMs / 1000} s: ${said}`)), kServerMs);
    const hear = (d) => {
      said += d;
      const at = /on (http:\/\/127\.0\.0\.1:\d+\/)/.exec(said);
      if (at) {
        clearTimeout(timer);
        resolve(at[1]);
      }
    };
    child.stdout.on('data', hear);
    child.stderr.on('data', hear);
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`the server ended (${code}): ${said}`));
    });
  });
  const listening = Number(new URL(site).port);
  return {
    site,
    port: listening,
    // Ends the process and makes sure nothing answers on its port any more.
    async stop() {
      if (child.exitCode === null && child.signalCode === null) {
        const ended = new Promise((resolve) => child.once('exit', resolve));
        child.kill('SIGTERM');
        const late = setTimeout(() => child.kill('SIGKILL'), kServerMs);
        await ended;
        clearTimeout(late);
      }
      const refused = await new Promise((resolve) => {
        const socket = connect(listening, '127.0.0.1');
        socket.once('connect', () => { socket.destroy(); resolve(false); });
        socket.once('error', () => resolve(true));
      });
      if (!refused) throw new Error(`something still answers on port ${listening}`);
    },
  };
}

export async function runOfflineChecks(t) {
  const { check, evaluate, sleep, webFolder } = t;
  const browser = () => t.browser();

  async function until(what, expression, ms) {
    const deadline = Date.now() + ms;
    let last;
    for (;;) {
      last = await evaluate(expression);
      if (last === true) return;
      if (Date.now() > deadline) throw new Error(`waited ${ms / 1000} s for ${what}; last seen: ${JSON.stringify(last)}`);
      await sleep(50);
    }
  }

  // What the browser keeps: {cache name: {file: SHA-256}}, and its worker's state.
  const kept = `(async () => {
    const hex = (b) => [...new Uint8Array(b)].map((x) => x.toString(16).padStart(2, '0')).join('');
    const out = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      const files = {};
      for (const r of await cache.keys()) {
        files[new URL(r.url).pathname.slice(1)] = hex(await crypto.subtle.digest('SHA-256', await (await cache.match(r)).arrayBuffer()));
      }
      out[name] = files;
    }
    const r = await navigator.serviceWorker.getRegistration();
    return { caches: out, active: r && r.active ? r.active.state : null, installing: !!(r && r.installing), waiting: !!(r && r.waiting) };
  })()`;
  const sorted = (files) => JSON.stringify(Object.keys(files).sort().map((n) => [n, files[n]]));
  const same = (a, b) => sorted(a) === sorted(b);
  // Waits until the browser keeps exactly `build` (buildOf), whole, with its worker active.
  async function keeps(build, when) {
    const deadline = Date.now() + kKeepMs;
    let seen;
    for (;;) {
      seen = await evaluate(kept);
      const names = Object.keys(seen.caches);
      const files = seen.caches['slots-' + build.id];
      if (seen.active === 'activated' && names.length === 1 && files && same(files, build.files)) return;
      if (Date.now() > deadline) break;
      await sleep(100);
    }
    const summary = Object.entries(seen.caches).map(([name, files]) => {
      const wanted = 'slots-' + build.id === name ? build.files : null;
      const missing = wanted ? Object.keys(wanted).filter((n) => !(n in files)) : [];
      const other = wanted ? Object.keys(files).filter((n) => files[n] !== wanted[n] && n in wanted) : [];
      return `${name}: ${Object.keys(files).length} files` + (missing.length ? `, missing ${missing.join(' ')}` : '') +
        (other.length ? `, of another build ${other.join(' ')}` : '');
    });
    throw new Error(`${when}: after ${kKeepMs / 1000} s the browser keeps [${summary.join('; ')}] ` +
      `(worker ${seen.active}), not build ${build.id} whole (${Object.keys(build.files).length} files)`);
  }

  // The page at `address` plays: the program loads, the first key starts it, a frame is
  // drawn and the game waits for a key. Gives what the page's offline.js marked, if anything.
  async function plays(address, ms = kPageMs) {
    await browser().navigate(address);
    await until(`${address} to load its program`, `!!(window.Module && Module.slots && typeof Module._slots_key === 'function')`, ms);
    await evaluate(`(() => {
      const s = Module.slots, seen = window.slotsSeen = { frames: 0, waits: 0 };
      const present = s.present, keyWait = s.keyWait;
      s.present = function (...a) { seen.frames++; return present.apply(this, a); };
      s.keyWait = function (waiting) { if (waiting) seen.waits++; return keyWait.call(this, waiting); };
      return true;
    })()`);
    await browser().press('x');
    await until(`${address} to draw and wait for a key`, `slotsSeen.frames > 0 && slotsSeen.waits > 0 || slotsSeen`, ms);
    return evaluate('globalThis.slotsBuildMark || null');
  }
  // The index at `address` shows with its three pictures.
  async function shows(address, ms = kPageMs) {
    await browser().navigate(address);
    await until(`${address} to show its pictures`, `document.readyState === 'complete' &&
      document.querySelectorAll('ul.programs img').length === 3 &&
      [...document.querySelectorAll('ul.programs img')].every((i) => i.complete && i.naturalWidth > 0) ||
      [document.title, ...[...document.querySelectorAll('img')].map((i) => i.src.split('/').pop() + ' ' + i.naturalWidth + 'px')]`, ms);
  }
  const offlineAddresses = (site) => [
    ...programs.map((p) => [`${site}${p}.html?seconds=0`, 'plays']),
    [`${site}play.html?slots-b&seconds=0`, 'plays'],
    [site, 'shows'],
    [`${site}index.html`, 'shows'],
  ];
  async function visitAll(site, where) {
    for (const [address, does] of offlineAddresses(site)) {
      try {
        if (does === 'plays') await plays(address);
        else await shows(address);
      } catch (error) {
        throw new Error(`${where}, ${address}: ${error.message}`);
      }
    }
  }

  // The list is the folder: every file with its size (files.json) and digest (sw.js); and
  // every file the pages ask for while they load and play, and every file their manifests
  // name, is on it.
  await check('the build\'s list of files holds every file the pages load', async () => {
    const list = JSON.parse(readFileSync(join(webFolder, 'files.json'), 'utf8'));
    const build = buildOf(webFolder);
    const problems = [];
    const names = Object.keys(build.files);
    const left = names.filter((n) => !(n in list.files));
    const extra = Object.keys(list.files).filter((n) => !(n in build.files));
    if (left.length) problems.push('files.json leaves out ' + left.join(' '));
    if (extra.length) problems.push('files.json lists what the folder lacks: ' + extra.join(' '));
    for (const name of names) {
      if (name in list.files && list.files[name] !== statSync(join(webFolder, name)).size) {
        problems.push(`files.json gives ${name} ${list.files[name]} bytes`);
      }
    }
    const worker = readFileSync(join(webFolder, 'sw.js'), 'utf8');
    if (!worker.includes(`const kBuild = '${list.build}'`)) problems.push(`sw.js is not of build ${list.build}`);
    for (const name of names) {
      if (!worker.includes(`'${name}': '${build.files[name]}'`)) problems.push(`sw.js has not ${name}'s digest`);
    }
    if (problems.length) throw new Error(problems.join('; '));

    const server = await serve({ '/': webFolder, '/golden/': t.goldenFolder });
    const site = `http://127.0.0.1:${server.address().port}/`;
    const asked = new Set();
    // What the worker fetches for itself (its referrer is its own script) is its list.
    server.on('request', (request) => {
      if (!/\/sw\.js$/.test(request.headers.referer || '')) asked.add(new URL(request.url, site).pathname);
    });
    try {
      // Each page, and each program played to its first spin (which starts its sound).
      await shows(site);
      for (const address of [...programs.map((p) => `${site}${p}.html?seconds=0`), `${site}play.html?slots-c&seconds=0`]) {
        await plays(address);
        await browser().press(address.includes('slots-c') ? 'Enter' : ' ');
        await until('a spin', 'slotsSeen.waits > 1', kPageMs);
      }
      // What the pages name for an installing browser: manifests, their icons and start.
      for (const address of [site, ...programs.map((p) => `${site}${p}.html`)]) {
        await browser().navigate(address);
        await until('the page', `document.readyState === 'complete'`, kPageMs);
        const named = await evaluate(`(async () => {
          const out = [...document.querySelectorAll('link[href], script[src], img[src]')].map((e) => e.href || e.src);
          for (const m of document.querySelectorAll('link[rel=manifest]')) {
            const manifest = await (await fetch(m.href)).json();
            out.push(new URL(manifest.start_url, m.href).href, ...manifest.icons.map((i) => new URL(i.src, m.href).href));
          }
          return out;
        })()`);
        // Only what the server is asked for: a script run from its fetched bytes has a blob: address.
        for (const url of named) if (url.startsWith(site)) asked.add(new URL(url).pathname);
      }
    } finally {
      server.close();
      server.closeAllConnections();
    }
    const unlisted = [...asked].filter((path) => !path.startsWith('/golden/') && path !== '/' && path !== '/sw.js' &&
      !(path.slice(1) in list.files));
    if (unlisted.length) throw new Error('asked for but not on the list: ' + unlisted.join(' '));
    for (const must of ['/keys.js', '/loading.js', '/offline.js', '/speaker.wasm', '/slots-c.wasm', '/slots-b.png']) {
      if (!asked.has(must)) throw new Error(`the pages never asked for ${must}: the check saw ${[...asked].join(' ')}`);
    }
  });

  // What an installing browser reads: each program's page and the index name a manifest of
  // their own, its scope holding the page and its start, a description, icons that load at
  // their stated sizes (maskable ones among them), a touch icon, and the page's theme colour
  // the manifest's. In chromium, the browser itself finds nothing against installing.
  await check('each program\'s page and the index install on their own, in their own colours', async () => {
    const server = await serve({ '/': webFolder });
    const site = `http://127.0.0.1:${server.address().port}/`;
    const problems = [];
    const seen = {};
    try {
      for (const [page, program] of [...programs.map((p) => [`${p}.html`, p]), ['play.html?slots-b', 'slots-b'], ['index.html', null]]) {
        await browser().navigate(site + page);
        await until(`${page}'s theme colour`, `document.readyState === 'complete' && !!document.querySelector('meta[name="theme-color"]')`, kPageMs);
        const got = await evaluate(`(async () => {
          const link = document.querySelector('link[rel=manifest]');
          const manifest = await (await fetch(link.href)).json();
          const size = async (href) => {
            const r = await fetch(href);
            if (!r.ok) return r.status + '';
            const b = await createImageBitmap(await r.blob());
            return b.width + 'x' + b.height;
          };
          const icons = [];
          for (const i of manifest.icons) icons.push({ purpose: i.purpose || 'any', sizes: i.sizes, got: await size(new URL(i.src, link.href).href) });
          const touch = document.querySelector('link[rel=apple-touch-icon]');
          return { manifest, url: link.href, location: location.href, icons,
            theme: document.querySelector('meta[name="theme-color"]').content, touch: touch ? await size(touch.href) : 'none' };
        })()`);
        const { manifest } = got;
        const scope = new URL(manifest.scope || '.', got.url).href;
        const start = new URL(manifest.start_url, got.url).href;
        const say = (text) => problems.push(`${page}: ${text}`);
        if (!manifest.description) say('no description');
        if (!start.startsWith(scope)) say(`start ${start} is outside the scope ${scope}`);
        if (!page.startsWith('play.html') && !got.location.startsWith(scope)) say(`the page ${got.location} is outside the scope ${scope}`);
        if (program && manifest.short_name !== program) say(`the manifest is ${manifest.short_name}'s`);
        if (String(manifest.theme_color).toLowerCase() !== got.theme.toLowerCase()) say(`theme colour ${got.theme} on the page, ${manifest.theme_color} in the manifest`);
        for (const icon of got.icons) if (icon.got !== icon.sizes) say(`a ${icon.purpose} icon of ${icon.sizes} is ${icon.got}`);
        for (const purpose of ['any', 'maskable']) {
          if (!got.icons.some((i) => i.purpose.split(' ').includes(purpose) && parseInt(i.sizes) >= 512)) say(`no ${purpose} icon of 512 pixels`);
        }
        if (got.touch !== '180x180') say(`touch icon: ${got.touch}`);
        if (!page.startsWith('play.html')) {
          if (seen[scope]) say(`its scope is ${seen[scope]}'s too`);
          seen[scope] = page;
          if (browser().devtools) {
            const { installabilityErrors } = await browser().devtools('Page.getInstallabilityErrors');
            if (installabilityErrors.length) say('chromium: ' + installabilityErrors.map((e) => e.errorId).join(', '));
          }
        }
      }
    } finally {
      server.close();
      server.closeAllConnections();
    }
    if (problems.length) throw new Error(problems.join('; '));
  });

  // A first visit: the page loads its program alone, and the copy starts only once the game
  // has started; the page then says the copy is kept, in its note and its live region.
  await check('a first visit copies the build only once its game has started, and says when it is kept', async () => {
    const server = await serve({ '/': webFolder });
    const site = `http://127.0.0.1:${server.address().port}/`;
    const byWorker = [];
    server.on('request', (request) => {
      if (/\/sw\.js$/.test(request.headers.referer || '')) byWorker.push(request.url);
    });
    try {
      await browser().navigate(`${site}slots-b.html?seconds=0`);
      await until('the start prompt', `/^Press/.test(document.getElementById('message').textContent)`, kPageMs);
      await sleep(1000);
      const before = await evaluate(`navigator.serviceWorker.getRegistration().then((r) => !!r)`);
      if (before || byWorker.length) {
        throw new Error(`before the start: a worker ${before ? 'registered' : 'not registered'}, ${byWorker.length} files copied`);
      }
      await browser().press('x');
      await keeps(buildOf(webFolder), 'after the start');
      const said = `[document.getElementById('note').textContent, document.getElementById('announce').textContent]`;
      await until('the page to say the copy is kept', `${said}[0].includes('Kept') && ${said}[1].includes('every program plays without a network') || ${said}`, kPageMs);
      // The program played came first.
      const first = byWorker.slice(0, 3).map((u) => u.slice(1)).sort().join(' ');
      if (!/slots-b\.(js|wasm|html)/.test(first)) throw new Error(`the copy began with ${first}`);
    } finally {
      server.close();
      server.closeAllConnections();
    }
  });

  // A copy the browser cannot keep (its storage for the site too small) is said, and the
  // game plays on.
  await check('a copy that cannot be kept is said, and the game plays on', async () => {
    const server = await serve({ '/': webFolder });
    const site = `http://127.0.0.1:${server.address().port}/`;
    try {
      await browser().devtools('Storage.overrideQuotaForOrigin', { origin: site.slice(0, -1), quotaSize: 64 * 1024 });
      await plays(`${site}slots-a.html?seconds=0`);
      const said = `[document.getElementById('note').textContent, document.getElementById('announce').textContent]`;
      await until('the page to say the copy could not be kept',
        `${said}[0].includes('No offline copy') && /No copy for playing without a network: the browser's storage for this site is full/.test(${said}[1]) || ${said}`, kPageMs);
      await browser().press(' ');
      await until('a spin', 'slotsSeen.waits > 1', kPageMs);
    } finally {
      await browser().devtools('Storage.overrideQuotaForOrigin', { origin: site.slice(0, -1) }).catch(() => {});
      server.close();
      server.closeAllConnections();
    }
  }, { firefox: 'a site\'s storage quota is set through the DevTools protocol of chromium',
    webkit: 'a site\'s storage quota is set through the DevTools protocol of chromium' });

  // One visit to one program's page, the server process ended, and then every page.
  await check('after one visit, with the server stopped, every program\'s page plays and the index shows', async () => {
    const server = await startServer(webFolder);
    let stopped = false;
    try {
      await plays(`${server.site}slots-a.html?seconds=0`);
      await keeps(buildOf(webFolder), 'the first visit');
      const files = JSON.parse(readFileSync(join(webFolder, 'files.json'), 'utf8')).files;
      t.figure(`the worker's copy of the build: ${Object.keys(files).length} files, ` +
        `${Object.values(files).reduce((a, b) => a + b, 0)} bytes`);
      await server.stop();
      stopped = true;
      await visitAll(server.site, 'with the server stopped');
    } finally {
      if (!stopped) await server.stop();
    }
  });

  // A new build on the server: one visit online takes it whole, and it plays offline; a
  // build copied only half-way is refused, and the whole one before it plays on.
  await check('a new build is taken whole after one visit online; a half-copied one is refused', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'slots-web-'));
    let server = null;
    try {
      cpSync(webFolder, folder, { recursive: true });
      const mark = (text) => writeFileSync(join(folder, 'offline.js'),
        readFileSync(join(webFolder, 'offline.js'), 'utf8') + `\nglobalThis.slotsBuildMark = '${text}';\n`);
      mark('first');
      restamp(folder);
      const first = buildOf(folder);
      server = await startServer(folder);
      const port = server.port;
      if ((await plays(`${server.site}slots-b.html?seconds=0`)) !== 'first') throw new Error('the first build did not play');
      await keeps(first, 'the first build');
      await server.stop();

      mark('next');
      restamp(folder);
      const next = buildOf(folder);
      server = await startServer(folder, port);
      if ((await plays(`${server.site}slots-b.html?seconds=0`)) !== 'next') throw new Error('online, the old build played');
      await keeps(next, 'one visit after the new build');
      await server.stop();
      for (const [address, does] of offlineAddresses(server.site)) {
        if (does !== 'plays') continue;
        const ran = await plays(address);
        if (ran !== 'next') throw new Error(`${address} offline played build "${ran}", not the new one`);
      }

      // Half-copied: the third build's worker, with offline.js still the second's.
      mark('third');
      restamp(folder);
      mark('next');
      server = await startServer(folder, port);
      await browser().navigate(`${server.site}index.html`);
      const outcome = await evaluate(`(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        const bound = new Promise((resolve) => setTimeout(() => resolve('no end in ${kKeepMs / 1000} s'), ${kKeepMs}));
        const attempt = (async () => {
          await r.update();
          const w = r.installing || r.waiting;
          if (!w) return 'no new worker';
          while (w.state !== 'redundant' && w.state !== 'activated') {
            await new Promise((resolve) => w.addEventListener('statechange', resolve, { once: true }));
          }
          return w.state;
        })();
        return Promise.race([attempt, bound]);
      })()`);
      if (outcome !== 'redundant') throw new Error(`the half-copied build's worker ended ${outcome}, not refused`);
      await keeps(next, 'after the half-copied build');
      await server.stop();
      server = null;
      const ran = await plays(`http://127.0.0.1:${port}/slots-c.html?seconds=0`);
      if (ran !== 'next') throw new Error(`offline after the half-copied build, build "${ran}" played`);
    } finally {
      if (server) await server.stop();
      rmSync(folder, { recursive: true, force: true });
    }
  });
}

// The page without network and installed, in the browser, each scenario on a server of its
// own (its own origin, so its own service worker): the list of the build's files against
// what the pages really ask for; one visit, then the server process stopped, and every page
// plays or shows from the worker's copy; a new build taken whole after one visit online, a
// half-copied one refused; each program's manifest as an installing browser reads it.
// Each check is a function of the steps `t` (steps.mjs).
//
// The offline state is read from the browser itself (its service worker and caches), and a
// game counts as playing once the machine's own calls (Module.slots.present and keyWait)
// showed a frame and the first wait for a key.

import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { startServerProcess, withServer } from './servers.mjs';
import { chromiumOnly, kProgramLoaded, poll } from './steps.mjs';

const source = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const programs = ['slots-a', 'slots-b', 'slots-c'];
// Bounds that leave room for a machine whose cores are kept busy (as web_test.mjs's).
const kKeepMs = 90_000; // the worker to fetch and keep a build
const kPageMs = 90_000; // a page to load, draw or show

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


// --- what the browser keeps -------------------------------------------------------------

// What the browser keeps: {cache name: {file: SHA-256}}, and its worker's state. Opening a
// cache makes it when it is not there: one the worker deleted while the caches before it
// were read (hashing a build takes a while) would be made again, empty, and stay.
const kKept = `(async () => {
  const hex = (b) => [...new Uint8Array(b)].map((x) => x.toString(16).padStart(2, '0')).join('');
  const out = {};
  for (const name of await caches.keys()) {
    if (!(await caches.has(name))) continue; // deleted meanwhile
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

// Whether the browser keeps exactly `build` (buildOf), whole, with its worker active.
function keepsWhole(seen, build) {
  const files = seen.caches['slots-' + build.id];
  return seen.active === 'activated' && Object.keys(seen.caches).length === 1 && !!files && same(files, build.files);
}
// What the browser keeps, against `build`: each cache's files, those missing, those of
// another build.
function keptAgainst(seen, build) {
  const summary = Object.entries(seen.caches).map(([name, files]) => {
    const wanted = 'slots-' + build.id === name ? build.files : null;
    const missing = wanted ? Object.keys(wanted).filter((n) => !(n in files)) : [];
    const other = wanted ? Object.keys(files).filter((n) => files[n] !== wanted[n] && n in wanted) : [];
    return `${name}: ${Object.keys(files).length} files` + (missing.length ? `, missing ${missing.join(' ')}` : '') +
      (other.length ? `, of another build ${other.join(' ')}` : '');
  });
  return `[${summary.join('; ')}] (worker ${seen.active}), not build ${build.id} whole (${Object.keys(build.files).length} files)`;
}
// Waits until the browser keeps exactly `build`, whole, with its worker active.
async function keeps(t, build, when) {
  await poll(`the browser to keep the build (${when})`, () => t.evaluate(kKept),
    { ms: kKeepMs, every: 100, done: (seen) => keepsWhole(seen, build), said: (seen) => keptAgainst(seen, build) });
}

// --- pages played and shown ----------------------------------------------------------------

// Counts the machine's frames and key waits into window.slotsSeen.
const kWatchTheMachine = `(() => {
  const s = Module.slots, seen = window.slotsSeen = { frames: 0, waits: 0 };
  const present = s.present, keyWait = s.keyWait;
  s.present = function (...a) { seen.frames++; return present.apply(this, a); };
  s.keyWait = function (waiting) { if (waiting) seen.waits++; return keyWait.call(this, waiting); };
  return true;
})()`;

// The page at `address` plays: the program loads, the first key starts it, a frame is drawn
// and the game waits for a key. Gives what the page's offline.js marked, if anything.
async function plays(t, address, ms = kPageMs) {
  await t.browser.navigate(address);
  await t.settle(`${address} to load its program`, kProgramLoaded, ms, { seen: 'document.title' });
  await t.evaluate(kWatchTheMachine);
  await t.press('x');
  await t.until(`${address} to draw and wait for a key`, `slotsSeen.frames > 0 && slotsSeen.waits > 0`, ms, { seen: 'slotsSeen' });
  return t.evaluate('globalThis.slotsBuildMark || null');
}
// The index at `address` shows with its three pictures.
async function shows(t, address, ms = kPageMs) {
  await t.browser.navigate(address);
  await t.settle(`${address} to show its pictures`, `document.readyState === 'complete' &&
    document.querySelectorAll('ul.programs img').length === 3 &&
    [...document.querySelectorAll('ul.programs img')].every((i) => i.complete && i.naturalWidth > 0)`, ms,
  { seen: `[document.title, ...[...document.querySelectorAll('img')].map((i) => i.src.split('/').pop() + ' ' + i.naturalWidth + 'px')]` });
}
// A spin of the program playing at `address`.
async function spins(t, address) {
  await t.press(address.includes('slots-c') ? 'Enter' : ' ');
  await t.until('a spin', 'slotsSeen.waits > 1', kPageMs, { seen: 'slotsSeen' });
}

const offlineAddresses = (site) => [
  ...programs.map((p) => [`${site}${p}.html?seconds=0`, 'plays']),
  [`${site}play.html?slots-b&seconds=0`, 'plays'],
  [site, 'shows'],
  [`${site}index.html`, 'shows'],
];
async function visitAll(t, site, where) {
  for (const [address, does] of offlineAddresses(site)) {
    try {
      if (does === 'plays') await plays(t, address);
      else await shows(t, address);
    } catch (error) {
      throw new Error(`${where}, ${address}: ${error.message}`);
    }
  }
}

// --- the list of the build's files -----------------------------------------------------------

// The list is the folder: every file with its size (files.json) and digest (sw.js).
function listAgainstTheFolder(webFolder) {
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
  return problems;
}

// What the page at `address` names for an installing browser: its links, scripts and
// pictures, its manifests, their icons and start.
const kNamed = `(async () => {
  const out = [...document.querySelectorAll('link[href], script[src], img[src]')].map((e) => e.href || e.src);
  for (const m of document.querySelectorAll('link[rel=manifest]')) {
    const manifest = await (await fetch(m.href)).json();
    out.push(new URL(manifest.start_url, m.href).href, ...manifest.icons.map((i) => new URL(i.src, m.href).href));
  }
  return out;
})()`;

// The paths the pages ask `site` for while they load and play (each page, and each program
// played to its first spin, which starts its sound), and those they name; not what the
// worker fetches for itself (its referrer is its own script), which is its list.
async function pathsThePagesAskFor(t, site, server) {
  const asked = new Set();
  server.on('request', (request) => {
    if (!/\/sw\.js$/.test(request.headers.referer || '')) asked.add(new URL(request.url, site).pathname);
  });
  await shows(t, site);
  for (const address of [...programs.map((p) => `${site}${p}.html?seconds=0`), `${site}play.html?slots-c&seconds=0`]) {
    await plays(t, address);
    await spins(t, address);
  }
  for (const address of [site, ...programs.map((p) => `${site}${p}.html`)]) {
    await t.browser.navigate(address);
    await t.settle('the page', `document.readyState === 'complete'`, kPageMs);
    // Only what the server is asked for: a script run from its fetched bytes has a blob: address.
    for (const url of await t.evaluate(kNamed)) if (url.startsWith(site)) asked.add(new URL(url).pathname);
  }
  return asked;
}

async function listHoldsEveryFileThePagesLoad(t) {
  const problems = listAgainstTheFolder(t.webFolder);
  if (problems.length) throw new Error(problems.join('; '));
  const asked = await withServer({ '/': t.webFolder, '/golden/': t.goldenFolder }, (site, server) => pathsThePagesAskFor(t, site, server));
  const list = JSON.parse(readFileSync(join(t.webFolder, 'files.json'), 'utf8'));
  const unlisted = [...asked].filter((path) => !path.startsWith('/golden/') && path !== '/' && path !== '/sw.js' &&
    !(path.slice(1) in list.files));
  if (unlisted.length) throw new Error('asked for but not on the list: ' + unlisted.join(' '));
  for (const must of ['/keys.js', '/loading.js', '/offline.js', '/speaker.wasm', '/slots-c.wasm', '/slots-b.png']) {
    if (!asked.has(must)) throw new Error(`the pages never asked for ${must}: the check saw ${[...asked].join(' ')}`);
  }
}

// --- installing -------------------------------------------------------------------------------

// The page's manifest and what it names, as an installing browser reads them.
const kManifest = `(async () => {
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
})()`;

// What keeps `page` (of `program`, or the index) from installing on its own, in its own
// colours; `scopes` the scopes of the pages seen so far.
async function installProblems(t, site, page, program, scopes) {
  await t.browser.navigate(site + page);
  await t.settle(`${page}'s theme colour`, `document.readyState === 'complete' && !!document.querySelector('meta[name="theme-color"]')`, kPageMs);
  const got = await t.evaluate(kManifest);
  const { manifest } = got;
  const scope = new URL(manifest.scope || '.', got.url).href;
  const start = new URL(manifest.start_url, got.url).href;
  const problems = [];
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
    if (scopes[scope]) say(`its scope is ${scopes[scope]}'s too`);
    scopes[scope] = page;
    if (t.browser.devtools) {
      const { installabilityErrors } = await t.browser.devtools('Page.getInstallabilityErrors');
      if (installabilityErrors.length) say('chromium: ' + installabilityErrors.map((e) => e.errorId).join(', '));
    }
  }
  return problems;
}

// What an installing browser reads: each program's page and the index name a manifest of
// their own, its scope holding the page and its start, a description, icons that load at
// their stated sizes (maskable ones among them), a touch icon, and the page's theme colour
// the manifest's. In chromium, the browser itself finds nothing against installing.
async function eachPageInstallsOnItsOwn(t) {
  const pages = [...programs.map((p) => [`${p}.html`, p]), ['play.html?slots-b', 'slots-b'], ['index.html', null]];
  const problems = await withServer({ '/': t.webFolder }, async (site) => {
    const scopes = {};
    const found = [];
    for (const [page, program] of pages) found.push(...(await installProblems(t, site, page, program, scopes)));
    return found;
  });
  if (problems.length) throw new Error(problems.join('; '));
}

// --- the copy kept, and not kept ---------------------------------------------------------------

// The page's note and its live region.
const kCopySaid = `[document.getElementById('note').textContent, document.getElementById('announce').textContent]`;

// A first visit: the page loads its program alone, and the copy starts only once the game has
// started; the page then says the copy is kept, in its note and its live region.
async function firstVisitCopiesOnlyOnceItsGameHasStarted(t) {
  await withServer({ '/': t.webFolder }, async (site, server) => {
    const byWorker = [];
    server.on('request', (request) => {
      if (/\/sw\.js$/.test(request.headers.referer || '')) byWorker.push(request.url);
    });
    await t.browser.navigate(`${site}slots-b.html?seconds=0`);
    await t.settle('the start prompt', `/^Press/.test(document.getElementById('message').textContent)`, kPageMs);
    await t.sleep(1000);
    const before = await t.evaluate(`navigator.serviceWorker.getRegistration().then((r) => !!r)`);
    if (before || byWorker.length) {
      throw new Error(`before the start: a worker ${before ? 'registered' : 'not registered'}, ${byWorker.length} files copied`);
    }
    await t.press('x');
    await keeps(t, buildOf(t.webFolder), 'after the start');
    await t.until('the page to say the copy is kept',
      `${kCopySaid}[0].includes('Kept') && ${kCopySaid}[1].includes('every program plays without a network')`, kPageMs, { seen: kCopySaid });
    // The program played came first.
    const first = byWorker.slice(0, 3).map((u) => u.slice(1)).sort().join(' ');
    if (!/slots-b\.(js|wasm|html)/.test(first)) throw new Error(`the copy began with ${first}`);
  });
}

// A copy the browser cannot keep (its storage for the site too small) is said, and the game
// plays on.
async function aCopyThatCannotBeKeptIsSaid(t) {
  const { devtools } = t.browser;
  await withServer({ '/': t.webFolder }, async (site) => {
    const origin = site.slice(0, -1);
    try {
      await devtools('Storage.overrideQuotaForOrigin', { origin, quotaSize: 64 * 1024 });
      const address = `${site}slots-a.html?seconds=0`;
      await plays(t, address);
      await t.until('the page to say the copy could not be kept', `${kCopySaid}[0].includes('No offline copy') &&
        /No copy for playing without a network: the browser's storage for this site is full/.test(${kCopySaid}[1])`, kPageMs,
      { seen: kCopySaid });
      await spins(t, address);
    } finally {
      await devtools('Storage.overrideQuotaForOrigin', { origin }).catch(() => {});
    }
  });
}

// --- offline -------------------------------------------------------------------------------------

// One visit to one program's page, the server process ended, and then every page.
async function afterOneVisitEveryPagePlaysWithTheServerStopped(t) {
  const server = await startServerProcess(t.webFolder);
  let stopped = false;
  try {
    await plays(t, `${server.site}slots-a.html?seconds=0`);
    await keeps(t, buildOf(t.webFolder), 'the first visit');
    const files = JSON.parse(readFileSync(join(t.webFolder, 'files.json'), 'utf8')).files;
    t.figure(`the worker's copy of the build: ${Object.keys(files).length} files, ` +
      `${Object.values(files).reduce((a, b) => a + b, 0)} bytes`);
    await server.stop();
    stopped = true;
    await visitAll(t, server.site, 'with the server stopped');
  } finally {
    if (!stopped) await server.stop();
  }
}

// A build of its own in `folder`, told apart by the mark its offline.js leaves.
const markBuild = (t, folder, text) => writeFileSync(join(folder, 'offline.js'),
  readFileSync(join(t.webFolder, 'offline.js'), 'utf8') + `\nglobalThis.slotsBuildMark = '${text}';\n`);

// How the worker of a build on the server ends its install: 'redundant' when refused.
const kNewWorkerEnds = `(async () => {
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
})()`;

// The server of the build in `folder` on `port` (any free one at first), the only one
// running: `running.server`, stopped by the check whatever happens.
async function serveTheBuild(running, folder, port = 0) {
  running.server = await startServerProcess(folder, port);
  return running.server;
}
async function stopTheServer(running) {
  const server = running.server;
  running.server = null;
  await server.stop();
}

// The first build played and kept, then the next: one visit online takes it whole, and
// offline every program plays it. Gives the next build and the server's port.
async function nextBuildTakenWhole(t, running, folder) {
  markBuild(t, folder, 'first');
  restamp(folder);
  const first = buildOf(folder);
  const { port } = await serveTheBuild(running, folder);
  if ((await plays(t, `${running.server.site}slots-b.html?seconds=0`)) !== 'first') throw new Error('the first build did not play');
  await keeps(t, first, 'the first build');
  await stopTheServer(running);

  markBuild(t, folder, 'next');
  restamp(folder);
  const next = buildOf(folder);
  const { site } = await serveTheBuild(running, folder, port);
  if ((await plays(t, `${site}slots-b.html?seconds=0`)) !== 'next') throw new Error('online, the old build played');
  await keeps(t, next, 'one visit after the new build');
  await stopTheServer(running);
  for (const [address, does] of offlineAddresses(site)) {
    if (does !== 'plays') continue;
    const ran = await plays(t, address);
    if (ran !== 'next') throw new Error(`${address} offline played build "${ran}", not the new one`);
  }
  return { next, port };
}

// Half-copied: the third build's worker, with offline.js still the second's (`next`): its
// worker is refused, and offline the second plays on.
async function halfCopiedBuildRefused(t, running, folder, port, next) {
  markBuild(t, folder, 'third');
  restamp(folder);
  markBuild(t, folder, 'next');
  const { site } = await serveTheBuild(running, folder, port);
  await t.browser.navigate(`${site}index.html`);
  const outcome = await t.evaluate(kNewWorkerEnds);
  if (outcome !== 'redundant') throw new Error(`the half-copied build's worker ended ${outcome}, not refused`);
  await keeps(t, next, 'after the half-copied build');
  await stopTheServer(running);
  const ran = await plays(t, `${site}slots-c.html?seconds=0`);
  if (ran !== 'next') throw new Error(`offline after the half-copied build, build "${ran}" played`);
}

// A new build on the server: one visit online takes it whole, and it plays offline; a build
// copied only half-way is refused, and the whole one before it plays on.
async function newBuildTakenWholeHalfCopiedRefused(t) {
  const folder = mkdtempSync(join(tmpdir(), 'slots-web-'));
  const running = { server: null };
  try {
    cpSync(t.webFolder, folder, { recursive: true });
    const { next, port } = await nextBuildTakenWhole(t, running, folder);
    await halfCopiedBuildRefused(t, running, folder, port, next);
  } finally {
    if (running.server) await running.server.stop();
    rmSync(folder, { recursive: true, force: true });
  }
}

export const offlineChecks = [
  { name: 'the build\'s list of files holds every file the pages load', run: listHoldsEveryFileThePagesLoad },
  { name: 'each program\'s page and the index install on their own, in their own colours', run: eachPageInstallsOnItsOwn },
  { name: 'a first visit copies the build only once its game has started, and says when it is kept',
    run: firstVisitCopiesOnlyOnceItsGameHasStarted },
  { name: 'a copy that cannot be kept is said, and the game plays on', run: aCopyThatCannotBeKeptIsSaid,
    notIn: chromiumOnly('a site\'s storage quota is set through the DevTools protocol of chromium') },
  { name: 'after one visit, with the server stopped, every program\'s page plays and the index shows',
    run: afterOneVisitEveryPagePlaysWithTheServerStopped },
  { name: 'a new build is taken whole after one visit online; a half-copied one is refused', run: newBuildTakenWholeHalfCopiedRefused },
];

// What a first visit costs on a slow link: slots-a.html on a new browser (chromium) through
// a link of 100 KB/s shared by every connection, from the navigation to the start prompt,
// with the page's service worker and without it (sw.js not found), three runs each; and,
// with the worker, how long after the start its copy of the build is complete. A figure,
// not a test: it asserts nothing about speed.
//   node tests/web/measure_first_visit.mjs BUILD_WEB_FOLDER [--runs N] [--rate BYTES_PER_S] [--no-policy]
// --no-policy serves without a content policy (an older build that needs none).

import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { connect, createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { serve } from '../../tools/serve_web.mjs';
import { openBrowser } from './browsers.mjs';
import { sleep } from './steps.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const runs = Number(option('--runs', '3'));
const rate = Number(option('--rate', '100000'));
const policy = args.includes('--no-policy') ? { policy: null } : {};
const [webFolder] = args.filter((a, i) => !a.startsWith('--') && !['--runs', '--rate'].includes(args[i - 1]));
if (!webFolder) {
  console.error('usage: measure_first_visit.mjs BUILD_WEB_FOLDER [--runs N] [--rate BYTES_PER_S]');
  process.exit(2);
}
const guard = setTimeout(() => {
  console.error('measure_first_visit: no end after 15 minutes');
  process.exit(1);
}, 900_000);

// A link to 127.0.0.1:`port` that carries `bytesPerSecond` towards the browser, shared by
// every connection alike, a packet each in turn.
function slowLink(port, bytesPerSecond) {
  const kTickMs = 10;
  const queue = [];
  let budget = 0;
  // Round the connections with something to send, a packet's worth each in turn.
  const kPacket = 1460;
  const drain = () => {
    while (queue.length && budget > 0) {
      const item = queue.shift();
      const n = Math.min(budget, item.chunk.length, kPacket);
      if (!item.to.destroyed) item.to.write(item.chunk.subarray(0, n));
      item.chunk = item.chunk.subarray(n);
      budget -= n;
      if (item.chunk.length === 0) item.sent();
      else queue.push(item);
    }
  };
  const ticker = setInterval(() => {
    budget = Math.min(budget + (bytesPerSecond * kTickMs) / 1000, (bytesPerSecond * kTickMs * 2) / 1000);
    drain();
  }, kTickMs);
  const server = createServer((browserSide) => {
    const serverSide = connect(port, '127.0.0.1');
    let waiting = 0;
    let ended = false;
    const endIfSent = () => {
      if (ended && waiting === 0) browserSide.end();
    };
    browserSide.pipe(serverSide);
    serverSide.on('data', (chunk) => {
      waiting++;
      serverSide.pause();
      queue.push({ to: browserSide, chunk, sent: () => { waiting--; serverSide.resume(); endIfSent(); } });
    });
    serverSide.on('end', () => { ended = true; endIfSent(); });
    const close = () => { browserSide.destroy(); serverSide.destroy(); };
    serverSide.on('error', close);
    browserSide.on('error', close);
    browserSide.on('close', () => serverSide.destroy());
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    port: server.address().port,
    close() { clearInterval(ticker); server.close(); },
  })));
}

// One first visit on a new browser: ms from the navigation to the start prompt, and with a
// worker the ms from the start to its complete copy (null without one, or none in 60 s).
async function visit(folder) {
  const http = await serve({ '/': folder }, 0, policy);
  const link = await slowLink(http.address().port, rate);
  const browser = await openBrowser('chromium');
  try {
    await browser.navigate(`http://127.0.0.1:${link.port}/slots-a.html`);
    let promptMs = null;
    for (const deadline = Date.now() + 120_000; promptMs === null && Date.now() < deadline; await sleep(20)) {
      try {
        promptMs = await browser.evaluate(`/^Press/.test(document.getElementById('message')?.textContent) ? performance.now() : null`);
      } catch {} // the page is not there yet
    }
    if (promptMs === null) throw new Error('no start prompt in 120 s');
    await browser.press('x');
    const started = performance.now();
    let keptMs = null;
    for (const deadline = Date.now() + 60_000; keptMs === null && Date.now() < deadline; await sleep(100)) {
      const kept = await browser.evaluate(`navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active))`);
      if (kept) keptMs = performance.now() - started;
      else if (!(await browser.evaluate(`navigator.serviceWorker.getRegistration().then((r) => !!r)`)) &&
               performance.now() - started > 5000) break; // no worker
    }
    return { promptMs, keptMs };
  } finally {
    await browser.close();
    link.close();
    http.close();
  }
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const without = mkdtempSync(join(tmpdir(), 'slots-no-worker-'));
try {
  cpSync(webFolder, without, { recursive: true });
  rmSync(join(without, 'sw.js'));
  const seen = { worker: [], none: [], kept: [] };
  for (let i = 0; i < runs; i++) {
    // Side by side in time: one of each, in turn.
    const a = await visit(webFolder);
    const b = await visit(without);
    seen.worker.push(a.promptMs);
    if (a.keptMs !== null) seen.kept.push(a.keptMs);
    seen.none.push(b.promptMs);
    console.log(`run ${i + 1}: start prompt ${a.promptMs.toFixed(0)} ms with the worker, ${b.promptMs.toFixed(0)} ms without; ` +
      `the copy complete ${a.keptMs === null ? '(not within 60 s)' : a.keptMs.toFixed(0) + ' ms'} after the start`);
  }
  const w = median(seen.worker);
  const n = median(seen.none);
  console.log(`first visit at ${rate / 1000} KB/s, medians of ${runs}: start prompt ${(w / 1000).toFixed(2)} s with the worker, ` +
    `${(n / 1000).toFixed(2)} s without (${(w / n).toFixed(2)} times); the copy complete ` +
    `${seen.kept.length ? (median(seen.kept) / 1000).toFixed(1) + ' s' : 'never'} after the start`);
} finally {
  rmSync(without, { recursive: true, force: true });
  clearTimeout(guard);
}
process.exit(0);

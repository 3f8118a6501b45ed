// The servers the page's checks load it from, beside web_test.mjs's own (tools/serve_web.mjs
// with the tests' hook):
//   startFaultServer(folder, testHook)  the build under /ok/ as it is, and under other
//                                       prefixes with one fault each (below)
//   startServerProcess(folder, port)    tools/serve_web.mjs in a process of its own, really
//                                       stopped by stop()
//   withServer(routes, body)            tools/serve_web.mjs in this process for `body(site,
//                                       server)`, closed after it

import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { connect } from 'node:net';
import { dirname, extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { kContentPolicy, securityHeaders, serve, withTestHook } from '../../tools/serve_web.mjs';

const source = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

// --- the faulty deliveries -----------------------------------------------------------------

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

// The bytes of `name` as `fault` serves it before any fault of its delivery, or null.
function faultyBody(folder, testHook, fault, name) {
  let body;
  try {
    if (name === 'test_hook.js') body = readFileSync(testHook);
    else if (name === 'no-webassembly.js') body = Buffer.from('delete window.WebAssembly;\n');
    else if (name === 'files.json' && fault.sizes === false) body = null;
    else body = readFileSync(join(folder, normalize('/' + name)));
  } catch {
    body = name === 'files.json' ? sizesOf(folder) : null;
  }
  if (!body) return null;
  const answer = fault.file === name ? fault.answer : '';
  if (answer === 'missing') return null;
  if (answer === 'truncated') body = body.subarray(0, Math.floor(body.length / 2));
  if (name === 'play.html') body = Buffer.from(withTestHook(String(body)));
  if (answer === 'no WebAssembly') {
    // From a file of its own: the content policy runs no inline script.
    body = Buffer.from(String(body).replace('<script', '<script src="no-webassembly.js"></script>\n<script'));
  }
  return body;
}

// Sends `body` in chunks of `chunk` bytes, `everyMs` apart.
function sendSlowly(response, body, chunk, everyMs) {
  let sent = 0;
  const more = () => {
    if (response.destroyed) return;
    response.write(body.subarray(sent, sent + chunk));
    sent += chunk;
    if (sent >= body.length) response.end();
    else setTimeout(more, everyMs);
  };
  more();
}

// Serves `folder` with the faults above and the tests' hook (`testHook`, its file). Resolves
// to { at(prefix): the address of a fault's folder, notFound: the paths answered 404,
// stalls: the time each stalled answer stopped, close() }.
export async function startFaultServer(folder, testHook) {
  const notFound = [];
  const stalls = [];
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const [, prefix, rest = ''] = path.match(/^\/([^/]*)\/?(.*)$/);
    const fault = faults[prefix];
    const name = rest === '' ? 'index.html' : rest;
    let body = fault ? faultyBody(folder, testHook, fault, name) : null;
    if (!body) {
      notFound.push(path);
      response.writeHead(404, 'Not Found', securityHeaders());
      response.end('not found');
      return;
    }
    const answer = fault.file === name ? fault.answer : '';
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
    } else if (fault.trickle && name === 'slots-a.wasm') {
      sendSlowly(response, body, fault.trickle, kTrickleMs);
    } else if (answer === 'slow') {
      sendSlowly(response, body, kSlowChunk, kSlowChunkMs);
    } else {
      response.end(body);
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    at: (prefix) => `http://127.0.0.1:${server.address().port}/${prefix}/`,
    notFound,
    stalls,
    close() {
      server.closeAllConnections();
      server.close();
    },
  };
}

// --- a server in a process of its own, really stopped --------------------------------------

const kServerMs = 15_000; // the server process to start or stop

// Resolves to { site, port, stop() } once the process says where it listens.
export async function startServerProcess(folder, port = 0) {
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

// --- a server for one scenario ----------------------------------------------------------------

// Serves `routes` (as tools/serve_web.mjs's serve, without the tests' hook: the build as it is,
// with its service worker) on an origin of its own while `body(site, server)` runs.
export async function withServer(routes, body) {
  const server = await serve(routes);
  try {
    return await body(`http://127.0.0.1:${server.address().port}/`, server);
  } finally {
    server.close();
    server.closeAllConnections();
  }
}

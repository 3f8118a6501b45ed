// The page's server (tools/serve_web.mjs) on a small folder of its own: what it sends a
// browser, byte for byte, the headers that let a browser keep a file until a build changes
// it, and the tests' hook only where a test asks for it.
//   node --test tests/web/serve_test.mjs

import assert from 'node:assert/strict';
import { request } from 'node:http';
import { mkdirSync, mkdtempSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { gunzipSync } from 'node:zlib';

import { securityHeaders, serve } from '../../tools/serve_web.mjs';

let folder;
let golden;
let server;
// Text that compresses well, as a program's script does.
const script = 'function f(){return 1;}\n'.repeat(400);
const page = '<!doctype html><title>play</title>\n<p>game</p>\n<script type="module" src="play.js"></script>\n';
const wasm = Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]), Buffer.alloc(8000, 7)]);

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'slots-serve-'));
  golden = mkdtempSync(join(tmpdir(), 'slots-serve-golden-'));
  writeFileSync(join(folder, 'index.html'), '<!doctype html><title>page</title>');
  writeFileSync(join(folder, 'slots-a.js'), script);
  writeFileSync(join(folder, 'slots-a.wasm'), wasm);
  writeFileSync(join(folder, 'sw.js'), 'self.addEventListener("fetch", () => {});\n');
  writeFileSync(join(folder, 'play.html'), page);
  mkdirSync(join(folder, 'more'));
  writeFileSync(join(folder, 'more', 'index.html'), 'more');
  writeFileSync(join(golden, 'a.png'), 'golden picture');
  server = await serve({ '/': folder, '/golden/': golden });
});

after(() => {
  server.close();
  rmSync(folder, { recursive: true, force: true });
  rmSync(golden, { recursive: true, force: true });
});

// One GET, its body as sent (not decompressed).
function get(path, headers = {}, on = server) {
  return new Promise((resolve, reject) => {
    const r = request({ host: '127.0.0.1', port: on.address().port, path, headers }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    r.on('error', reject);
    r.setTimeout(5000, () => r.destroy(new Error(path + ': no answer in 5 s')));
    r.end();
  });
}

test('scripts and WebAssembly go gzipped, with their types, and unpack to the files', async () => {
  for (const [path, bytes, type] of [['/slots-a.js', Buffer.from(script), /javascript/],
    ['/slots-a.wasm', wasm, /^application\/wasm/]]) {
    const r = await get(path, { 'Accept-Encoding': 'gzip, deflate, br' });
    assert.equal(r.status, 200, path);
    assert.match(r.headers['content-type'], type, path);
    assert.equal(r.headers['content-encoding'], 'gzip', path);
    assert.ok(r.body.length < bytes.length / 4, `${path}: ${r.body.length} bytes sent for ${bytes.length}`);
    assert.deepEqual(gunzipSync(r.body), bytes, path);
  }
  // A client that takes no gzip gets the file as it is.
  const plain = await get('/slots-a.js', { 'Accept-Encoding': 'identity' });
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.equal(plain.body.toString(), script);
});

test('every file is revalidated: no-cache with an ETag; 304 until the file changes', async () => {
  for (const path of ['/', '/slots-a.js', '/slots-a.wasm', '/sw.js', '/golden/a.png']) {
    const first = await get(path, { 'Accept-Encoding': 'gzip' });
    assert.equal(first.status, 200, path);
    assert.equal(first.headers['cache-control'], 'no-cache', path);
    assert.ok(first.headers.etag, path + ': no ETag');
    const again = await get(path, { 'Accept-Encoding': 'gzip', 'If-None-Match': first.headers.etag });
    assert.equal(again.status, 304, path);
    assert.equal(again.body.length, 0, path);
  }
  // A new build writes the file again under the same name: the old ETag no longer matches.
  const before = await get('/sw.js');
  writeFileSync(join(folder, 'sw.js'), 'self.addEventListener("fetch", () => {}); // 2\n');
  utimesSync(join(folder, 'sw.js'), new Date(), new Date(Date.now() + 5000));
  const after = await get('/sw.js', { 'If-None-Match': before.headers.etag });
  assert.equal(after.status, 200);
  assert.notEqual(after.headers.etag, before.headers.etag);
  assert.match(after.body.toString(), /\/\/ 2/);
});

test('a folder without its slash is redirected to it; nothing outside the folders is served', async () => {
  const cases = [
    ['/more', 301, '/more/'],
    ['/golden', 301, '/golden/'],
    ['/more/', 200, null],
    ['/missing.js', 404, null],
    ['/../../etc/passwd', 404, null],
    ['/%2e%2e/%2e%2e/etc/passwd', 404, null],
  ];
  for (const [path, status, location] of cases) {
    const r = await get(path);
    assert.equal(r.status, status, path);
    if (location) assert.equal(r.headers.location, location, path);
    if (status === 404) assert.doesNotMatch(r.body.toString(), /root:/, path);
  }
});

test('the tests\' hook: served and loaded before the page\'s scripts only when asked for', async () => {
  const hook = join(golden, 'hook.js');
  writeFileSync(hook, 'window.hooked = 1;\n');
  const tested = await serve({ '/': folder }, 0, { testHook: hook });
  try {
    const plain = [await get('/play.html'), await get('/test_hook.js')];
    assert.equal(plain[0].body.toString(), page, 'the page as built, without the option');
    assert.equal(plain[1].status, 404, 'the hook without the option');
    const html = (await get('/play.html', {}, tested)).body.toString();
    const at = html.indexOf('<script type="module" src="test_hook.js"></script>');
    assert.ok(at >= 0 && at < html.indexOf('src="play.js"'), 'the hook before the page\'s script: ' + html);
    assert.equal(html.replace('<script type="module" src="test_hook.js"></script>\n', ''), page);
    assert.doesNotMatch(html, /slots-offline/, 'a page without a head has nothing to say there');
    const served = await get('/test_hook.js', {}, tested);
    assert.equal(served.status, 200);
    assert.match(served.headers['content-type'], /javascript/);
    assert.equal(served.body.toString(), 'window.hooked = 1;\n');
  } finally {
    tested.close();
  }
});

test('every answer, found or not, carries the page\'s security headers', async () => {
  for (const path of ['/', '/play.html', '/slots-a.wasm', '/sw.js', '/golden/a.png', '/missing.js', '/more']) {
    const r = await get(path);
    for (const [name, value] of Object.entries(securityHeaders())) {
      // A redirect's own body is under the stricter policy its module gives it.
      if (r.status === 301 && name === 'Content-Security-Policy') assert.equal(r.headers[name.toLowerCase()], "default-src 'none'");
      else assert.equal(r.headers[name.toLowerCase()], value, `${path}: ${name}`);
    }
  }
  const policy = securityHeaders()['Content-Security-Policy'];
  for (const part of ["script-src 'self' 'wasm-unsafe-eval'", "default-src 'self'", "object-src 'none'",
    "base-uri 'none'", "frame-ancestors 'none'", "style-src 'self'"]) {
    assert.ok(policy.includes(part), `the policy lacks ${part}: ${policy}`);
  }
  assert.doesNotMatch(policy, /unsafe-inline|'unsafe-eval'|\*/, 'the policy allows more than its own files');
  // The tests may serve under a policy of their own.
  const other = await serve({ '/': folder }, 0, { policy: "default-src 'self'" });
  try {
    assert.equal((await get('/', {}, other)).headers['content-security-policy'], "default-src 'self'");
  } finally {
    other.close();
  }
});

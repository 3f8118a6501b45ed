// Serves the web page's folder over HTTP on 127.0.0.1 only, on Debian's express with
// serve-static and compression: gzip for what compresses, an ETag on every file and
// `Cache-Control: no-cache`, since each build rewrites the page's files under the same names
// (a browser asks again on each visit and gets 304 Not Modified while the file is the same;
// the service worker's file is never taken stale from a cache). A folder asked for without
// its slash is redirected to it. Every answer carries the page's security headers
// (securityHeaders): a strict content policy, under which the page runs whole, no sniffing
// of types, no address sent to other sites, and no powers the page does not use.
//   node tools/serve_web.mjs FOLDER [PORT]
// Also a module: serve(routes, port, { testHook, policy }) with routes {'/': folder,
// '/golden/': folder, ...}. Only the tests give `testHook`, the file of their hook module: it
// is then served as test_hook.js beside each page, and play.html loads it (withTestHook);
// and `policy`, a Content-Security-Policy of their own in place of kContentPolicy.

import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

// Debian's node modules live in /usr/share/nodejs, which only Debian's own node searches
// unasked: another node needs NODE_PATH=/usr/share/nodejs (the Makefile sets it).
const require = createRequire(import.meta.url);
let express;
let compression;
try {
  express = require('express');
  compression = require('compression');
} catch (error) {
  throw new Error('serve_web needs Debian\'s node-express and node-compression (scripts/install-deps --web) ' +
    'and, with a node other than Debian\'s, NODE_PATH=/usr/share/nodejs: ' + error.message.split('\n')[0]);
}

// The strictest policy the page plays under: its own files only, its WebAssembly compiled
// from bytes ('wasm-unsafe-eval': no JavaScript eval), no inline script or style, no plugin,
// no <base>, in no other site's frame.
export const kContentPolicy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; " +
  "img-src 'self' data: blob:; object-src 'none'; base-uri 'none'; frame-ancestors 'none'; form-action 'none'";

// The headers every answer carries, with the content policy `policy` (null: none, for
// measuring an older build that needs none). The referrer goes to
// the site itself only; the powers the page uses (full screen, gamepads, the screen's wake
// lock) are its own, and the ones it never uses nobody's.
export function securityHeaders(policy = kContentPolicy) {
  return {
    ...(policy === null ? {} : { 'Content-Security-Policy': policy }),
    'X-Content-Type-Options': 'nosniff',
    'Referrer-Policy': 'same-origin',
    'Permissions-Policy': 'accelerometer=(), camera=(), geolocation=(), gyroscope=(), magnetometer=(), ' +
      'microphone=(), payment=(), usb=(), fullscreen=(self), gamepad=(self), screen-wake-lock=(self)',
  };
}

// The page `html` with the tests' hook module loaded before the page's own scripts, so that
// it hears everything they tell. The page is no longer the build's own, so it keeps no copy
// of the build (the service worker would refuse a page of another digest): it says so in
// its head, as any host that wants no offline copy may.
export function withTestHook(html) {
  html = html.replace('</head>', '<meta name="slots-offline" content="off">\n</head>');
  const tag = '<script type="module" src="test_hook.js"></script>\n';
  const at = html.indexOf('<script');
  return at < 0 ? html.replace('</body>', tag + '</body>') : html.slice(0, at) + tag + html.slice(at);
}

// Starts serving; resolves to the http.Server once it listens (port 0: any free port), or
// rejects when it cannot (the port is taken, say).
export function serve(routes, port = 0, { testHook = null, policy = kContentPolicy } = {}) {
  const app = express();
  app.disable('x-powered-by');
  const headers = securityHeaders(policy);
  app.use((request, response, next) => {
    response.set(headers);
    next();
  });
  app.use(compression());
  if (testHook) {
    for (const [prefix, folder] of Object.entries(routes)) {
      app.get(prefix + 'test_hook.js', (request, response) => {
        response.type('text/javascript').set('Cache-Control', 'no-store').send(readFileSync(testHook));
      });
      // The hooked page is not the build's own page, whose digest the service worker checks:
      // a worker would refuse the build and fetch it whole again at every visit. The tests'
      // hooked pages run without one; the offline checks serve the build as it is.
      app.get(prefix + 'sw.js', (request, response) => {
        response.status(404).set('Cache-Control', 'no-store').type('text').send('no service worker beside the tests\' hook\n');
      });
      app.get(prefix + 'play.html', (request, response, next) => {
        let html;
        try {
          html = readFileSync(join(folder, 'play.html'), 'utf8');
        } catch {
          return next();
        }
        response.type('html').set('Cache-Control', 'no-store').send(withTestHook(html));
      });
    }
  }
  // Longest prefixes first, so that '/golden/' is not taken for a file under '/'.
  for (const prefix of Object.keys(routes).sort((a, b) => b.length - a.length)) {
    app.use(prefix.replace(/(.)\/$/, '$1'), express.static(routes[prefix], {
      etag: true,
      lastModified: true,
      cacheControl: false,
      dotfiles: 'ignore',
      redirect: true,
      setHeaders: (response) => response.setHeader('Cache-Control', 'no-cache'),
    }));
  }
  app.use((request, response) => {
    response.status(404).type('text/plain').send('not found');
  });
  return new Promise((resolve, reject) => {
    const server = app.listen(port, '127.0.0.1');
    server.once('listening', () => resolve(server));
    server.once('error', reject);
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, port = '8000'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: serve_web.mjs FOLDER [PORT]');
    process.exit(2);
  }
  try {
    const server = await serve({ '/': folder }, Number(port));
    console.log(`Serving ${folder} on http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
  } catch (error) {
    console.error(`serve_web: cannot serve on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  }
}

// The page's downloads: each file fetched with its bytes counted as they arrive, against
// its size as the build wrote it in files.json (a server that compresses sends no size, or
// the compressed one), and given up when it makes no progress for a while; the program's
// WebAssembly compiled, its script run. Every way this can fail ends in a Problem: what
// went wrong, in words a player can read, and what the player can do about it. A file the
// site's content policy refuses to run is said to be refused, never damaged or missing.

export class Problem extends Error {
  // `advice`: what the player can do; `stalled`: the download stopped making progress;
  // `refused`: the site's content policy refused to run it.
  constructor(message, advice, { stalled = false, refused = false } = {}) {
    super(message);
    this.advice = advice;
    this.stalled = stalled;
    this.refused = refused;
  }
}

// A download that brings no byte for this long is given up.
export const kStallMs = 15_000;
// How long the sizes may take before a download counts without them.
const kSizesWaitMs = 1_000;

const kRetry = 'Try again. If it keeps failing, the page\'s files on this server are incomplete; pick another program or come back later.';
const kConnection = 'Check the connection, then try again.';
const kPolicy = 'Trying again will not help: the site\'s owner has to allow it (its Content-Security-Policy ' +
  'needs script-src \'self\' \'wasm-unsafe-eval\').';
const kib = (n) => Math.round(n / 1024).toLocaleString('en');

// What the site's content policy refused on this page, as the browser reported it, from the
// first download on.
const refusals = [];
let hearingRefusals = false;
function hearRefusals() {
  if (hearingRefusals) return;
  hearingRefusals = true;
  document.addEventListener('securitypolicyviolation', (e) => {
    refusals.push({ directive: e.effectiveDirective || e.violatedDirective, blocked: String(e.blockedURI) });
  });
}
// How long a refusal may take to be reported after the failure it caused.
const kRefusalMs = 300;

// The refusal behind a failure to run `url` (a script's address, or 'eval' for WebAssembly
// compiled from bytes), or null: the browser reports it as an event of its own, which may
// come a moment after the failure; some name the policy in the error too.
async function refusalOf(url, error) {
  const matches = (r) => r.directive.startsWith('script-src') || r.directive.startsWith('default-src') ||
    r.directive.startsWith('worker-src');
  const blockedHere = (r) => (url === 'eval' ? /eval|inline/.test(r.blocked) || r.blocked === '' : r.blocked === url);
  const mine = (r) => matches(r) && blockedHere(r);
  const deadline = performance.now() + kRefusalMs;
  for (;;) {
    const found = refusals.find(mine);
    if (found) return found.directive;
    if (error && /Content.Security.Policy|unsafe-eval|\bCSP\b/i.test(String(error.message))) return 'script-src';
    if (performance.now() > deadline) return null;
    await new Promise((r) => setTimeout(r, 20));
  }
}
const refused = (name, directive) => new Problem(
  `${name} could not run: this site's content policy refuses it (${directive}).`, kPolicy, { refused: true });

// The Problem of WebAssembly in the file `name` that would not run (compiled or
// instantiated) when the site's content policy refused it, else null.
export async function refusedWasm(name, error) {
  const directive = await refusalOf('eval', error);
  return directive ? refused(name, directive) : null;
}

// The size of each file of the build, by name: files.json, asked for once; {} without it.
let sizes = null;
function buildSizes() {
  sizes ??= fetch('files.json')
    .then((r) => (r.ok ? r.json() : {}))
    .then((list) => (list && typeof list.files === 'object' && list.files) || {})
    .catch(() => ({}));
  return sizes;
}

// The bytes `name` will bring: its size in files.json, else the answer's Content-Length
// when the answer is not compressed (fetch hands over the bytes unpacked), else 0.
async function totalOf(name, response) {
  const listed = await Promise.race([buildSizes(), new Promise((r) => setTimeout(() => r({}), kSizesWaitMs))]);
  if (Number.isSafeInteger(listed[name]) && listed[name] > 0) return listed[name];
  if (response.headers.get('Content-Encoding')) return 0;
  return Number(response.headers.get('Content-Length')) || 0;
}

// The bytes of the file `name` (beside the page), as an ArrayBuffer; `progress(received,
// total)` as they come, total 0 when unknown. Rejects with a Problem.
export async function download(name, progress = () => {}) {
  hearRefusals();
  buildSizes();
  const controller = new AbortController();
  let received = 0;
  let total = 0;
  let answered = false;
  let stalled = false;
  let timer = null;
  const watch = () => {
    clearTimeout(timer);
    timer = setTimeout(() => {
      stalled = true;
      controller.abort();
    }, kStallMs);
  };
  const failed = (error) => {
    if (error instanceof Problem) return error;
    if (!stalled) return new Problem(`${name} could not be loaded: the connection failed (${error.message}).`, kConnection);
    const where = !answered ? `the server did not answer in ${kStallMs / 1000} s`
      : `the connection stalled at ${kib(received)}${total > 0 ? ` of ${kib(total)}` : ''} KiB`;
    return new Problem(`${name} could not be loaded: ${where}.`, kConnection, { stalled: true });
  };
  watch();
  try {
    const response = await fetch(name, { signal: controller.signal });
    answered = true;
    if (!response.ok) {
      const status = (response.status + ' ' + (response.statusText || '')).trim();
      throw new Problem(`${name} could not be loaded: the server answered ${status}.`, kRetry);
    }
    total = await totalOf(name, response);
    progress(0, total);
    if (!response.body) return await response.arrayBuffer();
    const reader = response.body.getReader();
    const parts = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      watch();
      parts.push(value);
      received += value.byteLength;
      progress(received, total);
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.byteLength;
    }
    return bytes.buffer;
  } catch (error) {
    throw failed(error);
  } finally {
    clearTimeout(timer);
  }
}

// The compiled WebAssembly module in the file `name`.
export async function compile(name, progress) {
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.compile !== 'function') {
    throw new Problem('This browser cannot run WebAssembly, or it is turned off here.',
                      'Play in a current Firefox, Chromium, Chrome, Edge or Safari with WebAssembly allowed.');
  }
  const bytes = await download(name, progress);
  try {
    return await WebAssembly.compile(bytes);
  } catch (error) {
    throw (await refusedWasm(name, error)) || new Problem(`${name} arrived damaged (${error.message}).`, kRetry);
  }
}

// Runs the script `name` (beside the page) from its own address, as a classic script, once
// its bytes have come (counted, given up on a stall): it then comes from the browser's
// cache, and a content policy of script-src 'self' lets it run. Resolves to its address,
// which errors out of its code name; rejects with a Problem that says why it could not run.
export async function runScript(name, progress) {
  await download(name, progress);
  const src = new URL(name, document.baseURI).href;
  await new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = resolve;
    script.onerror = async () => {
      const directive = await refusalOf(src);
      reject(directive ? refused(name, directive) : new Problem(`${name} could not be run.`, kRetry));
    };
    document.body.appendChild(script);
  });
  return src;
}

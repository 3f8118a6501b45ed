// The page's downloads: each file fetched with its bytes counted as they arrive, against
// its size as the build wrote it in files.json (a server that compresses sends no size, or
// the compressed one), and given up when it makes no progress for a while; the program's
// WebAssembly compiled, its script run. Every way this can fail ends in a Problem: what
// went wrong, in words a player can read, and what the player can do about it.

export class Problem extends Error {
  // `advice`: what the player can do; `stalled`: the download stopped making progress.
  constructor(message, advice, { stalled = false } = {}) {
    super(message);
    this.advice = advice;
    this.stalled = stalled;
  }
}

// A download that brings no byte for this long is given up.
export const kStallMs = 15_000;
// How long the sizes may take before a download counts without them.
const kSizesWaitMs = 1_000;

const kRetry = 'Try again. If it keeps failing, the page\'s files on this server are incomplete; pick another program or come back later.';
const kConnection = 'Check the connection, then try again.';
const kib = (n) => Math.round(n / 1024).toLocaleString('en');

// The size of each file of the build, by name: files.json, asked for once; {} without it.
let sizes = null;
function buildSizes() {
  sizes ??= fetch('files.json')
    .then((r) => (r.ok ? r.json() : {}))
    .then((list) => (list && typeof list.files === 'object' && list.files) || {})
    .catch(() => ({}));
  return sizes;
}
buildSizes();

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
    throw new Problem(`${name} arrived damaged (${error.message}).`, kRetry);
  }
}

// Runs the script at `src` as a classic script; rejects with a Problem that says why it
// could not.
export function runScript(src, name = src) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = resolve;
    script.onerror = () => reject(new Problem(`${name} could not be run.`, kRetry));
    document.body.appendChild(script);
  });
}

// The script in the file `name`, downloaded as every file is (counted, given up on a
// stall), at an address of its own to run it from (runScript), which errors out of its
// code name.
export async function scriptAddress(name, progress) {
  const text = await download(name, progress);
  return URL.createObjectURL(new Blob([text], { type: 'text/javascript' }));
}

// Loads one program of the page: its .wasm is fetched with its bytes counted as they
// arrive, then compiled; its .js then instantiates the compiled module
// (Module.instantiateWasm). Every way this can fail ends in a SlotsLoader.Problem: what
// went wrong, in words a player can read, and what the player can do about it.
'use strict';

const SlotsLoader = (() => {
  class Problem extends Error {
    // `advice`: what the player can do.
    constructor(message, advice) {
      super(message);
      this.advice = advice;
    }
  }

  const kRetry = 'Try again. If it keeps failing, the page\'s files on this server are incomplete; pick another program or come back later.';

  function httpProblem(name, response) {
    const status = (response.status + ' ' + (response.statusText || '')).trim();
    return new Problem(`${name} could not be loaded: the server answered ${status}.`, kRetry);
  }

  // Resolves to the response of `url`, or rejects with a Problem.
  async function get(url) {
    let response;
    try {
      response = await fetch(url);
    } catch (error) {
      throw new Problem(`${url} could not be loaded: the connection failed (${error.message}).`,
                        'Check the connection, then try again.');
    }
    if (!response.ok) throw httpProblem(url, response);
    return response;
  }

  // The bytes of `response`, counted as they arrive: `progress(received, total)`, total 0
  // when the server did not say.
  function counted(response, progress) {
    const total = Number(response.headers.get('Content-Length')) || 0;
    progress(0, total);
    if (!response.body || !window.ReadableStream) return response;
    let received = 0;
    const reader = response.body.getReader();
    const stream = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) {
          controller.close();
          return;
        }
        received += value.byteLength;
        progress(received, total);
        controller.enqueue(value);
      },
      cancel: (reason) => reader.cancel(reason),
    });
    return new Response(stream, { headers: { 'Content-Type': 'application/wasm' } });
  }

  // Resolves to the compiled WebAssembly module at `url`.
  async function compile(url, progress) {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.compile !== 'function') {
      throw new Problem('This browser cannot run WebAssembly, or it is turned off here.',
                        'Play in a current Firefox, Chromium, Chrome, Edge or Safari with WebAssembly allowed.');
    }
    let bytes;
    try {
      bytes = await counted(await get(url), progress).arrayBuffer();
    } catch (error) {
      if (error instanceof Problem) throw error;
      throw new Problem(`${url} could not be loaded: the connection failed (${error.message}).`,
                        'Check the connection, then try again.');
    }
    try {
      return await WebAssembly.compile(bytes);
    } catch (error) {
      throw new Problem(`${url} arrived damaged (${error.message}).`, kRetry);
    }
  }

  // Runs the script at `src`; rejects with a Problem that says why it could not.
  function run(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => {
        get(src).then(
          () => reject(new Problem(`${src} could not be run.`, kRetry)),
          (problem) => reject(problem),
        );
      };
      document.body.appendChild(script);
    });
  }

  return { Problem, compile, run };
})();

// Chromium driven through its DevTools protocol, over a pipe (browsers.mjs's interface).

import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { startProgram } from './browser_processes.mjs';
import { answer, answers } from './browser_protocol.mjs';

// The DevTools protocol over chromium's pipe (its file descriptors 3 and 4, messages ended
// by a zero byte): send(method, params, sessionId) resolves to a command's result;
// `listeners` get every event.
function devToolsPipe(browser, state) {
  let nextId = 1;
  const replies = new Map();
  const listeners = [];
  let incoming = Buffer.alloc(0);
  browser.child.stdio[4].on('data', (chunk) => {
    incoming = Buffer.concat([incoming, chunk]);
    let end;
    while ((end = incoming.indexOf(0)) >= 0) {
      const message = JSON.parse(incoming.subarray(0, end).toString());
      incoming = incoming.subarray(end + 1);
      if (message.id && replies.has(message.id)) {
        replies.get(message.id)(message);
        replies.delete(message.id);
      } else {
        for (const l of listeners) l(message);
      }
    }
  });
  function send(method, params = {}, sessionId) {
    const id = nextId++;
    browser.child.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    return answer(state, method, id, replies, (m) => (m.error ? new Error(method + ': ' + m.error.message) : null));
  }
  return { send, listeners };
}

// A page of its own, attached: the session its commands go to.
async function attachPage(send) {
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  for (const domain of ['Page', 'Runtime', 'Performance']) await send(domain + '.enable', {}, sessionId);
  return sessionId;
}

// What the page's events say: its console and exceptions to `log`; a question before it is
// left (beforeunload) answered "leave", and counted. Gives the count so far.
function listenToPage(listeners, page, sessionId, log) {
  let leaveQuestions = 0;
  listeners.push((m) => {
    if (m.sessionId !== sessionId) return;
    if (m.method === 'Page.javascriptDialogOpening' && m.params.type === 'beforeunload') {
      leaveQuestions++;
      page('Page.handleJavaScriptDialog', { accept: true }).catch(() => {});
    }
    if (m.method === 'Runtime.consoleAPICalled') log(m.params.args.map((a) => a.value).join(' '));
    if (m.method === 'Runtime.exceptionThrown') log('exception: ' + JSON.stringify(m.params.exceptionDetails.exception?.description));
  });
  return () => leaveQuestions;
}

const kKeys = {
  Enter: { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' },
  ' ': { key: ' ', code: 'Space', windowsVirtualKeyCode: 32, text: ' ' },
  ArrowDown: { key: 'ArrowDown', code: 'ArrowDown', windowsVirtualKeyCode: 40 },
};

// A key pressed and released on the page, with Alt or not.
async function pressKey(page, name, alt) {
  const k = kKeys[name] || {
    key: name, code: 'Key' + name.toUpperCase(), windowsVirtualKeyCode: name.toUpperCase().charCodeAt(0), text: name,
  };
  const modifiers = alt ? 1 : 0;
  const text = alt ? undefined : k.text;
  await page('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', ...k, text, modifiers });
  await page('Input.dispatchKeyEvent', {
    type: 'keyUp', key: k.key, code: k.code, windowsVirtualKeyCode: k.windowsVirtualKeyCode, modifiers,
  });
}

export async function openChromium(log, size) {
  const profile = mkdtempSync(join(tmpdir(), 'slots-chromium-'));
  const browser = startProgram('chromium', [
    '--headless=new', '--no-sandbox', '--disable-gpu', '--remote-debugging-pipe',
    '--autoplay-policy=no-user-gesture-required', '--no-first-run', '--mute-audio',
    `--window-size=${size}`, `--user-data-dir=${profile}`, 'about:blank',
  ], ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], () => null, profile);
  browser.done.catch(() => {});
  const state = answers('chromium');
  const { send, listeners } = devToolsPipe(browser, state);
  let sessionId;
  try {
    sessionId = await attachPage(send);
  } catch (error) {
    // A browser that cannot be set up is stopped, not left behind.
    await browser.stop();
    throw error;
  }
  const page = (method, params) => send(method, params, sessionId);
  const leaveQuestions = listenToPage(listeners, page, sessionId, log);

  return {
    name: 'chromium',
    navigate: (url) => page('Page.navigate', { url }),
    async evaluate(expression) {
      const r = await page('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
      if (r.exceptionDetails) throw new Error(expression + ': ' + JSON.stringify(r.exceptionDetails));
      return r.result.value;
    },
    press: (name, { alt = false } = {}) => pressKey(page, name, alt),
    async click(x, y) {
      for (const type of ['mousePressed', 'mouseReleased']) {
        await page('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
      }
    },
    async screenshot() {
      const { data } = await page('Page.captureScreenshot', { format: 'png' });
      return Buffer.from(data, 'base64');
    },
    async metrics() {
      return Object.fromEntries((await page('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    },
    // The page's viewport at [width, height] CSS pixels, whatever the window's size; null:
    // the window's again.
    setViewport: (size) => (size ? page('Emulation.setDeviceMetricsOverride',
      { width: size[0], height: size[1], deviceScaleFactor: 1, mobile: false }) : page('Emulation.clearDeviceMetricsOverride')),
    // DevTools protocol commands on the page, for measuring.
    protocol: (method, params) => page(method, params),
    close: () => browser.stop(),
    slowest: () => state.slowest,
    said: browser.said,
    cpuSeconds: browser.cpuSeconds,
    pid: browser.child.pid,
    devtools: page, // devtools(method, params): any DevTools command on the page
    leaveQuestions, // how often a page asked before it was left
  };
}

// Firefox driven through WebDriver BiDi, over a WebSocket (Debian's node-ws), its sound
// through a PulseAudio server of its own (browsers.mjs's interface).

import { mkdtempSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { startProgram, startSoundServer } from './browser_processes.mjs';
import { answer, answers, webDriverInput } from './browser_protocol.mjs';

// Sound may start without a gesture, as in chromium's test; full screen needs no animation;
// nothing is fetched from the network besides the test's own server.
const kPreferences = [
  'user_pref("media.autoplay.default", 0);',
  'user_pref("media.autoplay.block-webaudio", false);',
  'user_pref("full-screen-api.transition-duration.enter", "0 0");',
  'user_pref("full-screen-api.transition-duration.leave", "0 0");',
  'user_pref("full-screen-api.warning.timeout", 0);',
  'user_pref("browser.shell.checkDefaultBrowser", false);',
  'user_pref("app.update.disabledForTesting", true);',
  'user_pref("datareporting.policy.dataSubmissionEnabled", false);',
  'user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);',
  'user_pref("remote.active-protocols", 1);',
  'user_pref("media.cubeb.backend", "pulse");',
];

// WebDriver BiDi over the open `socket`: send(method, params) resolves to a command's result;
// the page's log entries go to `log`.
function bidi(socket, state, log) {
  let nextId = 1;
  const replies = new Map();
  socket.on('message', (data) => {
    const message = JSON.parse(data.toString());
    if (message.id && replies.has(message.id)) {
      replies.get(message.id)(message);
      replies.delete(message.id);
    } else if (message.method === 'log.entryAdded') {
      log(message.params.text);
    }
  });
  return function send(method, params = {}) {
    const id = nextId++;
    socket.send(JSON.stringify({ id, method, params }));
    return answer(state, method, id, replies, (m) => (m.type === 'error' ? new Error(method + ': ' + m.error + ' ' + m.message) : null));
  };
}

// A session on the browser's window of `size`, listening to its log: its browsing context.
async function openSession(send, size) {
  await send('session.new', { capabilities: {} });
  await send('session.subscribe', { events: ['log.entryAdded'] });
  const { contexts } = await send('browsingContext.getTree', {});
  await send('browsingContext.setViewport', { context: contexts[0].context, viewport: { width: size[0], height: size[1] } });
  return contexts[0].context;
}

export async function openFirefox(log, size) {
  const WebSocket = createRequire(import.meta.url)('ws');
  const profile = mkdtempSync(join(tmpdir(), 'slots-firefox-'));
  writeFileSync(join(profile, 'user.js'), kPreferences.join('\n'));
  const sound = await startSoundServer(profile);
  const browser = startProgram('firefox-esr', [
    '--headless', '--no-remote', '--remote-debugging-port=0', '--profile', profile,
    `--width=${size[0]}`, `--height=${size[1]}`, 'about:blank',
  ], ['ignore', 'ignore', 'pipe'], (said) => said.match(/WebDriver BiDi listening on (ws:\/\/[\d.:]+)/)?.[1], profile,
  { ...process.env, HOME: profile, PULSE_SERVER: 'unix:' + sound.socket });
  let address;
  try {
    address = await browser.done;
  } catch (error) {
    await sound.stop();
    throw error;
  }
  const socket = new WebSocket(address + '/session');
  // A browser that cannot be set up is stopped with its sound server, not left behind.
  const abandon = async (error) => {
    socket.terminate();
    await browser.stop();
    await sound.stop();
    throw error;
  };
  await new Promise((resolve, reject) => {
    socket.once('open', resolve);
    socket.once('error', reject);
  }).catch(abandon);
  const state = answers('firefox');
  const send = bidi(socket, state, log);
  const context = await openSession(send, size).catch(abandon);

  return {
    ...webDriverInput((actions) => send('input.performActions', { context, actions })),
    name: 'firefox',
    navigate: (url) => send('browsingContext.navigate', { context, url, wait: 'interactive' }),
    async evaluate(expression) {
      // The value comes back as JSON text, so that it reads as plainly as chromium's.
      const r = await send('script.evaluate', {
        expression: `(async () => JSON.stringify(await (${expression})))()`,
        target: { context }, awaitPromise: true,
      });
      if (r.type === 'exception') throw new Error(expression + ': ' + r.exceptionDetails.text);
      return r.result.type === 'string' ? JSON.parse(r.result.value) : undefined;
    },
    async screenshot() {
      const { data } = await send('browsingContext.captureScreenshot', { context });
      return Buffer.from(data, 'base64');
    },
    metrics: async () => null,
    async close() {
      try {
        await Promise.race([send('session.end', {}), new Promise((r) => setTimeout(r, 2000))]);
      } catch {
        // the browser is stopped below in any case
      }
      socket.terminate();
      await browser.stop();
      await sound.stop();
    },
    slowest: () => state.slowest,
    said: browser.said,
    cpuSeconds: browser.cpuSeconds,
  };
}

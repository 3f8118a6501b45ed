// The browsers the page is tested in, headless, each driven through its own remote protocol
// behind one interface:
//   chromium: its DevTools protocol, over a pipe;
//   firefox:  WebDriver BiDi, over a WebSocket (Debian's node-ws), its sound through a
//             PulseAudio server of its own;
//   webkit:   WebKitGTK's MiniBrowser through classic WebDriver over HTTP (WebKitWebDriver),
//             in an X server of its own (Xvfb), its sound through a PulseAudio server.
// openBrowser(name, { log, window }) resolves to
//   { name, navigate(url), evaluate(expression) -> value (awaited, by value),
//     press(key, { alt }) with key 'Enter', ' ', 'ArrowDown' or a character,
//     click(x, y) in CSS pixels, screenshot() -> PNG Buffer,
//     metrics() -> { TaskDuration, Timestamp } in seconds (chromium only, else null),
//     setViewport([w, h]) and protocol(method, params) (chromium only),
//     cpuSeconds() -> CPU used so far by the browser and all its processes,
//     slowest() -> { ms, method }: the command that took longest to answer,
//     close(), and on chromium devtools(method, params) and leaveQuestions(): how often a
//     page asked before it was left (each question is answered: leave) }
// `log(line)` gets what the page writes on its console and its uncaught exceptions;
// `window` is the window's [width, height] in CSS pixels; `answerMs` (webkit only) how long
// a command may go unanswered.

import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { createServer } from 'node:net';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const kWindow = [1024, 800];

export async function openBrowser(name, { log = () => {}, window = kWindow, answerMs = kAnswerMs } = {}) {
  if (name === 'chromium') return openChromium(log, window);
  if (name === 'firefox') return openFirefox(log, window);
  if (name === 'webkit') return openWebKit(log, window, answerMs);
  throw new Error('no browser ' + name);
}

// A browser that stops answering fails the step it was in, after this long. On a machine
// whose cores are kept busy, firefox was seen to take 55 to 150 s to answer session.new
// after it started listening, and tens of seconds for a navigation: slow, not stuck, so
// the bounds leave room for that. A browser past them fails every later command at once.
const kAnswerMs = 120_000;
const kStartAnswerMs = 300_000;

// What a browser's commands took: the slowest answer, and the command it stopped answering.
function answers(browser) {
  return { browser, slowest: { ms: 0, method: '' }, stalled: null };
}

// The answer to command `id`: its result, or the error `problem(message)` gives.
function answer(state, method, id, replies, problem) {
  const bound = method === 'session.new' || method === 'Target.createTarget' ? kStartAnswerMs : kAnswerMs;
  const sent = performance.now();
  return new Promise((resolve, reject) => {
    if (state.stalled) {
      replies.delete(id);
      reject(new Error(`${state.browser} stopped answering at ${state.stalled}`));
      return;
    }
    const timer = setTimeout(() => {
      replies.delete(id);
      state.stalled = method;
      reject(new Error(`${state.browser} did not answer ${method} in ${bound / 1000} s`));
    }, bound);
    replies.set(id, (m) => {
      clearTimeout(timer);
      const ms = performance.now() - sent;
      if (ms > state.slowest.ms) state.slowest = { ms, method };
      const error = problem(m);
      if (error) reject(error);
      else resolve(m.result);
    });
  });
}

// CPU seconds used so far by process `pid` and every process under it (Linux's /proc).
export function treeCpuSeconds(pid) {
  return Object.values(treeCpuByKind(pid)).reduce((sum, t) => sum + t, 0);
}

// CPU seconds used so far by each thread of process `pid` and every process under it, by
// the kind of its process and the thread's name ("renderer Compositor"), threads of one
// name added together.
export function treeCpuByThread(pid) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // the process ended meanwhile
    }
  }
  const threads = {};
  for (const p of parents.keys()) {
    let q = p;
    while (q > 1 && q !== pid) q = parents.get(q) ?? 0;
    if (q !== pid) continue;
    try {
      const line = readFileSync(`/proc/${p}/cmdline`, 'utf8');
      const kind = line.match(/--type=([\w-]+)/)?.[1] || line.split(/[\0 ]/)[0].split('/').pop();
      for (const tid of readdirSync(`/proc/${p}/task`)) {
        const stat = readFileSync(`/proc/${p}/task/${tid}/stat`, 'utf8');
        const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')).replace(/\d+$/, '');
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        const key = `${kind} ${name}`;
        threads[key] = (threads[key] || 0) + (Number(fields[11]) + Number(fields[12])) / 100;
      }
    } catch {
      // the process ended meanwhile
    }
  }
  return threads;
}

// The same by kind of process: chromium's `--type=` (renderer, gpu-process, utility...), or
// the command's name.
export function treeCpuByKind(pid) {
  const parents = new Map();
  const used = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      used.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch {
      // the process ended meanwhile
    }
  }
  const kinds = {};
  for (const [p, t] of used) {
    for (let q = p; q > 1; q = parents.get(q) ?? 0) {
      if (q === pid) {
        let kind = '?';
        try {
          // chromium's helpers write their arguments over their first, joined by spaces
          const line = readFileSync(`/proc/${p}/cmdline`, 'utf8');
          kind = line.match(/--type=([\w-]+)/)?.[1] || line.split(/[\0 ]/)[0].split('/').pop();
          if (kind === 'utility') kind += ' ' + (line.match(/--utility-sub-type=[\w-]*\.(\w+)/)?.[1] || '');
        } catch {
          // the process ended meanwhile
        }
        // clock ticks of 1/100 s, as Linux reports them on this kind of machine
        kinds[kind] = (kinds[kind] || 0) + t / 100;
        break;
      }
    }
  }
  return kinds;
}

// Runs `command`; resolves once `ready(stderr so far)` gives a value, which it resolves to.
function start(command, args, stdio, ready, profile, env = process.env) {
  const child = spawn(command, args, { stdio, env });
  let said = '';
  const done = new Promise((resolve, reject) => {
    child.on('error', (e) => reject(new Error(command + ': ' + e.message)));
    child.on('exit', (code) => reject(new Error(`${command} ended (${code}): ${said.slice(-500)}`)));
    child.stderr.on('data', (d) => {
      said += d;
      const value = ready(said);
      if (value) resolve(value);
    });
  });
  const stop = async () => {
    if (child.exitCode === null) {
      child.kill();
      await new Promise((resolve) => (child.exitCode !== null ? resolve() : child.on('exit', resolve)));
    }
    try {
      rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    } catch {
      // the browser's helpers may still be writing there; the folder is a temporary one
    }
  };
  return { child, done, stop, said: () => said, cpuSeconds: () => treeCpuSeconds(child.pid) };
}

// --- chromium: the DevTools protocol ---------------------------------------------------
async function openChromium(log, size) {
  const profile = mkdtempSync(join(tmpdir(), 'slots-chromium-'));
  const browser = start('chromium', [
    '--headless=new', '--no-sandbox', '--disable-gpu', '--remote-debugging-pipe',
    '--autoplay-policy=no-user-gesture-required', '--no-first-run', '--mute-audio',
    `--window-size=${size}`, `--user-data-dir=${profile}`, 'about:blank',
  ], ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], () => null, profile);
  browser.done.catch(() => {});

  const state = answers('chromium');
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

  let sessionId;
  const page = (method, params) => send(method, params, sessionId);
  try {
    const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
    ({ sessionId } = await send('Target.attachToTarget', { targetId, flatten: true }));
    await page('Page.enable');
    await page('Runtime.enable');
    await page('Performance.enable');
  } catch (error) {
    // A browser that cannot be set up is stopped, not left behind.
    await browser.stop();
    throw error;
  }
  // A page that asks before it is left (beforeunload) is left: the question is counted.
  let leaveQuestions = 0;
  listeners.push((m) => {
    if (m.method === 'Page.javascriptDialogOpening' && m.sessionId === sessionId && m.params.type === 'beforeunload') {
      leaveQuestions++;
      page('Page.handleJavaScriptDialog', { accept: true }).catch(() => {});
    }
    if (m.method === 'Runtime.consoleAPICalled' && m.sessionId === sessionId) {
      log(m.params.args.map((a) => a.value).join(' '));
    }
    if (m.method === 'Runtime.exceptionThrown' && m.sessionId === sessionId) {
      log('exception: ' + JSON.stringify(m.params.exceptionDetails.exception?.description));
    }
  });

  const keys = {
    Enter: { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' },
    ' ': { key: ' ', code: 'Space', windowsVirtualKeyCode: 32, text: ' ' },
    ArrowDown: { key: 'ArrowDown', code: 'ArrowDown', windowsVirtualKeyCode: 40 },
  };
  return {
    name: 'chromium',
    navigate: (url) => page('Page.navigate', { url }),
    async evaluate(expression) {
      const r = await page('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
      if (r.exceptionDetails) throw new Error(expression + ': ' + JSON.stringify(r.exceptionDetails));
      return r.result.value;
    },
    async press(name, { alt = false } = {}) {
      const k = keys[name] || {
        key: name, code: 'Key' + name.toUpperCase(), windowsVirtualKeyCode: name.toUpperCase().charCodeAt(0), text: name,
      };
      const modifiers = alt ? 1 : 0;
      const text = alt ? undefined : k.text;
      await page('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', ...k, text, modifiers });
      await page('Input.dispatchKeyEvent', {
        type: 'keyUp', key: k.key, code: k.code, windowsVirtualKeyCode: k.windowsVirtualKeyCode, modifiers,
      });
    },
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
    leaveQuestions: () => leaveQuestions, // how often a page asked before it was left
  };
}

// A helper program that serves the browser on a socket in a folder of the test's own: it is
// ready once the socket is there; it and anything it started end with stop().
async function startSocketServer(command, args, socket, env) {
  const server = spawn(command, args, { stdio: ['ignore', 'ignore', 'pipe'], env });
  let said = '';
  server.stderr.on('data', (d) => { said += d; });
  const failed = new Promise((resolve) => {
    server.on('error', (e) => resolve(`${command}: ${e.message}`));
    server.on('exit', (code) => resolve(`${command} ended (${code}): ${said.slice(-300)}`));
  });
  const deadline = Date.now() + 10_000;
  for (;;) {
    const problem = await Promise.race([failed, new Promise((r) => setTimeout(() => r(null), 50))]);
    if (problem) throw new Error(problem);
    if (existsSync(socket)) break;
    if (Date.now() > deadline) {
      server.kill();
      throw new Error(`${command} did not start in 10 s: ${said.slice(-300)}`);
    }
  }
  return {
    socket,
    pid: server.pid,
    async stop() {
      const under = descendants(server.pid);
      if (server.exitCode === null) {
        server.kill();
        await failed;
      }
      for (const pid of under) {
        try {
          process.kill(pid, 'SIGKILL');
        } catch {
          // ended already
        }
      }
    },
  };
}

// Firefox plays sound only through a sound server, and a test machine has no sound card:
// each firefox gets a PulseAudio server of its own, with a null sink that takes the
// samples at the real rate, listening on a socket in `folder`.
function startSoundServer(folder) {
  const socket = join(folder, 'pulse-socket');
  return startSocketServer('pulseaudio', [
    '-n', '--daemonize=no', '--exit-idle-time=-1', '--disallow-exit', '--use-pid-file=no',
    '--log-target=stderr', '--load=module-null-sink sink_name=speaker',
    `--load=module-native-protocol-unix auth-anonymous=1 socket=${socket}`,
  ], socket, { ...process.env, HOME: folder, XDG_RUNTIME_DIR: folder });
}

// WebKit's processes look for the session's message bus again and again while there is
// none, and that lookup can end a web process (GLib's check of the process's privileges
// takes the errno that a signal handler of the JavaScript engine leaves behind: "getauxval
// () failed: Interrupted system call"). Each webkit gets a bus of its own, found once.
function startSessionBus(folder) {
  const socket = join(folder, 'session-bus');
  return startSocketServer('dbus-daemon', ['--session', '--nofork', '--nopidfile', '--nosyslog',
    `--address=unix:path=${socket}`], socket, { ...process.env, HOME: folder, XDG_RUNTIME_DIR: folder });
}

// Keys and clicks as WebDriver's actions, which its classic (webkit) and BiDi (firefox)
// forms share; `perform(actions)` sends them.
function webDriverInput(perform) {
  const keys = { Enter: '\uE007', ArrowDown: '\uE015' };
  const alt = '\uE00A';
  return {
    async press(name, { alt: withAlt = false } = {}) {
      const value = keys[name] || name;
      const down = [{ type: 'keyDown', value }, { type: 'keyUp', value }];
      const actions = withAlt ? [{ type: 'keyDown', value: alt }, ...down, { type: 'keyUp', value: alt }] : down;
      await perform([{ type: 'key', id: 'keyboard', actions }]);
    },
    async click(x, y) {
      await perform([{
        type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
        actions: [{ type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y) },
          { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }],
      }]);
    },
  };
}

// --- firefox: WebDriver BiDi ------------------------------------------------------------
async function openFirefox(log, size) {
  const WebSocket = createRequire(import.meta.url)('ws');
  const profile = mkdtempSync(join(tmpdir(), 'slots-firefox-'));
  // Sound may start without a gesture, as in chromium's test; full screen needs no
  // animation; nothing is fetched from the network besides the test's own server.
  writeFileSync(join(profile, 'user.js'), [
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
  ].join('\n'));
  const sound = await startSoundServer(profile);
  const browser = start('firefox-esr', [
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
  function send(method, params = {}) {
    const id = nextId++;
    socket.send(JSON.stringify({ id, method, params }));
    return answer(state, method, id, replies, (m) => (m.type === 'error' ? new Error(method + ': ' + m.error + ' ' + m.message) : null));
  }
  const context = await (async () => {
    await send('session.new', { capabilities: {} });
    await send('session.subscribe', { events: ['log.entryAdded'] });
    const { contexts } = await send('browsingContext.getTree', {});
    await send('browsingContext.setViewport', { context: contexts[0].context, viewport: { width: size[0], height: size[1] } });
    return contexts[0].context;
  })().catch(abandon);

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

// --- webkit: classic WebDriver over HTTP -------------------------------------------------
// The processes under `pid` (Linux's /proc).
export function descendants(pid) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      children.set(parent, [...(children.get(parent) || []), Number(entry)]);
    } catch {
      // the process ended meanwhile
    }
  }
  const found = [];
  for (let i = -1, p = pid; i < found.length; p = found[++i]) found.push(...(children.get(p) || []));
  return found;
}

// Stops `child` and waits for its end, for at most `ms`; then kills it outright.
async function stopProcess(child, ms = 5000) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const ended = new Promise((resolve) => child.once('exit', resolve));
  child.kill();
  const timer = setTimeout(() => child.kill('SIGKILL'), ms);
  await ended;
  clearTimeout(timer);
}

// An X server of its own, since WebKitGTK draws in a window; resolves once it takes
// clients, to { display, stop() }.
async function startXServer(size) {
  const server = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0',
    `${Math.max(1280, size[0])}x${Math.max(1024, size[1] + 100)}x24`], { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let said = '';
  server.stderr.on('data', (d) => { said += d; });
  let number = '';
  const display = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('Xvfb gave no display in 10 s: ' + said.slice(-300))), 10_000);
    server.on('error', (e) => reject(new Error('Xvfb: ' + e.message)));
    server.on('exit', (code) => reject(new Error(`Xvfb ended (${code}): ${said.slice(-300)}`)));
    server.stdio[3].on('data', (d) => {
      number += d;
      if (number.includes('\n')) {
        clearTimeout(timer);
        resolve(':' + number.trim());
      }
    });
  }).catch(async (error) => {
    await stopProcess(server);
    throw error;
  });
  return { display, pid: server.pid, stop: () => stopProcess(server) };
}

// A port on 127.0.0.1 that nothing listens on just now.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// WebKitWebDriver on a free port, once it answers; it starts the browser at session.new.
async function startWebDriver(env, profile) {
  for (let attempt = 1; ; attempt++) {
    const port = await freePort();
    const driver = start('WebKitWebDriver', [`--port=${port}`, '--host=local'], ['ignore', 'ignore', 'pipe'], () => null,
      profile, env);
    driver.done.catch(() => {});
    const ended = new Promise((resolve) => driver.child.once('exit', resolve));
    const deadline = Date.now() + 20_000;
    for (;;) {
      const up = await Promise.race([ended.then(() => 'ended'),
        fetch(`http://127.0.0.1:${port}/status`, { signal: AbortSignal.timeout(2000) }).then(() => 'up', () => null)]);
      if (up === 'up') return { driver, port };
      if (up === 'ended') {
        // Another program may have taken the port meanwhile: a new one, a few times.
        if (attempt < 3) break;
        throw new Error('WebKitWebDriver ended: ' + driver.said().slice(-300));
      }
      if (Date.now() > deadline) {
        await driver.stop();
        throw new Error('WebKitWebDriver did not answer in 20 s: ' + driver.said().slice(-300));
      }
      await new Promise((r) => setTimeout(r, 50));
    }
  }
}

// The page's console and uncaught exceptions, kept in the page for the next evaluate to take:
// classic WebDriver has no events.
const kKeepLog = `if (!window.testConsole) {
  window.testConsole = [];
  for (const level of ['log', 'info', 'warn', 'error']) {
    const write = console[level];
    console[level] = (...args) => { window.testConsole.push(args.join(' ')); write.apply(console, args); };
  }
  addEventListener('error', (e) => window.testConsole.push('exception: ' + e.message));
  addEventListener('unhandledrejection', (e) => window.testConsole.push('exception: ' + e.reason));
}`;

async function openWebKit(log, size, answerMs) {
  const profile = mkdtempSync(join(tmpdir(), 'slots-webkit-'));
  const started = [];
  // A test that ends without closing the browser (its whole run's bound, an error nobody
  // caught) leaves none of these processes behind.
  const onExit = () => {
    const pids = started.flatMap((s) => (s.pid ? [s.pid, ...descendants(s.pid)] : []));
    for (const pid of pids) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {
        // ended already
      }
    }
  };
  process.on('exit', onExit);
  const abandon = async (error) => {
    process.off('exit', onExit);
    for (const s of started.reverse()) await s.stop();
    rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    throw error;
  };
  let x, sound, bus, driver, port;
  try {
    x = await startXServer(size);
    started.push(x);
    sound = await startSoundServer(profile);
    started.push(sound);
    bus = await startSessionBus(profile);
    started.push(bus);
    ({ driver, port } = await startWebDriver({
      ...process.env, DISPLAY: x.display, HOME: profile, XDG_RUNTIME_DIR: profile,
      DBUS_SESSION_BUS_ADDRESS: 'unix:path=' + bus.socket,
      XDG_CACHE_HOME: join(profile, 'cache'), XDG_DATA_HOME: join(profile, 'data'), XDG_CONFIG_HOME: join(profile, 'config'),
      PULSE_SERVER: 'unix:' + sound.socket,
    }, profile));
  } catch (error) {
    return abandon(error);
  }
  // The driver's browser and the web processes under it end with the session; any left
  // (a browser that stopped answering) are killed with the driver.
  const stopDriver = async () => {
    const under = descendants(driver.child.pid);
    await stopProcess(driver.child);
    for (const pid of under) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {
        // ended already
      }
    }
  };
  started.push({ pid: driver.child.pid, stop: stopDriver });

  const state = answers('webkit');
  let session = '';
  async function send(method, path, body) {
    const what = `${method} ${path || 'session'}`;
    if (state.stalled) throw new Error(`webkit stopped answering at ${state.stalled}`);
    const bound = path === null ? kStartAnswerMs : answerMs;
    const url = `http://127.0.0.1:${port}/session` + (path === null ? '' : `/${session}${path}`);
    const sent = performance.now();
    let reply;
    try {
      const response = await fetch(url, {
        method, headers: { 'Content-Type': 'application/json; charset=utf-8' },
        body: body === undefined ? undefined : JSON.stringify(body), signal: AbortSignal.timeout(bound),
      });
      reply = await response.json();
    } catch (error) {
      if (error.name === 'TimeoutError') {
        state.stalled = what;
        throw new Error(`webkit did not answer ${what} in ${bound / 1000} s`);
      }
      throw new Error(`webkit: ${what}: ${error.message}; ${driver.said().slice(-300)}`);
    }
    const ms = performance.now() - sent;
    if (ms > state.slowest.ms) state.slowest = { ms, method: what };
    if (reply.value && reply.value.error) throw new Error(`${what}: ${reply.value.error}: ${reply.value.message}`);
    return reply.value;
  }

  // Scripts and loads give up a little before a command's bound, so that the driver says why.
  const kScriptMs = answerMs - Math.min(10_000, answerMs / 4);
  try {
    ({ sessionId: session } = await send('POST', null, {
      capabilities: {
        alwaysMatch: {
          pageLoadStrategy: 'normal',
          timeouts: { script: kScriptMs, pageLoad: kScriptMs, implicit: 0 },
          'webkitgtk:browserOptions': { args: ['--automation'] },
        },
      },
    }));
    // The window's size, then what the browser's own bars take from it.
    await send('POST', '/window/rect', { x: 0, y: 0, width: size[0], height: size[1] });
    const inner = await send('POST', '/execute/sync', { script: 'return [innerWidth, innerHeight]', args: [] });
    if (inner[0] !== size[0] || inner[1] !== size[1]) {
      await send('POST', '/window/rect', { width: 2 * size[0] - inner[0], height: 2 * size[1] - inner[1] });
    }
  } catch (error) {
    return abandon(error);
  }

  return {
    ...webDriverInput((actions) => send('POST', '/actions', { actions })),
    name: 'webkit',
    navigate: (url) => send('POST', '/url', { url }),
    async evaluate(expression) {
      // The value comes back as JSON text, so that it reads as plainly as chromium's.
      const r = await send('POST', '/execute/async', {
        script: `const done = arguments[arguments.length - 1];
          ${kKeepLog}
          const said = () => window.testConsole.splice(0);
          (async () => JSON.stringify(await (${expression})))()
            .then((value) => done({ value, said: said() }), (e) => done({ error: String(e), said: said() }));`,
        args: [],
      });
      for (const line of r.said) log(line);
      if (r.error !== undefined) throw new Error(expression + ': ' + r.error);
      return r.value === undefined || r.value === null ? undefined : JSON.parse(r.value);
    },
    async screenshot() {
      return Buffer.from(await send('GET', '/screenshot'), 'base64');
    },
    metrics: async () => null,
    async close() {
      try {
        await Promise.race([send('DELETE', ''), new Promise((r) => setTimeout(r, 5000))]);
      } catch {
        // the browser is stopped below in any case
      }
      await abandon(null).catch(() => {});
    },
    slowest: () => state.slowest,
    said: driver.said,
    cpuSeconds: driver.cpuSeconds,
  };
}

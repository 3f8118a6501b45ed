// WebKitGTK's MiniBrowser driven through classic WebDriver over HTTP (WebKitWebDriver), in an
// X server of its own (Xvfb), its sound through a PulseAudio server (browsers.mjs's
// interface).

import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { descendants, freePort, startProgram, startSessionBus, startSoundServer, startXServer, stopProcess } from './browser_processes.mjs';
import { answers, kStartAnswerMs, webDriverInput } from './browser_protocol.mjs';

// WebKitWebDriver on a free port, once it answers; it starts the browser at session.new.
async function startWebDriver(env, profile) {
  for (let attempt = 1; ; attempt++) {
    const port = await freePort();
    const driver = startProgram('WebKitWebDriver', [`--port=${port}`, '--host=local'], ['ignore', 'ignore', 'pipe'], () => null,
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

// Kills each of `pids` outright, those ended already aside.
function killAll(pids) {
  for (const pid of pids) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // ended already
    }
  }
}

// The X server, sound server and message bus the browser needs, and the driver that starts
// it, each pushed to `started` as it starts (with its pid and stop()). Gives the driver and
// its port.
async function startDriverAndHelpers(profile, size, started) {
  const x = await startXServer(size);
  started.push(x);
  const sound = await startSoundServer(profile);
  started.push(sound);
  const bus = await startSessionBus(profile);
  started.push(bus);
  const { driver, port } = await startWebDriver({
    ...process.env, DISPLAY: x.display, HOME: profile, XDG_RUNTIME_DIR: profile,
    DBUS_SESSION_BUS_ADDRESS: 'unix:path=' + bus.socket,
    XDG_CACHE_HOME: join(profile, 'cache'), XDG_DATA_HOME: join(profile, 'data'), XDG_CONFIG_HOME: join(profile, 'config'),
    PULSE_SERVER: 'unix:' + sound.socket,
  }, profile);
  // The driver's browser and the web processes under it end with the session; any left (a
  // browser that stopped answering) are killed with the driver.
  const stopDriver = async () => {
    const under = descendants(driver.child.pid);
    await stopProcess(driver.child);
    killAll(under);
  };
  started.push({ pid: driver.child.pid, stop: stopDriver });
  return { driver, port };
}

// Classic WebDriver over HTTP on `port`: send(method, path, body) resolves to a command's
// value; a `path` of null opens the session, whose id then goes in `connection.session`.
function classicWebDriver(state, port, driver, answerMs) {
  const connection = { session: '' };
  connection.send = async (method, path, body) => {
    const what = `${method} ${path || 'session'}`;
    if (state.stalled) throw new Error(`webkit stopped answering at ${state.stalled}`);
    const bound = path === null ? kStartAnswerMs : answerMs;
    const url = `http://127.0.0.1:${port}/session` + (path === null ? '' : `/${connection.session}${path}`);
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
  };
  return connection;
}

// The session, its browser's page `size` CSS pixels whatever its bars take. Scripts and
// loads give up a little before a command's bound, so that the driver says why.
async function openSession(connection, size, answerMs) {
  const { send } = connection;
  const kScriptMs = answerMs - Math.min(10_000, answerMs / 4);
  ({ sessionId: connection.session } = await send('POST', null, {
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
}

// `expression` evaluated and awaited in the page, its value as JSON text (so that it reads as
// plainly as chromium's), with what the page logged meanwhile.
const evaluating = (expression) => `const done = arguments[arguments.length - 1];
  ${kKeepLog}
  const said = () => window.testConsole.splice(0);
  (async () => JSON.stringify(await (${expression})))()
    .then((value) => done({ value, said: said() }), (e) => done({ error: String(e), said: said() }));`;

export async function openWebKit(log, size, answerMs) {
  const profile = mkdtempSync(join(tmpdir(), 'slots-webkit-'));
  const started = [];
  // A test that ends without closing the browser (its whole run's bound, an error nobody
  // caught) leaves none of these processes behind.
  const onExit = () => killAll(started.flatMap((s) => (s.pid ? [s.pid, ...descendants(s.pid)] : [])));
  process.on('exit', onExit);
  const abandon = async (error) => {
    process.off('exit', onExit);
    for (const s of started.reverse()) await s.stop();
    rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    throw error;
  };
  let driver, connection;
  const state = answers('webkit');
  try {
    let port;
    ({ driver, port } = await startDriverAndHelpers(profile, size, started));
    connection = classicWebDriver(state, port, driver, answerMs);
    await openSession(connection, size, answerMs);
  } catch (error) {
    return abandon(error);
  }
  const { send } = connection;

  return {
    ...webDriverInput((actions) => send('POST', '/actions', { actions })),
    name: 'webkit',
    navigate: (url) => send('POST', '/url', { url }),
    async evaluate(expression) {
      const r = await send('POST', '/execute/async', { script: evaluating(expression), args: [] });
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

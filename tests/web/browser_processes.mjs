// The processes under the browsers the page is tested in (browsers.mjs): each program
// started and stopped whole, the helpers a browser needs (a sound server, a message bus, an X
// server), and the CPU they used, read from Linux's /proc.

import { spawn } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';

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
export function startProgram(command, args, stdio, ready, profile, env = process.env) {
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
export function startSoundServer(folder) {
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
export function startSessionBus(folder) {
  const socket = join(folder, 'session-bus');
  return startSocketServer('dbus-daemon', ['--session', '--nofork', '--nopidfile', '--nosyslog',
    `--address=unix:path=${socket}`], socket, { ...process.env, HOME: folder, XDG_RUNTIME_DIR: folder });
}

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
export async function stopProcess(child, ms = 5000) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const ended = new Promise((resolve) => child.once('exit', resolve));
  child.kill();
  const timer = setTimeout(() => child.kill('SIGKILL'), ms);
  await ended;
  clearTimeout(timer);
}

// An X server of its own, since WebKitGTK draws in a window; resolves once it takes
// clients, to { display, stop() }.
export async function startXServer(size) {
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
export function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

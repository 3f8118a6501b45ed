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
// The drivers: chromium.mjs, firefox.mjs, webkit.mjs; what they share: browser_protocol.mjs
// (the bounds on an answer, WebDriver's input) and browser_processes.mjs (the programs and
// helpers they start, and the CPU those use).

import { kAnswerMs } from './browser_protocol.mjs';
import { openChromium } from './chromium.mjs';
import { openFirefox } from './firefox.mjs';
import { openWebKit } from './webkit.mjs';

export { descendants, treeCpuByKind, treeCpuByThread, treeCpuSeconds } from './browser_processes.mjs';

const kWindow = [1024, 800];

export async function openBrowser(name, { log = () => {}, window = kWindow, answerMs = kAnswerMs } = {}) {
  if (name === 'chromium') return openChromium(log, window);
  if (name === 'firefox') return openFirefox(log, window);
  if (name === 'webkit') return openWebKit(log, window, answerMs);
  throw new Error('no browser ' + name);
}

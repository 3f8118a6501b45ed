// The game's sound: the audio context around the speaker (speaker.js), which runs
// speaker.wasm, the tone queue and the synthesiser, in an audio worklet on the audio
// thread, so that a tone begins within one render quantum of the game playing it;
// browsers without audio worklets (or the page opened with ?speaker=script) run it in a
// script processor on the page's thread. Browsers start sound only on a gesture: the game
// starts with it and draws at once, while its first tone waits until the sound runs or has
// failed (ready()); a game started where no gesture came yet (from a gamepad) plays
// unheard until the player's first key or tap starts the sound. A speaker quiet for a
// while stops the audio; the next tone starts it again. A hidden page suspends the audio
// until it is shown again.

import { tell } from './events.js';
import { level, onMuted } from './mute.js';

// How long the audio may take to start before the game plays without sound. A sound server
// may take a second to open its stream.
const kSoundStartMs = 3000;
// Browsers start sound only after a key, click or touch on the page (a gamepad's button is
// none of them): a game started from a pad does not wait long for sound that cannot come.
const kUngesturedSoundStartMs = 500;
// A quiet speaker stops the audio (suspend), so that a game waiting for a key costs the
// browser nothing. Where the audio then takes longer than this to start again, the page
// learns from that once and from then on only disconnects the speaker from the output.
const kSlowStartMs = 100;
const kTicksPerSecond = 1193182 / 65536;

let options = { program: '', off: false, script: false, speakerWasm: null, silent: () => {}, note: () => {} };
let audio = null;
let prepared = null;
let output = null; // the gain between the speaker and the audio device
let speakerNode = null;
let speakerConnected = true;
let quietStop = 'suspend';
let readiness = 'starting'; // then 'running', or 'silent' when the game plays without
let resuming = 0; // resumes on their way
let resumeWhenShown = false;
let awaitingGesture = false; // the audio waits for the player's first key or tap

let tellSpeaker = null; // hands the speaker a message
// The tones sent to the speaker: how many, how many it began, those not begun yet (when each
// was sent, and whether the speaker was silent then: only such tones give an onset
// latency), and when the tones begun so far end, on the page's clock.
const tones = { sent: 0, begun: 0, waiting: [], soundingUntilMs: 0 };

onMuted(() => {
  if (output) output.gain.value = level();
});

// `program` names the page's program in warnings; `off`: no sound at all (?mute); `script`:
// the speaker in a script processor (?speaker=script); `speakerWasm`: a promise of
// speaker.wasm's bytes; `silent(why)` tells the player why the game plays without sound,
// `note(text)` anything else about the sound ('' takes it back).
export function configure(given) {
  options = { ...options, ...given };
  if (!followingVisibility) followVisibility();
}

const Context = window.AudioContext || window.webkitAudioContext;
const worklet = () => !!window.AudioWorkletNode && !options.script;
// The worklet asks for the window's buffer, 512 samples at 48 kHz (about 10.7 ms): the
// device's shortest (128) would wake the browser's audio threads four times as often (most
// of what the sound costs the browser) to save 8 ms, less than a frame.
// A script processor waits for the page's thread and keeps the browser's usual one.
const kWorkletBufferSeconds = 512 / 48000;
const newContext = () => new Context({ latencyHint: worklet() ? kWorkletBufferSeconds : 'interactive' });

// A browser's first audio context may take seconds to make (chromium starts its audio
// service then), so the page makes it while the player reads the start prompt; it stays
// suspended until the start resumes it.
export function prepare() {
  if (audio || prepared || !Context || options.off) return;
  try {
    prepared = newContext();
  } catch {
    prepared = null; // made again, and reported, at the start
  }
}

function resume() {
  resuming++;
  return audio.resume().finally(() => resuming--);
}

// Starts the sound. ready() gives the machine 0 while it starts, 1 once the speaker runs,
// -1 when the game plays without sound.
export const ready = () => ({ starting: 0, running: 1, silent: -1 })[readiness];
export async function start() {
  readiness = await run().catch(() => 'silent');
}

async function run() {
  const begun = performance.now();
  const warn = (what) => console.warn(`${options.program}: ${what}`);
  if (!Context) return silently('this browser has no Web Audio.');
  if (options.off) return silently('the sound is off in this address (mute).');
  let node = null;
  try {
    audio = prepared || newContext();
    prepared = null;
    const activated = !navigator.userActivation || navigator.userActivation.hasBeenActive;
    const startMs = activated ? kSoundStartMs : kUngesturedSoundStartMs;
    const running = Promise.race([resume(), new Promise((r) => setTimeout(r, startMs))]);
    const wasm = await options.speakerWasm;
    if (worklet()) {
      try {
        node = await workletSpeaker(wasm);
      } catch (error) {
        warn(`no audio worklet (${error.message}); using a script processor`);
      }
    }
    if (!node) node = await scriptSpeaker(wasm);
    output = audio.createGain();
    output.gain.value = level();
    output.connect(audio.destination);
    node.connect(output);
    speakerNode = node;
    await running;
    if (audio.state !== 'running' && !activated) return awaitGesture(begun);
    if (audio.state !== 'running') throw new Error(`the sound did not start in ${startMs / 1000} s`);
    tell('sound', { ms: performance.now() - begun });
    return 'running';
  } catch (error) {
    warn(`no sound (${error.message}); playing silently`);
    if (node) node.disconnect();
    close();
    return silently(error.message + '; the game plays silently.');
  }
}

// The game started without a gesture, which the browser wants before it plays sound: the
// game plays on unheard (its tones are not sent), and the player's first key or tap starts
// the sound (a resume asked within the gesture).
function awaitGesture(begun) {
  awaitingGesture = true;
  options.note('Sound: press a key or tap to hear the game.');
  const gesture = () => {
    if (!audio) return stop();
    audio.resume().then(() => {
      if (!audio || audio.state !== 'running' || !awaitingGesture) return;
      awaitingGesture = false;
      stop();
      options.note('');
      tell('sound', { ms: performance.now() - begun });
    }, () => {});
  };
  const kinds = ['keydown', 'pointerdown'];
  const stop = () => kinds.forEach((kind) => window.removeEventListener(kind, gesture, true));
  kinds.forEach((kind) => window.addEventListener(kind, gesture, true));
  return 'running';
}

function silently(why) {
  options.silent(why);
  return 'silent';
}

// The speaker in an audio worklet; gives its node.
async function workletSpeaker(wasm) {
  await audio.audioWorklet.addModule('speaker.js');
  const node = new AudioWorkletNode(audio, 'slots-speaker', {
    numberOfInputs: 0,
    numberOfOutputs: 1,
    outputChannelCount: [1],
    processorOptions: { wasm },
  });
  node.port.onmessage = (e) => heard(e.data);
  node.onprocessorerror = () => {
    console.warn(`${options.program}: the speaker stopped; playing silently`);
    options.silent('the speaker stopped.');
    speakerGone();
  };
  tellSpeaker = (m) => node.port.postMessage(m);
  tell('speaker', { runs: 'audio worklet' });
  return node;
}

// The speaker in a script processor on this thread; gives its node.
async function scriptSpeaker(wasm) {
  const { SlotsSpeaker } = await import('./speaker.js');
  const speaker = new SlotsSpeaker(wasm, audio.sampleRate, heard);
  const node = audio.createScriptProcessor(256, 0, 1);
  node.onaudioprocess = (e) => speaker.render(e.outputBuffer.getChannelData(0), e.playbackTime);
  tellSpeaker = (m) => speaker.take(m);
  tell('speaker', { runs: 'script processor' });
  return node;
}

// The audio ends (the game ended or failed, or the sound could not start).
export function close() {
  if (audio) audio.close().catch(() => {});
  audio = null;
  speakerGone();
}

// The speaker stopped: tones are no longer sent, and none is waited for.
function speakerGone() {
  tellSpeaker = null;
  tones.waiting.length = 0;
  tones.begun = tones.sent;
}

export function playTone(frequency, ticks) {
  tell('tone', { frequency, ticks });
  if (!tellSpeaker || awaitingGesture) return;
  const now = performance.now();
  tones.waiting.push({ ms: now, fromSilence: tones.sent === tones.begun && now >= tones.soundingUntilMs });
  tones.sent++;
  tellSpeaker({ tone: [frequency, ticks] });
  wake();
}

export function silence() {
  if (tellSpeaker && !awaitingGesture) tellSpeaker({ silence: true });
  tones.waiting.length = 0;
  tones.begun = tones.sent;
}

// Tones sent to the speaker that have not begun yet.
export const waiting = () => tones.sent - tones.begun;

function stopQuiet() {
  if (!audio) return;
  if (quietStop === 'suspend') {
    if (audio.state === 'running') audio.suspend();
  } else if (speakerConnected) {
    speakerNode.disconnect();
    speakerConnected = false;
  }
}

// A tone comes: the speaker's audio runs again (once the page is shown, when hidden).
function wake() {
  if (document.hidden) {
    resumeWhenShown = true;
    return;
  }
  if (!speakerConnected) {
    speakerNode.connect(output);
    speakerConnected = true;
  }
  if (audio.state === 'suspended') {
    const asked = performance.now();
    resume().then(() => {
      if (performance.now() - asked > kSlowStartMs) quietStop = 'disconnect';
    }, () => {});
  }
}

// The page's clock at a time of the audio's clock, from the audio's clock as it stands now
// and its fixed base latency. The page never asks the browser for the device's output
// latency (outputLatency, getOutputTimestamp): in Firefox that question waits on the audio
// thread, and while the audio thread waits on the page the tab stops for good.
function onPageClock(contextTime) {
  return performance.now() + (contextTime - audio.currentTime + (audio.baseLatency || 0)) * 1000;
}

// A message from the speaker (see SlotsSpeaker).
function heard(m) {
  tell('peak', { peak: m.peak });
  if (m.started) {
    const atMs = audio ? onPageClock(m.at) : null;
    m.started.forEach((tone, i) => {
      const sent = tones.waiting.shift();
      if (!sent) return; // sent before the speaker was silenced
      tones.begun++;
      const latencyMs = i === 0 && atMs !== null && sent.fromSilence ? atMs - sent.ms : null;
      tell('began', { ...tone, latencyMs });
      if (atMs !== null) tones.soundingUntilMs = Math.max(tones.soundingUntilMs, atMs) + (tone.ticks / kTicksPerSecond) * 1000;
    });
  } else if (m.quiet) {
    if (tones.sent === tones.begun) stopQuiet();
  }
}

// A hidden page: the sound is suspended, and resumes when the page is shown again. A resume
// still on its way (a sound server may take a second to start again) would leave the audio
// running while hidden: the suspend asked now follows it.
let followingVisibility = false;
function followVisibility() {
  followingVisibility = true;
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      if (audio && (audio.state === 'running' || resuming > 0)) {
        audio.suspend();
        resumeWhenShown = true;
      }
      return;
    }
    if (resumeWhenShown && audio) resume().catch(() => {});
    resumeWhenShown = false;
  });
}

// The audio's state and, where the browser counts them, its gaps in the output.
export function audioState() {
  if (!audio) return null;
  const stats = audio.playbackStats;
  return {
    state: audio.state,
    quietStop, // how a quiet speaker is stopped
    stopped: audio.state === 'suspended' ? 'suspended' : speakerConnected ? null : 'disconnected',
    underruns: stats ? stats.underrunEvents : null,
    underrunMs: stats ? stats.underrunDuration * 1000 : null,
    seconds: stats ? stats.totalDuration : null,
    baseLatencyMs: (audio.baseLatency || 0) * 1000,
    gain: output ? output.gain.value : null, // 0 while the sound is off
  };
}

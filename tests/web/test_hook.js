// The tests' view of the page. Only the tests' servers serve this module, and put it into
// the page they serve before the page's own modules (tools/serve_web.mjs, testHook): it
// listens to what the page tells (events.js) and keeps the record the tests read, as
// window.slotsTest:
//   record          what happened so far (below)
//   waitingForKey() whether the game waits for a key now
//   screenRgb()     the game's screen as shown, RGB rows before any scaling
//   redraw()        the whole picture drawn again at once
//   audioState()    the audio's state, or null without audio
//   soundReady()    0 while the sound starts, 1 once it runs, -1 without sound
//   screenshot()    the last screenshot's PNG blob, or null

import { events } from './events.js';
import { muted } from './mute.js';
import { redraw, screenRgb } from './screen.js';
import { audioState, ready } from './sound.js';

const kRecordedTones = 10000; // the tests read the first ones; a long game keeps no more

const record = {
  queued: [], // {frequency, ticks}: the tones the game played, in order
  tones: [], // {frequency, ticks, latencyMs}: the tones the speaker began, in order
  speaker: '', // how the speaker runs: 'audio worklet' or 'script processor'
  peak: 0, // the loudest sample the speaker sent
  keyWaits: 0,
  frames: 0,
  heldMs: 0, // how long a hidden page held the game
  promptMs: null, // when the page asked for the start key, after navigation
  startMs: null, // when the start key or click came
  firstFrameMs: null,
  soundStartMs: null, // how long the audio took to start
  picture: null, // where the picture was last drawn on the canvas (the event 'drawn')
  muted: muted(), // the sound switched off (said once at load, before this module ran)
  awake: null, // whether the page holds the screen's wake lock
  awakeTaken: 0, // how often it took it
  look: null, // {look, phosphor}: the monitor's look shown (phosphor null but on slots-b)
  screenshots: [], // the names of the screenshots saved
  ended: false,
  problem: '',
  copy: [], // {state, why}: what the page said of its copy for playing without network
};
let waiting = false;
let screenshot = null;

const on = (type, take) => events.addEventListener(type, (e) => take(e.detail));
on('prompt', () => (record.promptMs = performance.now()));
on('start', () => (record.startMs = performance.now()));
on('frame', () => {
  record.frames++;
  if (record.firstFrameMs === null) record.firstFrameMs = performance.now();
});
on('drawn', (picture) => (record.picture = { ...picture }));
on('keywait', (d) => {
  waiting = d.waiting;
  if (d.waiting) record.keyWaits++;
});
on('tone', (t) => {
  if (record.queued.length < kRecordedTones) record.queued.push({ frequency: t.frequency, ticks: t.ticks });
});
on('began', (t) => {
  if (record.tones.length < kRecordedTones) record.tones.push({ ...t });
});
on('speaker', (d) => (record.speaker = d.runs));
on('peak', (d) => (record.peak = Math.max(record.peak, d.peak)));
on('sound', (d) => (record.soundStartMs = d.ms));
on('muted', (d) => (record.muted = d.muted));
on('held', (d) => (record.heldMs += d.ms));
on('awake', (d) => {
  record.awake = d.held;
  if (d.held) record.awakeTaken++;
});
on('look', (d) => (record.look = { ...d }));
on('screenshot', (d) => {
  record.screenshots.push(d.name);
  screenshot = d.blob;
});
on('ended', (d) => {
  waiting = false;
  record.ended = true;
  record.problem = d.problem;
});
on('failed', (d) => (record.problem = d.problem));
on('copy', (d) => record.copy.push({ ...d }));

window.slotsTest = {
  record, waitingForKey: () => waiting, screenRgb, redraw, audioState, soundReady: ready, screenshot: () => screenshot,
};

// The figures of the page, printed by web_test.mjs --measure after the checks (figures, not
// checks: nothing here fails on a slow machine): each program's download, its first frame
// and its cost at a key wait; the tones' onset; the start prompt cold and warm.

import { readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { kProgramLoaded, kPrompt, untilIn } from './steps.mjs';

const programs = ['slots-a', 'slots-b', 'slots-c'];

// The program's bytes, and the speaker's every program loads: [raw, gzipped].
function downloadOf(webFolder, program) {
  let raw = 0;
  let gz = 0;
  for (const name of [program + '.js', program + '.wasm', 'speaker.js', 'speaker.wasm']) {
    const file = join(webFolder, name);
    raw += statSync(file).size;
    gz += gzipSync(readFileSync(file), { level: 9 }).length;
  }
  return [raw, gz];
}

// Load to first frame: from navigation to the first frame drawn, the start key pressed as
// soon as the page can take it; then the CPU while the game waits for a key: the page's own
// thread as the browser counts it, and the whole browser (every process).
async function loadAndWaitingFigures(t, program) {
  const { browser } = t;
  const [raw, gz] = downloadOf(t.webFolder, program);
  await browser.navigate(`${t.site}play.html?${program}`);
  await t.until('load', kProgramLoaded);
  await t.press('x');
  await t.until('first frame', 'slotsTest.record.firstFrameMs !== null');
  const firstFrame = await t.evaluate('slotsTest.record.firstFrameMs');
  await t.keyWaits(1);
  // The sound starts after the first frame, and may take a second or two to.
  for (let i = 0; i < 100 && (await t.evaluate('slotsTest.record.soundStartMs === null')); i++) await t.sleep(50);
  const soundStart = await t.evaluate('slotsTest.record.soundStartMs');
  await t.sleep(1000); // the quiet audio stops after half a second
  const m0 = await browser.metrics();
  const c0 = [browser.cpuSeconds(), performance.now()];
  await t.sleep(5000);
  const m1 = await browser.metrics();
  const c1 = [browser.cpuSeconds(), performance.now()];
  const tab = m0 && m1 ? (m1.TaskDuration - m0.TaskDuration) / (m1.Timestamp - m0.Timestamp) : null;
  const whole = (c1[0] - c0[0]) / ((c1[1] - c0[1]) / 1000);
  t.figure(`${program}: download ${(raw / 1024).toFixed(0)} KiB raw, ` +
    `${(gz / 1024).toFixed(0)} KiB gzip; first frame ${firstFrame.toFixed(0)} ms after navigation ` +
    `(start key included), the sound started in ${soundStart === null ? '(not within 5 s)' : soundStart.toFixed(0)} ms; CPU waiting for a key: ` +
    (tab === null ? '' : `the tab ${(tab * 100).toFixed(2)} %, `) + `the whole browser ${(whole * 100).toFixed(1)} % of a core`);
}

const spread = (list) => {
  const sorted = list.filter((x) => x !== null).sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]?.toFixed(1);
  return `over ${sorted.length} tones: median ${at(0.5)} ms, 90 % ${at(0.9)} ms, most ${sorted.at(-1)?.toFixed(1)} ms`;
};

// Tone onset: five spins, then five more, each after the quiet audio was stopped (the first
// of them shows whether the audio is slow to start again). Gives the audio's state after.
async function toneOnsetFigures(t) {
  await t.load('slots-a');
  for (let i = 0; i < 5; i++) {
    await t.press(' ');
    await t.keyWaits(2 + i);
  }
  const latencies = await t.evaluate('slotsTest.record.tones.map((t) => t.latencyMs)');
  const afterStop = [];
  for (let i = 0; i < 5; i++) {
    await t.until('the quiet audio to stop', '!!slotsTest.audioState().stopped', 5000);
    const from = await t.evaluate('slotsTest.record.tones.length');
    await t.press(' ');
    await t.keyWaits(7 + i);
    afterStop.push(await t.evaluate(`slotsTest.record.tones[${from}].latencyMs`));
  }
  t.figure(`tone onset latency, call to first sample out of the speaker plus the audio's base latency, ${spread(latencies)}`);
  t.figure(`the same after the quiet audio was stopped, ${spread(afterStop)}`);
  return t.evaluate('slotsTest.audioState()');
}

// The start prompt, cold (a new browser) and warm (the same page again), and the first
// frame after the start key, in browser `b`.
async function promptAndFirstFrame(t, b) {
  await b.navigate(`${t.faults.at('ok')}play.html?slots-a`);
  await untilIn(b, 'the start prompt', kPrompt, 30_000, { acrossLoads: true });
  const promptMs = await b.evaluate('slotsTest.record.promptMs');
  await b.press('x');
  for (let i = 0; i < 500 && !(await b.evaluate('slotsTest.record.frames > 0')); i++) await t.sleep(10);
  // The sound starts after the first frame; a figure, so a sound that never starts only
  // leaves it unknown.
  for (let i = 0; i < 500 && (await b.evaluate('slotsTest.record.soundStartMs === null')); i++) await t.sleep(10);
  const r = await b.evaluate('slotsTest.record');
  return { promptMs, firstFrameMs: r.firstFrameMs - r.startMs, soundMs: r.soundStartMs };
}

// `openAnother()` gives a new browser of the same engine.
export async function runFigures(t, openAnother) {
  for (const program of programs) await loadAndWaitingFigures(t, program);
  const audio = await toneOnsetFigures(t);
  const fresh = await openAnother();
  try {
    const cold = await promptAndFirstFrame(t, fresh);
    const warm = await promptAndFirstFrame(t, fresh);
    const f = (x) => (x === null || x === undefined ? '?' : x.toFixed(0));
    t.figure(`page: start prompt ${f(cold.promptMs)} ms after navigation cold, ` +
      `${f(warm.promptMs)} ms warm; first frame ${f(cold.firstFrameMs)} ms after the start key ` +
      `(${f(warm.firstFrameMs)} ms warm), the sound started in ${f(cold.soundMs)} ms`);
  } finally {
    await fresh.close();
  }
  t.figure(`audio: base latency ${audio.baseLatencyMs.toFixed(1)} ms; a quiet speaker is stopped by ${audio.quietStop}` +
    (audio.underruns === null ? '' : `; ${audio.underruns} underruns (${audio.underrunMs.toFixed(1)} ms) in ${audio.seconds.toFixed(1)} s`));
}

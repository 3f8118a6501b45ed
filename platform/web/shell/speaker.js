// The page's speaker: runs speaker.wasm (the tone queue and the band-limited synthesiser)
// and tells its owner which tones began and when the speaker fell quiet. In an audio
// worklet it renders on the audio thread, as the processor 'slots-speaker', and talks to
// the page through its port; pages without audio worklets import SlotsSpeaker from this
// module and drive it from a script processor on the page's own thread (sound.js).

// A speaker silent for this long, with nothing waiting, says so once: the page may then
// stop its audio, so that a game waiting for a key costs nothing.
const kQuietSeconds = 0.5;

export class SlotsSpeaker {
  // `wasm`: the bytes of speaker.wasm; `tell(message)` gets the speaker's messages:
  //   { started: [{ frequency, ticks }], at: context time of the first one's first sample,
  //     peak } when tones began, oldest first;
  //   { quiet: true, peak } when the speaker fell quiet.
  // `peak` is the loudest sample sent so far.
  constructor(wasm, rate, tell) {
    const module = new WebAssembly.Module(wasm);
    const instance = new WebAssembly.Instance(module, {
      wasi_snapshot_preview1: {
        proc_exit(code) {
          throw new Error('the speaker stopped (' + code + ')');
        },
      },
    });
    this.x = instance.exports;
    if (this.x._initialize) this.x._initialize();
    this.most = this.x.slots_speaker_open(rate);
    this.rate = rate;
    this.tell = tell;
    this.peak = 0;
    this.quietSamples = 0;
  }

  // The speaker's last `count` samples, a view of its memory made again only when the memory
  // or the count changed (a view made 375 times a second is garbage for the audio thread).
  samples(count) {
    const buffer = this.x.memory.buffer;
    const at = this.x.slots_speaker_samples();
    const v = this.view;
    if (!v || v.buffer !== buffer || v.byteOffset !== at || v.length !== count) this.view = new Float32Array(buffer, at, count);
    return this.view;
  }

  // A message from the page: { tone: [frequency, ticks] } or { silence: true }.
  take(message) {
    if (message.tone) {
      this.x.slots_speaker_tone(message.tone[0], message.tone[1]);
      this.quietSamples = 0;
    } else if (message.silence) {
      this.x.slots_speaker_silence();
    }
  }

  // Fills `out` (a Float32Array) with the speaker's next samples; `time` is the context
  // time of its first sample.
  render(out, time) {
    let started = null;
    let at = 0;
    for (let done = 0; done < out.length; ) {
      const count = Math.min(this.most, out.length - done);
      const began = this.x.slots_speaker_render(count);
      const samples = this.samples(count);
      out.set(samples, done);
      if (began > 0 && !started) {
        // Where the first tone's wave first moves.
        let first = 0;
        while (first < count && Math.abs(samples[first]) < 1e-4) first++;
        if (first === count) first = 0;
        at = time + (done + first) / this.rate;
        started = [];
      }
      for (let i = 0; i < began; i++) {
        started.push({
          frequency: this.x.slots_speaker_started_frequency(i),
          ticks: this.x.slots_speaker_started_ticks(i),
        });
      }
      for (let i = 0; i < count; i++) {
        const level = Math.abs(samples[i]);
        if (level > this.peak) this.peak = level;
      }
      done += count;
    }
    if (started) this.tell({ started, at, peak: this.peak });
    if (this.x.slots_speaker_idle()) {
      const before = this.quietSamples;
      this.quietSamples += out.length;
      const quiet = kQuietSeconds * this.rate;
      if (before < quiet && this.quietSamples >= quiet) this.tell({ quiet: true, peak: this.peak });
    } else {
      this.quietSamples = 0;
    }
  }
}

if (typeof registerProcessor === 'function') {
  registerProcessor(
    'slots-speaker',
    class extends AudioWorkletProcessor {
      constructor(options) {
        super();
        this.speaker = new SlotsSpeaker(options.processorOptions.wasm, sampleRate, (m) =>
          this.port.postMessage(m),
        );
        this.port.onmessage = (e) => this.speaker.take(e.data);
      }

      process(inputs, outputs) {
        const out = outputs[0][0];
        this.speaker.render(out, currentTime);
        // Copies to any further channel the page's output asked for.
        for (let c = 1; c < outputs[0].length; c++) outputs[0][c].set(out);
        return true;
      }
    },
  );
}

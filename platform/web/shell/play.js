// The page's half of the browser machine (web_machine.cpp): the canvas, the speaker
// through Web Audio, the keyboard, the waits, and the end of the game. play.html?slots-a
// (or slots-b, slots-c) loads the program. Test settings in the address: seconds=N fixes
// the time of day the game seeds its random source with, stops=12,5,3 forces the first
// spin's stops.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const programs = ['slots-a', 'slots-b', 'slots-c'];
  const program = programs.find((p) => params.has(p)) || params.get('program') || 'slots-a';
  if (!programs.includes(program)) throw new Error('no program ' + program);
  document.title = program;

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const overlay = document.getElementById('overlay');
  const message = document.getElementById('message');
  const view = canvas.getContext('2d', { alpha: false });
  // The screen's own pixels, and the same blown up by whole factors (see draw()).
  const native = document.createElement('canvas');
  const nativeContext = native.getContext('2d', { alpha: false });
  const scaled = document.createElement('canvas');
  const scaledContext = scaled.getContext('2d', { alpha: false });

  let wake = null; // resolves the sleep in progress
  let started = false;
  let startGame = null;
  let gestured = false; // a key or click came before the program asked for it
  let audio = null;
  let processor = null;
  let waitingForKey = false;
  let ended = false;

  // What the tests read: the tones the speaker began, the key waits, the end.
  const record = {
    queued: [], // {frequency, ticks}: the tones the game played, in order
    tones: [], // {frequency, ticks, latencyMs}: the tones the speaker began, in order
    peak: 0, // the loudest sample the speaker sent
    keyWaits: 0,
    frames: 0,
    firstFrameMs: null,
    ended: false,
    problem: '',
  };

  function show(text, button) {
    message.textContent = text;
    overlay.hidden = false;
    document.getElementById('again').hidden = !button;
  }

  // --- the canvas: the window's sharp scaling -------------------------------------
  // The screen's pixels are blown up by whole factors to at least the 4:3 picture's size
  // (nearest neighbour), then smoothly shrunk to the picture, so that no pixel is more
  // than one pixel blurred and the picture keeps its 4:3 aspect at any size.
  function draw() {
    if (native.width === 0) return;
    const ratio = window.devicePixelRatio || 1;
    const outW = Math.max(1, Math.round(stage.clientWidth * ratio));
    const outH = Math.max(1, Math.round(stage.clientHeight * ratio));
    if (canvas.width !== outW || canvas.height !== outH) {
      canvas.width = outW;
      canvas.height = outH;
    }
    let w = outW;
    let h = outH;
    if (outW * 3 > outH * 4) w = Math.min(outW, Math.round((outH * 4) / 3));
    else h = Math.min(outH, Math.round((outW * 3) / 4));
    const x = Math.floor((outW - w) / 2);
    const y = Math.floor((outH - h) / 2);
    const fx = Math.max(1, Math.ceil(w / native.width));
    const fy = Math.max(1, Math.ceil(h / native.height));
    if (scaled.width !== native.width * fx || scaled.height !== native.height * fy) {
      scaled.width = native.width * fx;
      scaled.height = native.height * fy;
    }
    scaledContext.imageSmoothingEnabled = false;
    scaledContext.drawImage(native, 0, 0, scaled.width, scaled.height);
    view.fillStyle = '#000';
    view.fillRect(0, 0, outW, outH);
    view.imageSmoothingEnabled = true;
    view.imageSmoothingQuality = 'low';
    view.drawImage(scaled, x, y, w, h);
    canvas.style.cursor = 'none';
  }
  new ResizeObserver(draw).observe(stage);

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
  }
  document.getElementById('fullscreen').addEventListener('click', (e) => {
    e.currentTarget.blur();
    toggleFullscreen();
  });

  // --- the keyboard ---------------------------------------------------------------
  // Keys without a character, by the PC scan codes the period keyboard reported.
  const scanCodes = {
    ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79,
    PageUp: 73, PageDown: 81, Insert: 82, Delete: 83, F1: 59, F2: 60, F3: 61, F4: 62,
    F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68, F11: 133, F12: 134,
  };
  const controlCharacters = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };

  // The key as the game's kind and value (see WebMachine::KeyTyped), or null.
  function keyOf(e) {
    if (e.key in controlCharacters) return [1, controlCharacters[e.key]];
    if (e.key in scanCodes) return [2, scanCodes[e.key]];
    if (e.ctrlKey || e.metaKey || e.altKey) return null; // the browser's own shortcuts
    const chars = [...e.key];
    if (chars.length === 1) return [0, chars[0].codePointAt(0)];
    return null;
  }

  window.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && e.altKey) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (ended) return;
    if (!started) {
      if (['Shift', 'Control', 'Alt', 'Meta', 'Tab'].includes(e.key)) return;
      e.preventDefault();
      if (startGame) startGame();
      else gestured = true;
      return;
    }
    const key = keyOf(e);
    if (!key) return;
    e.preventDefault(); // no scrolling, no searching, no leaving the page
    Module._slots_key(key[0], key[1]);
    if (wake) wake();
  });

  // --- sound ----------------------------------------------------------------------
  // The speaker: the synthesiser fills each buffer of a script processor as the audio
  // needs it. Browsers start sound only on a gesture, and the game starts with it, so
  // no tone is queued before the sound runs.
  async function startAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || params.has('mute')) return 0;
    try {
      audio = new Context({ latencyHint: 'interactive' });
      processor = audio.createScriptProcessor(256, 0, 1);
      let buffer = 0;
      let bufferSize = 0;
      processor.onaudioprocess = (e) => {
        const out = e.outputBuffer.getChannelData(0);
        if (bufferSize < out.length) {
          if (buffer) Module._free(buffer);
          buffer = Module._malloc(out.length * 4);
          bufferSize = out.length;
        }
        const samples = HEAPF32.subarray(buffer >> 2, (buffer >> 2) + out.length);
        pendingBuffer = { event: e, out: samples };
        Module._slots_render_audio(buffer, out.length);
        out.set(samples);
        let peak = 0;
        for (let i = 0; i < out.length; i++) peak = Math.max(peak, Math.abs(out[i]));
        record.peak = Math.max(record.peak, peak);
        // A speaker silent for a while with no tone waiting stops the audio, so that a
        // game waiting for a key costs the page nothing; the next tone starts it again.
        speakerQuiet = peak < 1e-6 && record.tones.length === record.queued.length;
        quietBuffers = speakerQuiet ? quietBuffers + 1 : 0;
        if (quietBuffers * out.length > audio.sampleRate / 2 && audio.state === 'running') {
          audio.suspend();
        }
        pendingBuffer = null;
      };
      processor.connect(audio.destination);
      await Promise.race([audio.resume(), new Promise((r) => setTimeout(r, 1000))]);
      if (audio.state !== 'running') throw new Error('the sound did not start');
      return audio.sampleRate;
    } catch (error) {
      console.warn(program + ': no sound (' + error.message + '); playing silently');
      if (processor) processor.disconnect();
      audio = null;
      return 0;
    }
  }
  let pendingBuffer = null;
  let speakerQuiet = true; // the last buffer was silent and no tone was waiting
  let quietBuffers = 0;

  // --- the machine's calls --------------------------------------------------------
  window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    slots: {
      start() {
        show('Press a key or click to play ' + program + '.', false);
        return new Promise((resolve) => {
          startGame = async () => {
            if (started) return;
            started = true;
            overlay.hidden = true;
            resolve(await startAudio());
          };
          if (gestured) startGame();
        });
      },
      fixedSeconds() {
        return params.has('seconds') ? Number(params.get('seconds')) : -1;
      },
      forcedStop(i) {
        const stops = (params.get('stops') || '').split(',').filter((s) => s !== '');
        return i < stops.length ? Number(stops[i]) : 0;
      },
      openScreen(width, height) {
        native.width = width;
        native.height = height;
      },
      present(rgba, width, height) {
        const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
        nativeContext.putImageData(new ImageData(pixels.slice(), width, height), 0, 0);
        draw();
        record.frames++;
        if (record.firstFrameMs === null) record.firstFrameMs = performance.now();
      },
      sleep(ms) {
        return new Promise((resolve) => {
          const timer = setTimeout(done, ms);
          function done() {
            clearTimeout(timer);
            wake = null;
            resolve();
          }
          wake = done;
        });
      },
      keyWait(waiting) {
        waitingForKey = !!waiting;
        if (waiting) record.keyWaits++;
      },
      toneQueued(frequency, ticks) {
        // The tone's onset latency is measured only when the speaker was silent.
        const fromSilence = speakerQuiet && record.tones.length === record.queued.length;
        record.queued.push({ frequency, ticks, fromSilence });
        quietBuffers = 0;
        if (audio && audio.state === 'suspended') audio.resume();
      },
      toneStarted(frequency, ticks, queuedMs, index) {
        // When the tone's first sample plays: the buffer's time on the page's clock, plus
        // where in the buffer the wave first moves.
        let latencyMs = null;
        const queued = record.queued[record.tones.length];
        if (queued && queued.fromSilence && pendingBuffer && audio && audio.getOutputTimestamp) {
          const stamp = audio.getOutputTimestamp();
          const out = pendingBuffer.out;
          let first = 0;
          if (index === 0) while (first < out.length && Math.abs(out[first]) < 1e-4) first++;
          if (first === out.length) first = 0;
          const playMs =
            stamp.performanceTime +
            (pendingBuffer.event.playbackTime - stamp.contextTime) * 1000 +
            (first / audio.sampleRate) * 1000;
          latencyMs = playMs - queuedMs;
        }
        record.tones.push({ frequency, ticks, latencyMs });
      },
      ended(problem) {
        ended = true;
        waitingForKey = false;
        record.ended = true;
        record.problem = problem;
        if (audio) audio.close();
        show(problem ? program + ' stopped: ' + problem : 'The game is over. Thank you for playing.', true);
      },
      record,
      // The screen as shown, as RGB rows (before any scaling).
      screenRgb() {
        const data = nativeContext.getImageData(0, 0, native.width, native.height).data;
        const rgb = new Uint8Array(native.width * native.height * 3);
        for (let i = 0, j = 0; i < data.length; i += 4) {
          rgb[j++] = data[i];
          rgb[j++] = data[i + 1];
          rgb[j++] = data[i + 2];
        }
        return { width: native.width, height: native.height, rgb };
      },
      isWaitingForKey: () => waitingForKey,
    },
  };

  stage.addEventListener('click', () => {
    if (started) return;
    if (startGame) startGame();
    else gestured = true;
  });
  document.getElementById('again').addEventListener('click', () => location.reload());

  const script = document.createElement('script');
  script.src = program + '.js';
  script.onerror = () => show(program + ' could not be loaded.', false);
  document.body.appendChild(script);
})();

// The page's half of the browser machine (web_machine.cpp): the canvas, the speaker
// through Web Audio, the keyboard, the waits, and the end of the game. play.html?slots-a
// (or slots-b, slots-c) loads the program. Test settings in the address: seconds=N fixes
// the time of day the game seeds its random source with, stops=12,5,3 forces the first
// spin's stops, speaker=script runs the speaker in a script processor, mute plays without
// sound.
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
  let waitingForKey = false;
  let ended = false;

  // What the tests read: the tones the speaker began, the key waits, the end.
  const record = {
    queued: [], // {frequency, ticks}: the tones the game played, in order
    tones: [], // {frequency, ticks, latencyMs}: the tones the speaker began, in order
    speaker: '', // how the speaker runs: 'audio worklet' or 'script processor'
    peak: 0, // the loudest sample the speaker sent
    keyWaits: 0,
    frames: 0,
    firstFrameMs: null,
    soundStartMs: null, // how long the audio took to start
    picture: null, // where the picture was last drawn on the canvas: {x, y, w, h, outW, outH}
    ended: false,
    problem: '',
  };

  // The way to other programs shows only with the end, never where a tap starts the game.
  function show(text, button) {
    message.textContent = text;
    overlay.hidden = false;
    document.getElementById('again').hidden = !button;
    document.getElementById('others').hidden = !button;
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
    record.picture = { x, y, w, h, outW, outH, screenW: native.width, screenH: native.height };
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
    if ((e.key === 'm' || e.key === 'M' || e.code === 'KeyM') && e.altKey) {
      e.preventDefault();
      if (!e.repeat) setMuted(!muted);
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

  // The page's own keys (touch.js): a key into the game as the keyboard gives it, the
  // first one starting the game and its sound; a tap on the screen pixel (x, y).
  function pressKey(kind, value) {
    if (ended) return;
    if (!started) {
      if (startGame) startGame();
      else gestured = true;
      return;
    }
    Module._slots_key(kind, value);
    if (wake) wake();
  }
  function tapScreen(x, y) {
    if (!started || ended || !Module._slots_tap(x, y)) return false;
    if (wake) wake();
    return true;
  }

  // --- sound ----------------------------------------------------------------------
  // The speaker (speaker.js) runs speaker.wasm, the tone queue and the synthesiser, in an
  // audio worklet on the audio thread, so a tone begins within one render quantum of the
  // game playing it; browsers without audio worklets (or the page opened with
  // ?speaker=script) run it in a script processor on this thread. Browsers start sound
  // only on a gesture, and the game starts with it, so no tone is queued before the sound
  // runs. A speaker quiet for a while stops the audio (see stopQuietAudio); the next tone
  // starts it again.
  const speakerWasm = fetch('speaker.wasm').then((r) => {
    if (!r.ok) throw new Error('speaker.wasm: ' + r.status);
    return r.arrayBuffer();
  });
  speakerWasm.catch(() => {}); // reported when the sound starts
  let tell = null; // hands the speaker a message
  let tonesSent = 0;
  let tonesBegun = 0;
  // The tones sent and not begun yet: when each was sent, and whether the speaker was
  // silent then (only such tones give an onset latency).
  const tonesWaiting = [];
  let soundingUntilMs = 0; // when the tones begun so far end, on the page's clock
  const kTicksPerSecond = 1193182 / 65536;
  // The sound switched off (the button, Alt+M): tones still play in time, unheard, and the
  // choice is kept for the next visit.
  let muted = false;
  try {
    muted = localStorage.getItem('slots-muted') === '1';
  } catch {}
  let output = null; // the gain between the speaker and the audio device
  const muteButton = document.getElementById('mute');
  function setMuted(m) {
    muted = m;
    record.muted = m;
    try {
      localStorage.setItem('slots-muted', m ? '1' : '0');
    } catch {}
    if (output) output.gain.value = m ? 0 : 1;
    muteButton.textContent = m ? 'Sound off' : 'Sound on';
    muteButton.setAttribute('aria-pressed', String(m));
  }
  muteButton.addEventListener('click', (e) => {
    e.currentTarget.blur();
    setMuted(!muted);
  });
  const kRecordedTones = 10000; // the tests read the first ones; a long game keeps no more

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error(src + ' could not be loaded'));
      document.head.appendChild(script);
    });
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
      console.warn(program + ': the speaker stopped; playing silently');
      speakerGone();
    };
    tell = (m) => node.port.postMessage(m);
    record.speaker = 'audio worklet';
    return node;
  }

  // The speaker in a script processor on this thread; gives its node.
  async function scriptSpeaker(wasm) {
    if (typeof SlotsSpeaker === 'undefined') await loadScript('speaker.js');
    const speaker = new SlotsSpeaker(wasm, audio.sampleRate, heard);
    const node = audio.createScriptProcessor(256, 0, 1);
    node.onaudioprocess = (e) => speaker.render(e.outputBuffer.getChannelData(0), e.playbackTime);
    tell = (m) => speaker.take(m);
    record.speaker = 'script processor';
    return node;
  }

  // How long the audio may take to start before the game plays without sound. A sound
  // server may take a second to open its stream.
  const kSoundStartMs = 3000;

  // Gives 1 when the speaker runs, 0 when the game plays without sound.
  async function startAudio() {
    const begun = performance.now();
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || params.has('mute')) return 0;
    let node = null;
    try {
      const worklet = !!window.AudioWorkletNode && params.get('speaker') !== 'script';
      // The worklet's rendering costs microseconds on the audio thread, so it asks for
      // the device's shortest buffer; a script processor waits for this thread and
      // keeps the browser's usual one.
      audio = new Context({ latencyHint: worklet ? 0 : 'interactive' });
      const running = Promise.race([audio.resume(), new Promise((r) => setTimeout(r, kSoundStartMs))]);
      const wasm = await speakerWasm;
      if (worklet) {
        try {
          node = await workletSpeaker(wasm);
        } catch (error) {
          console.warn(program + ': no audio worklet (' + error.message + '); using a script processor');
        }
      }
      if (!node) node = await scriptSpeaker(wasm);
      output = audio.createGain();
      output.gain.value = muted ? 0 : 1;
      output.connect(audio.destination);
      node.connect(output);
      speakerNode = node;
      await running;
      if (audio.state !== 'running') throw new Error(`the sound did not start in ${kSoundStartMs / 1000} s`);
      record.soundStartMs = performance.now() - begun;
      return 1;
    } catch (error) {
      console.warn(program + ': no sound (' + error.message + '); playing silently');
      if (node) node.disconnect();
      if (audio) audio.close();
      audio = null;
      speakerGone();
      return 0;
    }
  }

  // The speaker stopped: tones are no longer sent, and none is waited for.
  function speakerGone() {
    tell = null;
    tonesWaiting.length = 0;
    tonesBegun = tonesSent;
  }

  // A quiet speaker stops the audio (suspend), so that a game waiting for a key costs the
  // browser nothing. Where the audio then takes long to start again (a sound server may
  // take a second or two), the page learns from that once and from then on only
  // disconnects the speaker from the output, which starts again at once.
  const kSlowStartMs = 100;
  let quietStop = 'suspend';
  let speakerNode = null;
  let speakerConnected = true;

  function stopQuietAudio() {
    if (!audio) return;
    if (quietStop === 'suspend') {
      if (audio.state === 'running') audio.suspend();
    } else if (speakerConnected) {
      speakerNode.disconnect();
      speakerConnected = false;
    }
  }

  // A tone comes: the speaker's audio runs again.
  function wakeAudio() {
    if (!speakerConnected) {
      speakerNode.connect(output);
      speakerConnected = true;
    }
    if (audio.state === 'suspended') {
      const asked = performance.now();
      audio.resume().then(() => {
        if (performance.now() - asked > kSlowStartMs) quietStop = 'disconnect';
      }, () => {});
    }
  }

  // The page's clock at a time of the audio's clock.
  function onPageClock(contextTime) {
    if (!audio.getOutputTimestamp) return null;
    const stamp = audio.getOutputTimestamp();
    if (!stamp.performanceTime) return null;
    return stamp.performanceTime + (contextTime - stamp.contextTime) * 1000;
  }

  // A message from the speaker (see SlotsSpeaker).
  function heard(m) {
    record.peak = Math.max(record.peak, m.peak);
    if (m.started) {
      const atMs = audio ? onPageClock(m.at) : null;
      m.started.forEach((tone, i) => {
        const sent = tonesWaiting.shift();
        if (!sent) return; // sent before the speaker was silenced
        tonesBegun++;
        const latencyMs = i === 0 && atMs !== null && sent && sent.fromSilence ? atMs - sent.ms : null;
        if (record.tones.length < kRecordedTones) record.tones.push({ ...tone, latencyMs });
        if (atMs !== null) soundingUntilMs = Math.max(soundingUntilMs, atMs) + (tone.ticks / kTicksPerSecond) * 1000;
      });
    } else if (m.quiet) {
      if (tonesSent === tonesBegun) stopQuietAudio();
    }
  }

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
      playTone(frequency, ticks) {
        if (!tell) return;
        const now = performance.now();
        tonesWaiting.push({ ms: now, fromSilence: tonesSent === tonesBegun && now >= soundingUntilMs });
        tonesSent++;
        if (record.queued.length < kRecordedTones) record.queued.push({ frequency, ticks });
        tell({ tone: [frequency, ticks] });
        wakeAudio();
      },
      silence() {
        if (tell) tell({ silence: true });
        tonesWaiting.length = 0;
        tonesBegun = tonesSent;
      },
      tonesWaiting: () => tonesSent - tonesBegun,
      // The audio's state and, where the browser counts them, its gaps in the output.
      audioState() {
        if (!audio) return null;
        const stats = audio.playbackStats;
        return {
          state: audio.state,
          quietStop, // how a quiet speaker is stopped
          stopped: audio.state === 'suspended' ? 'suspended' : speakerConnected ? null : 'disconnected',
          underruns: stats ? stats.underrunEvents : null,
          underrunMs: stats ? stats.underrunDuration * 1000 : null,
          seconds: stats ? stats.totalDuration : null,
          outputLatencyMs: (audio.baseLatency + (audio.outputLatency || 0)) * 1000,
          gain: output ? output.gain.value : null, // 0 while the sound is off
        };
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
  setMuted(muted);
  window.slotsPage = { program, pressKey, tapScreen, record, stage, started: () => started };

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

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
  const descriptions = {
    'slots-a': '640 \u00d7 350, 16 colours',
    'slots-b': '720 \u00d7 348, monochrome',
    'slots-c': '320 \u00d7 200, 4 colours',
  };
  document.title = `${program}: the slot machine in ${descriptions[program]}`;
  for (const icon of document.querySelectorAll('link[rel=icon]')) {
    icon.href = `${program}-${icon.sizes.value.split('x')[0]}.png`;
  }

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const overlay = document.getElementById('overlay');
  const message = document.getElementById('message');
  const cause = document.getElementById('cause');
  const note = document.getElementById('note');
  canvas.setAttribute('aria-label', `The screen of ${program} (${descriptions[program]})`);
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
  let failed = false; // the game could not start, or stopped on a fault

  // What the tests read: the tones the speaker began, the key waits, the end.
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
    picture: null, // where the picture was last drawn on the canvas: {x, y, w, h, outW, outH}
    ended: false,
    problem: '',
  };

  // The overlay over the game: `text`, with `detail` below it, and the button `focus`
  // ('again', 'retry' or none), which takes the keyboard's focus.
  function show(text, { detail = '', focus = '' } = {}) {
    message.textContent = text;
    cause.textContent = detail;
    cause.hidden = !detail;
    document.getElementById('loading').hidden = true;
    overlay.hidden = false;
    for (const id of ['again', 'retry']) {
      const button = document.getElementById(id);
      button.hidden = id !== focus;
      if (id === focus) button.focus();
    }
    // The way to other programs shows only with the end or a failure, never where a tap
    // starts the game.
    document.getElementById('others').hidden = !focus;
  }

  // The files on their way: how many bytes of the program have come.
  function showLoading(received, total) {
    const kib = (n) => Math.round(n / 1024).toLocaleString('en');
    const progress = document.getElementById('progress');
    if (total > 0 && received <= total) {
      progress.max = total;
      progress.value = received;
    } else {
      progress.removeAttribute('value');
    }
    document.getElementById('bytes').textContent = total > 0 && received <= total
      ? `${kib(received)} of ${kib(total)} KiB` : `${kib(received)} KiB`;
  }

  // The game cannot start or go on: what happened, what the player can do, and a retry.
  function fail(what, problem) {
    if (failed || ended) return;
    failed = true;
    const advice = problem.advice || 'Try again to start a new game.';
    record.problem = problem.message;
    console.warn(program + ': ' + what + ' ' + problem.message);
    if (audio) audio.close().catch(() => {});
    audio = null;
    overlay.classList.add('problem');
    show(what, { detail: problem.message + ' ' + advice, focus: 'retry' });
  }

  // The game plays on without sound: the page says so and why.
  function silent(why) {
    note.textContent = 'No sound: ' + why;
    note.hidden = false;
  }

  // --- the canvas: the window's sharp scaling -------------------------------------
  // The screen's pixels are blown up by whole factors to about the 4:3 picture's size
  // (nearest neighbour), then smoothly scaled to the picture, so that no pixel is more than
  // about one pixel blurred and the picture keeps its 4:3 aspect at any size. The factors
  // stop at a few times the screen's size, where more sharpness would not show, so the
  // intermediate picture and its cost do not grow with the display. Each frame redraws
  // only the rows that changed.
  const kMostScaledFactor = 4;
  const kMostScaledSize = 2048;
  let layout = null; // the sizes the canvas was last drawn at

  // Draws the screen's rows `first` to `last` (all of them when the canvas or the
  // picture's place changed since the last frame).
  function draw(first = 0, last = native.height) {
    if (native.width === 0) return;
    const ratio = window.devicePixelRatio || 1;
    const outW = Math.max(1, Math.round(stage.clientWidth * ratio));
    const outH = Math.max(1, Math.round(stage.clientHeight * ratio));
    let w = outW;
    let h = outH;
    if (outW * 3 > outH * 4) w = Math.min(outW, Math.round((outH * 4) / 3));
    else h = Math.min(outH, Math.round((outW * 3) / 4));
    const x = Math.floor((outW - w) / 2);
    const y = Math.floor((outH - h) / 2);
    const factor = (shown, size) =>
      Math.max(1, Math.min(Math.ceil(shown / size), kMostScaledFactor, Math.floor(kMostScaledSize / size)));
    const fx = factor(w, native.width);
    const fy = factor(h, native.height);
    const now = [outW, outH, native.width, native.height, fx, fy].join();
    if (now !== layout) {
      layout = now;
      first = 0;
      last = native.height;
      // A canvas given a size is cleared to black (it has no alpha).
      canvas.width = outW;
      canvas.height = outH;
      scaled.width = native.width * fx;
      scaled.height = native.height * fy;
    }
    if (first >= last) return;
    scaledContext.imageSmoothingEnabled = false;
    scaledContext.drawImage(native, 0, first, native.width, last - first,
                            0, first * fy, scaled.width, (last - first) * fy);
    // The band of the picture these rows cover, with the two intermediate pixels either
    // side that the smooth scaling blends in.
    const perRow = h / native.height;
    const margin = Math.ceil((2 * h) / scaled.height) + 1;
    const top = Math.max(y, Math.floor(y + first * perRow) - margin);
    const bottom = Math.min(y + h, Math.ceil(y + last * perRow) + margin);
    view.save();
    view.beginPath();
    view.rect(x, top, w, bottom - top);
    view.clip();
    view.imageSmoothingEnabled = true;
    view.imageSmoothingQuality = 'low';
    view.drawImage(scaled, x, y, w, h);
    view.restore();
    record.picture = { x, y, w, h, outW, outH, scaledW: scaled.width, scaledH: scaled.height,
      screenW: native.width, screenH: native.height };
    canvas.style.cursor = 'none';
  }
  new ResizeObserver(() => draw()).observe(stage);

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
  }
  document.getElementById('fullscreen').addEventListener('click', (e) => {
    e.currentTarget.blur();
    toggleFullscreen();
  });

  // --- the keyboard ---------------------------------------------------------------
  // The page takes only the keys the game reads, without Ctrl, Alt or Meta: the function
  // keys, Tab and every shortcut stay the browser's and the system's. Keys without a
  // character go by the PC scan codes the period keyboard reported.
  const scanCodes = {
    ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79,
    PageUp: 73, PageDown: 81, Insert: 82, Delete: 83,
  };
  const controlCharacters = { Enter: 13, Escape: 27, Backspace: 8 };

  // The key as the game's kind and value (see WebMachine::KeyTyped), or null.
  function keyOf(e) {
    const altGraph = e.getModifierState && e.getModifierState('AltGraph');
    if ((e.ctrlKey || e.metaKey || e.altKey) && !altGraph) return null; // a shortcut
    if (e.key in controlCharacters) return [1, controlCharacters[e.key]];
    if (e.key in scanCodes) return [2, scanCodes[e.key]];
    const chars = [...e.key];
    if (chars.length === 1) return [0, chars[0].codePointAt(0)];
    return null;
  }

  // Keys go to the game while nothing else on the page has the focus.
  function gameHasFocus() {
    const focused = document.activeElement;
    return !focused || focused === document.body || focused === canvas || focused === stage;
  }

  // A key from elsewhere on the page (gamepad.js, touch.js), as [kind, value] of keyOf: what the
  // keyboard's key does. Before the game starts it starts the game.
  function pressKey(kind, value) {
    if (ended || failed) return;
    if (!started) {
      if (startGame) startGame();
      else gestured = true;
      return;
    }
    Module._slots_key(kind, value);
    if (wake) wake();
  }
  window.slotsPressKey = pressKey;

  window.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && e.altKey && !e.ctrlKey && !e.metaKey) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (e.code === 'KeyM' && e.altKey && !e.ctrlKey && !e.metaKey) {
      e.preventDefault();
      if (!e.repeat) setMuted(!muted);
      return;
    }
    if (ended || failed || !gameHasFocus()) return;
    const key = keyOf(e);
    if (!key) return;
    // Before the start Enter, Space or a letter starts the game (the key itself is not the
    // game's); no other key is taken.
    if (!started && key[0] !== 0 && e.key !== 'Enter') return;
    e.preventDefault(); // no scrolling, no searching, no leaving the page
    pressKey(key[0], key[1]);
  });

  // A tap on the screen pixel (x, y) (touch.js): the key of what is drawn there, if any.
  function tapScreen(x, y) {
    if (!started || ended || failed || !Module._slots_tap(x, y)) return false;
    if (wake) wake();
    return true;
  }

  // --- sound ----------------------------------------------------------------------
  // The speaker (speaker.js) runs speaker.wasm, the tone queue and the synthesiser, in an
  // audio worklet on the audio thread, so a tone begins within one render quantum of the
  // game playing it; browsers without audio worklets (or the page opened with
  // ?speaker=script) run it in a script processor on this thread. Browsers start sound
  // only on a gesture: the game starts with it and draws at once, while its first tone
  // waits until the sound runs or has failed (audioState). A speaker quiet for a while
  // stops the audio (see stopQuietAudio); the next tone starts it again.
  const speakerWasm = fetch('speaker.wasm').then(
    (r) => {
      if (!r.ok) throw new Error(`speaker.wasm could not be loaded (${r.status} ${r.statusText})`.replace(' )', ')'));
      return r.arrayBuffer();
    },
    (error) => {
      throw new Error('speaker.wasm could not be loaded (' + error.message + ')');
    },
  );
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
      silent('the speaker stopped.');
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
  // Browsers start sound only after a key, click or touch on the page (a gamepad's button
  // is none of them): a game started from a pad does not wait long for sound that cannot
  // come, and plays silently.
  const kUngesturedSoundStartMs = 500;

  // 0 while the sound starts, 1 once it runs, -1 when the game plays without it.
  let audioReady = 0;

  // A browser's first audio context may take seconds to make (chromium starts its audio
  // service then), so the page makes it while the player reads the start prompt; it stays
  // suspended until the start key resumes it.
  let preparedAudio = null;
  function prepareAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (started || preparedAudio || !Context || params.has('mute')) return;
    const worklet = !!window.AudioWorkletNode && params.get('speaker') !== 'script';
    try {
      preparedAudio = new Context({ latencyHint: worklet ? 0 : 'interactive' });
    } catch {
      preparedAudio = null; // made again, and reported, at the start
    }
  }

  // Gives 1 when the speaker runs, -1 when the game plays without sound.
  async function startAudio() {
    const begun = performance.now();
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      silent('this browser has no Web Audio.');
      return -1;
    }
    if (params.has('mute')) {
      silent('the sound is off in this address (mute).');
      return -1;
    }
    let node = null;
    try {
      const worklet = !!window.AudioWorkletNode && params.get('speaker') !== 'script';
      // The worklet's rendering costs microseconds on the audio thread, so it asks for
      // the device's shortest buffer; a script processor waits for this thread and
      // keeps the browser's usual one.
      audio = preparedAudio || new Context({ latencyHint: worklet ? 0 : 'interactive' });
      preparedAudio = null;
      const activated = !navigator.userActivation || navigator.userActivation.hasBeenActive;
      const startMs = activated ? kSoundStartMs : kUngesturedSoundStartMs;
      const running = Promise.race([resumeAudio(), new Promise((r) => setTimeout(r, startMs))]);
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
      if (audio.state !== 'running') throw new Error(`the sound did not start in ${startMs / 1000} s`);
      record.soundStartMs = performance.now() - begun;
      return 1;
    } catch (error) {
      console.warn(program + ': no sound (' + error.message + '); playing silently');
      silent(error.message + '; the game plays silently.');
      if (node) node.disconnect();
      if (audio) audio.close().catch(() => {});
      audio = null;
      speakerGone();
      return -1;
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

  // The audio's resume, counted while on its way.
  let resuming = 0;
  function resumeAudio() {
    resuming++;
    const done = () => resuming--;
    return audio.resume().finally(done);
  }

  function stopQuietAudio() {
    if (!audio) return;
    if (quietStop === 'suspend') {
      if (audio.state === 'running') audio.suspend();
    } else if (speakerConnected) {
      speakerNode.disconnect();
      speakerConnected = false;
    }
  }

  // A tone comes: the speaker's audio runs again (once the page is shown, when hidden).
  function wakeAudio() {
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
      resumeAudio().then(() => {
        if (performance.now() - asked > kSlowStartMs) quietStop = 'disconnect';
      }, () => {});
    }
  }

  // The page's clock at a time of the audio's clock, from the audio's clock as it stands
  // now and its fixed base latency. The page never asks the browser for the device's output
  // latency (outputLatency, getOutputTimestamp): in Firefox that question waits on the audio
  // thread, and while the audio thread waits on the page the tab stops for good.
  function onPageClock(contextTime) {
    return performance.now() + (contextTime - audio.currentTime + (audio.baseLatency || 0)) * 1000;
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

  // --- a hidden page --------------------------------------------------------------
  // A hidden page holds the game: a sleep that ends while the page is hidden resolves only
  // once it is shown again, and the sound is suspended meanwhile, so the game goes on
  // where it stood, tones and all.
  let resumeWhenShown = false;
  let whenShown = []; // the sleeps held
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      // A resume still on its way (a sound server may take a second to start again)
      // would leave the audio running while hidden: the suspend asked now follows it.
      if (audio && (audio.state === 'running' || resuming > 0)) {
        audio.suspend();
        resumeWhenShown = true;
      }
      return;
    }
    if (resumeWhenShown && audio) resumeAudio().catch(() => {});
    resumeWhenShown = false;
    const held = whenShown;
    whenShown = [];
    held.forEach((release) => release());
  });

  // --- the screen reader's words --------------------------------------------------
  // What the game's screen says in text (the game's words) goes to a visually hidden live
  // region, through words.js.
  const announce = document.getElementById('announce');
  const saying = import('./words.js')
    .then(({ liveRegion }) => liveRegion(announce))
    .catch(() => (text) => { announce.textContent = text; });
  function say(text) {
    saying.then((speak) => speak(text));
  }

  // --- the machine's calls --------------------------------------------------------
  window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    slots: {
      // Resolves on the start key or click. The sound starts then too: the game draws at
      // once, and its first tone waits for soundReady().
      start() {
        record.promptMs = performance.now();
        show(`Press Enter or click to play ${program}.`);
        requestAnimationFrame(() => setTimeout(prepareAudio));
        return new Promise((resolve) => {
          startGame = () => {
            if (started || failed) return;
            started = true;
            record.startMs = performance.now();
            overlay.hidden = true;
            canvas.focus({ preventScroll: true });
            resolve(1);
            // Making a browser's first audio context can hold this thread for a third of a
            // second (chromium starts its audio service then): the game draws its first
            // frame, and the audio starts once that frame is painted, or 100 ms on when
            // no frame comes to paint it.
            let begun = false;
            const beginAudio = () => {
              if (begun) return;
              begun = true;
              startAudio().then(
                (ready) => (audioReady = ready),
                () => (audioReady = -1),
              );
            };
            requestAnimationFrame(() => setTimeout(beginAudio));
            setTimeout(beginAudio, 100);
          };
          if (gestured) startGame();
        });
      },
      soundReady: () => audioReady,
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
      present(rgba, width, height, first, rows) {
        const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * rows * 4);
        nativeContext.putImageData(new ImageData(pixels.slice(), width, rows), 0, first);
        draw(first, first + rows);
        record.frames++;
        if (record.firstFrameMs === null) record.firstFrameMs = performance.now();
      },
      // Resolves after `ms` milliseconds, or at once when a key comes, to the milliseconds
      // a hidden page held the game beyond that.
      sleep(ms) {
        return new Promise((resolve) => {
          const timer = setTimeout(done, ms);
          function done() {
            clearTimeout(timer);
            wake = null;
            if (!document.hidden) {
              resolve(0);
              return;
            }
            const from = performance.now();
            whenShown.push(() => {
              record.heldMs += performance.now() - from;
              resolve(performance.now() - from);
            });
          }
          wake = done;
        });
      },
      keyWait(waiting) {
        waitingForKey = !!waiting;
        if (waiting) record.keyWaits++;
      },
      playTone(frequency, ticks) {
        if (record.queued.length < kRecordedTones) record.queued.push({ frequency, ticks });
        if (!tell) return;
        const now = performance.now();
        tonesWaiting.push({ ms: now, fromSilence: tonesSent === tonesBegun && now >= soundingUntilMs });
        tonesSent++;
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
          baseLatencyMs: (audio.baseLatency || 0) * 1000,
          gain: output ? output.gain.value : null, // 0 while the sound is off
        };
      },
      say,
      ended(problem) {
        if (failed) return;
        ended = true;
        waitingForKey = false;
        record.ended = true;
        record.problem = problem;
        if (audio) audio.close().catch(() => {});
        if (problem) show(`${program} stopped.`, { detail: problem, focus: 'again' });
        else show('The game is over. Thank you for playing.', { focus: 'again' });
        say(message.textContent);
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
      // The whole picture drawn again at once (what a change of size does).
      redraw() {
        layout = null;
        draw();
      },
    },
  };
  setMuted(muted);
  window.slotsPage = { program, pressKey, tapScreen, record, stage, started: () => started };

  stage.addEventListener('click', () => {
    if (started || failed) return;
    if (startGame) startGame();
    else gestured = true;
  });
  document.getElementById('again').addEventListener('click', () => location.reload());
  document.getElementById('retry').addEventListener('click', () => location.reload());

  // --- loading --------------------------------------------------------------------
  // The program's .wasm comes with its bytes counted, and is compiled then; its .js
  // instantiates it (instantiateWasm). A fault of the program after that (an abort, an
  // uncaught error out of its code) stops the game with the same kind of screen.
  message.textContent = `Loading ${program}\u2026`;
  const compiled = SlotsLoader.compile(program + '.wasm', showLoading);
  compiled.catch((problem) => fail(`${program} could not be loaded.`, problem));
  Module.instantiateWasm = (imports, receive) => {
    compiled
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch((error) => {
        if (!(error instanceof SlotsLoader.Problem)) fail(`${program} could not start.`, faultOf(error));
      });
    return {};
  };
  Module.onAbort = (what) => fail(`${program} stopped on a fault.`, faultOf(what));
  SlotsLoader.run(program + '.js').catch((problem) => fail(`${program} could not be loaded.`, problem));

  function faultOf(error) {
    const what = (error && error.message) || String(error);
    return new SlotsLoader.Problem(`The program stopped on a fault of its own (${what}).`,
                                   'Try again to start a new game; the game played so far is lost.');
  }
  // An error out of the program's code (its .js or its WebAssembly).
  function fromProgram(error, file = '') {
    if (typeof WebAssembly === 'object' && error instanceof WebAssembly.RuntimeError) return true;
    const own = new RegExp(`/${program}\\.js\\b`);
    return own.test(file) || own.test(String(error && error.stack));
  }
  window.addEventListener('error', (e) => {
    if (fromProgram(e.error, e.filename)) fail(`${program} stopped on a fault.`, faultOf(e.error || e.message));
  });
  window.addEventListener('unhandledrejection', (e) => {
    if (fromProgram(e.reason)) fail(`${program} stopped on a fault.`, faultOf(e.reason));
  });
})();

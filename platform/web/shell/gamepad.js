// Gamepads in the page, through the Gamepad API: each button of the mapping types the key
// the window's gamepads type (platform/sdl/gamepad.h), on the button's down edge, through
// play.js's slotsPressKey; Back (Select) types Q only when held for a second. Only pads in
// the browser's standard mapping, where the buttons have known places, are read. The pads
// are polled once a frame while one is connected, and not at all otherwise.
'use strict';

(function () {
  if (!navigator.getGamepads) return;

  // Standard button index: the key as play.js's [kind, value] (0 a character, 1 a control
  // character, 2 a scan code).
  const keys = new Map([
    [0, [1, 13]], // south: Enter, a coin or the highlighted entry
    [1, [0, 32]], // east: space, spin
    [3, [0, 97]], // north: A, AUTOMODE on
    [2, [0, 115]], // west: S, AUTOMODE off
    [9, [0, 99]], // Start: C, the service (or cashier) menu
    [12, [2, 72]], // d-pad up: the up arrow
    [13, [2, 80]], // d-pad down: the down arrow
  ]);
  const kBack = 8;
  const kQuit = [0, 113]; // Q
  const kQuitHoldMs = 1000;

  // Per pad (by its index): the buttons down at the last look, and since when Back is
  // held (null when it is up or has typed its Q).
  const seen = new Map();
  let polling = false;

  const isDown = (button) => !!button && (button.pressed || button.value > 0.5);

  function look() {
    const now = performance.now();
    const connected = new Set();
    for (const pad of navigator.getGamepads()) {
      if (!pad || !pad.connected) continue;
      connected.add(pad.index);
      if (pad.mapping !== 'standard') continue;
      let was = seen.get(pad.index);
      if (!was) {
        // A pad shows up in the browser with the press that woke it: that press counts.
        was = { down: [], backSince: null };
        seen.set(pad.index, was);
      }
      const down = pad.buttons.map(isDown);
      for (const [index, key] of keys) {
        if (down[index] && !was.down[index]) window.slotsPressKey(key[0], key[1]);
      }
      if (down[kBack] && !was.down[kBack]) was.backSince = now;
      if (!down[kBack]) was.backSince = null;
      if (was.backSince !== null && now - was.backSince >= kQuitHoldMs) {
        was.backSince = null;
        window.slotsPressKey(kQuit[0], kQuit[1]);
      }
      was.down = down;
    }
    for (const index of seen.keys()) {
      if (!connected.has(index)) seen.delete(index);
    }
    return connected.size > 0;
  }

  function pollGamepads() {
    polling = look();
    if (polling) requestAnimationFrame(pollGamepads);
  }

  function start() {
    if (polling) return;
    polling = true;
    requestAnimationFrame(pollGamepads);
  }

  // Browsers announce a pad, one plugged in before the page loaded too, at its first
  // press. The pads are not asked for before that: in headless Firefox the first look
  // starts a service that stalled the page's sound.
  window.addEventListener('gamepadconnected', start);
})();

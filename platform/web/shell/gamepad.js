// Gamepads, through the Gamepad API: each button of the key table (keys.js) types its key
// on the button's down edge, as the window's gamepads do (platform/sdl/gamepad.h); a key
// with `holdMs` (Back types Q) only once the button has been held that long. Only pads in
// the browser's standard mapping, where the buttons have known places, are read. The pads
// are polled once a frame while one is connected, and not at all otherwise.

import { keys } from './keys.js';

const isDown = (button) => !!button && (button.pressed || button.value > 0.5);

// `game.press(key)` takes each key (see play.js).
export function watchGamepads(game) {
  if (!navigator.getGamepads) return;
  const onPad = keys.filter((k) => k.pad !== undefined);

  // Per pad (by its index): the buttons down at the last look, and since when each held
  // button is down (deleted once it has typed its key).
  const seen = new Map();
  let polling = false;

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
        was = { down: [], since: new Map() };
        seen.set(pad.index, was);
      }
      const down = pad.buttons.map(isDown);
      for (const key of onPad) {
        const edge = down[key.pad] && !was.down[key.pad];
        if (!key.holdMs) {
          if (edge) game.press(key);
          continue;
        }
        if (edge) was.since.set(key.pad, now);
        if (!down[key.pad]) was.since.delete(key.pad);
        if (was.since.has(key.pad) && now - was.since.get(key.pad) >= key.holdMs) {
          was.since.delete(key.pad);
          game.press(key);
        }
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

  // Browsers announce a pad, one plugged in before the page loaded too, at its first press.
  // The pads are not asked for before that: in headless Firefox the first look starts a
  // service that stalled the page's sound.
  window.addEventListener('gamepadconnected', () => {
    if (polling) return;
    polling = true;
    requestAnimationFrame(pollGamepads);
  });
}

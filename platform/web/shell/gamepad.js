// Gamepads, through the Gamepad API: each button of the key table (keys.js) types its key
// on the button's down edge, as the window's gamepads do (platform/sdl/gamepad.h); a key
// with `holdMs` (Back types Q) only once the button has been held that long. Only pads in
// the browser's standard mapping, where the buttons have known places, are read. The pads
// are polled once a frame while one is connected, and not at all otherwise.
// A browser learns of pads only for a page that listens for them, and while one listens it
// looks at the system's devices 60 times a second (chromium's gamepad polling thread costs
// a game waiting for a key more than the page itself). So the page listens only when a pad
// is likely to be reached for: while loading and at the start prompt, and for a few seconds
// after the start and after each time the page is shown again or takes the focus; once a
// pad has been seen, for the rest of the page's life.

import { keys } from './keys.js';

const isDown = (button) => !!button && (button.pressed || button.value > 0.5);

// How long the page listens for a pad after the start, a showing or the focus.
export const kListenMs = 5000;

// `game.press(key)` takes each key (see play.js); `seen()` is called once a pad is seen.
// Gives listen(ms): listen for pads for `ms` milliseconds from now (Infinity: until a pad is
// seen, or a later listen(ms) shortens it), from the first call on.
export function watchGamepads(game, { seen: onSeen = () => {} } = {}) {
  if (!navigator.getGamepads) return () => {};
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
  let padSeen = false;
  let listening = false;
  let until = null; // ends the listening
  const connected = () => {
    if (!padSeen) {
      padSeen = true;
      clearTimeout(until);
      onSeen();
    }
    if (polling) return;
    polling = true;
    requestAnimationFrame(pollGamepads);
  };
  return function listen(ms) {
    if (padSeen) return;
    if (!listening) window.addEventListener('gamepadconnected', connected);
    listening = true;
    clearTimeout(until);
    if (ms === Infinity) return;
    until = setTimeout(() => {
      window.removeEventListener('gamepadconnected', connected);
      listening = false;
    }, ms);
  };
}

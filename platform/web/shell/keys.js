// The keys, written once. The game takes a key as a kind and a value (WebMachine::KeyTyped):
// a character by its code point, a control character (Enter, Escape, Backspace) by its
// code, or a key without a character by the PC scan code the period keyboard reported. The
// keyboard types every key the game could read; the on-screen buttons (touch.js) and the
// gamepad's buttons (gamepad.js) type the game's own keys of the table below.

// The kinds as the game numbers them (WebMachine::KeyKind).
export const Kind = Object.freeze({ character: 0, control: 1, scan: 2 });

const controlCharacters = { Enter: 13, Escape: 27, Backspace: 8 };
const scanCodes = {
  ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79,
  PageUp: 73, PageDown: 81, Insert: 82, Delete: 83,
};

// The key named as KeyboardEvent.key names it, as the game's { kind, value }, or null.
export function gameKey(name) {
  if (name in controlCharacters) return { kind: Kind.control, value: controlCharacters[name] };
  if (name in scanCodes) return { kind: Kind.scan, value: scanCodes[name] };
  const chars = [...name];
  return chars.length === 1 ? { kind: Kind.character, value: chars[0].codePointAt(0) } : null;
}

// The game's own keys: each with its name on the page, its keyboard key, its cap and what
// it does on the on-screen button, and the gamepad button (by its index in the browser's
// standard mapping) that types it; `holdMs`: only when held that long; `asksFirst`: the
// on-screen button types it only when pressed again (it ends the game).
export const keys = [
  { name: 'enter', key: 'Enter', cap: 'Enter', does: 'coin / choose', pad: 0 }, // south
  { name: 'space', key: ' ', cap: 'Space', does: 'spin', pad: 1 }, // east
  { name: 'a', key: 'a', cap: 'A', does: 'AUTOMODE on', pad: 3 }, // north
  { name: 's', key: 's', cap: 'S', does: 'AUTOMODE off', pad: 2 }, // west
  { name: 'c', key: 'c', cap: 'C', does: 'cashier', pad: 9 }, // Start
  { name: 'q', key: 'q', cap: 'Q', does: 'quit', pad: 8, holdMs: 1000, asksFirst: true }, // Back (Select)
  { name: 'up', key: 'ArrowUp', cap: '\u2191', does: 'menu up', pad: 12 },
  { name: 'down', key: 'ArrowDown', cap: '\u2193', does: 'menu down', pad: 13 },
].map((k) => Object.freeze({ ...k, ...gameKey(k.key) }));

// The key of a keydown as the game's { kind, value }, or null: only keys without Ctrl, Alt
// or Meta are the game's, so that the function keys, Tab and every shortcut stay the
// browser's and the system's.
export function keyOf(e) {
  const altGraph = e.getModifierState && e.getModifierState('AltGraph');
  if ((e.ctrlKey || e.metaKey || e.altKey) && !altGraph) return null;
  return gameKey(e.key);
}

// The keyboard on the page. `game`: { press(key), started(), over(), focused() } (see
// play.js); `fullScreen()`, `toggleSound()` and `cycleLook()` are the page's own shortcuts,
// Alt+Enter, Alt+M and Alt+L.
export function listenToKeyboard(game, { fullScreen, toggleSound, cycleLook }) {
  window.addEventListener('keydown', (e) => {
    const page = e.altKey && !e.ctrlKey && !e.metaKey;
    const shortcut = page && (e.key === 'Enter' ? fullScreen : { KeyM: toggleSound, KeyL: cycleLook }[e.code]);
    if (shortcut) {
      e.preventDefault();
      if (!e.repeat) shortcut();
      return;
    }
    if (game.over() || !game.focused()) return;
    const key = keyOf(e);
    if (!key) return;
    // Before the start Enter, Space or a letter starts the game (the key itself is not the
    // game's); no other key is taken.
    if (!game.started() && key.kind !== Kind.character && e.key !== 'Enter') return;
    e.preventDefault(); // no scrolling, no searching, no leaving the page
    game.press(key);
  });
}

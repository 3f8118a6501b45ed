// The page on a touch screen: the game's keys (keys.js) as large buttons beside or below the
// picture, and taps on the picture's own key legends and menu entries. A button press goes
// the keyboard's way into the game (game.press), so the key buffer's rules hold for it alike.

import { askingFirst } from './confirm.js';
import { keys } from './keys.js';
import { screenPixel, stage } from './screen.js';

const kPressShownMs = 120;

// `game`: { press(key), tap(x, y), started(), over(), touchScreen() } (see play.js);
// touchScreen() is called once the page takes the touch screen's ways.
export function setUpTouch(game) {
  const pad = document.createElement('div');
  pad.id = 'pad';
  pad.setAttribute('role', 'group');
  pad.setAttribute('aria-label', 'Keys');
  for (const k of keys) pad.appendChild(keyButton(k, game));

  // A tap on the picture: the key of what is drawn there, if any.
  stage.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'mouse' || !game.started()) return;
    const at = screenPixel(e.clientX, e.clientY);
    if (at) game.tap(at[0], at[1]);
  });

  // The page's way on a touch screen, once taken (body.touch styles it; touch.css).
  let touchScreen = false;
  function touchMode() {
    if (touchScreen) return;
    touchScreen = true;
    document.body.classList.add('touch');
    stage.after(pad);
    game.touchScreen();
  }
  if (window.matchMedia('(pointer: coarse)').matches) touchMode();
  window.addEventListener('touchstart', touchMode, { passive: true, once: true });
  // No scrolling or zooming of the page while playing.
  document.addEventListener('touchmove', (e) => {
    if (touchScreen) e.preventDefault();
  }, { passive: false });
}

function keyButton(k, game) {
  const button = document.createElement('button');
  button.type = 'button';
  button.dataset.key = k.name;
  button.setAttribute('aria-label', k.cap + ': ' + k.does);
  const cap = document.createElement('b');
  cap.textContent = k.cap;
  const does = document.createElement('span');
  does.textContent = k.does;
  button.append(cap, does);
  // During a game a key that ends it asks first.
  const confirmed = k.asksFirst ? askingFirst(button, does, () => 'again to ' + k.does) : () => true;
  const press = () => {
    if (!game.started() || game.over() || confirmed()) game.press(k);
  };
  let shownAt = 0;
  let pressed = false; // pressed on the finger's landing
  // A press counts at once, on the finger's landing: no wait for a click. The game's first
  // key (which also starts its sound) waits for the finger to lift, since browsers start
  // sound only then.
  button.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    button.classList.add('down');
    shownAt = performance.now();
    pressed = game.started();
    if (pressed) press();
  });
  const release = () => {
    const left = kPressShownMs - (performance.now() - shownAt);
    setTimeout(() => button.classList.remove('down'), Math.max(0, left));
  };
  button.addEventListener('pointerup', release);
  button.addEventListener('pointercancel', release);
  button.addEventListener('click', () => {
    if (!pressed) press();
    pressed = false;
  });
  return button;
}

// The page on a touch screen: the keys the game reads as large buttons beside or below the
// picture, taps on the picture's own key legends and menu entries. A button press goes the
// keyboard's way into the game (play.js's pressKey), so the key buffer's rules hold for it alike.
'use strict';

(function () {
  const page = window.slotsPage;
  if (!page) return;
  const { stage } = page;

  // --- the keys ---------------------------------------------------------------------------
  // Each: its cap, what it does, and the key as the game takes it (play.js's keyOf).
  const keys = [
    { cap: 'Enter', does: 'coin / choose', key: [1, 13], name: 'enter' },
    { cap: 'Space', does: 'spin', key: [0, 32], name: 'space' },
    { cap: 'A', does: 'AUTOMODE on', key: [0, 97], name: 'a' },
    { cap: 'S', does: 'AUTOMODE off', key: [0, 115], name: 's' },
    { cap: 'C', does: 'cashier', key: [0, 99], name: 'c' },
    { cap: 'Q', does: 'quit', key: [0, 113], name: 'q' },
    { cap: '\u2191', does: 'menu up', key: [2, 72], name: 'up' },
    { cap: '\u2193', does: 'menu down', key: [2, 80], name: 'down' },
  ];
  const pad = document.createElement('div');
  pad.id = 'pad';
  pad.setAttribute('role', 'group');
  pad.setAttribute('aria-label', 'Keys');
  const kPressShownMs = 120;

  for (const k of keys) {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.key = k.name;
    button.setAttribute('aria-label', k.cap + ': ' + k.does);
    const cap = document.createElement('b');
    cap.textContent = k.cap;
    const does = document.createElement('span');
    does.textContent = k.does;
    button.append(cap, does);
    let shownAt = 0;
    let pressed = false; // pressed on the finger's landing
    // A press counts at once, on the finger's landing: no wait for a click. The game's
    // first key (which also starts its sound) waits for the finger to lift, since browsers
    // start sound only then.
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      button.classList.add('down');
      shownAt = performance.now();
      pressed = page.started();
      if (pressed) page.pressKey(k.key[0], k.key[1]);
    });
    const release = () => {
      const left = kPressShownMs - (performance.now() - shownAt);
      setTimeout(() => button.classList.remove('down'), Math.max(0, left));
    };
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('click', () => {
      if (!pressed) page.pressKey(k.key[0], k.key[1]);
      pressed = false;
    });
    pad.appendChild(button);
  }

  // --- taps on the picture ------------------------------------------------------------------
  // The picture's pixel under a point of the page, or null off the picture.
  function screenPixel(clientX, clientY) {
    const p = page.record.picture;
    if (!p) return null;
    const r = stage.getBoundingClientRect();
    const ratio = p.outW / r.width;
    const x = ((clientX - r.left) * ratio - p.x) / p.w;
    const y = ((clientY - r.top) * ratio - p.y) / p.h;
    if (x < 0 || x >= 1 || y < 0 || y >= 1) return null;
    return [Math.floor(x * p.screenW), Math.floor(y * p.screenH)];
  }
  stage.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'mouse' || !page.started()) return;
    const at = screenPixel(e.clientX, e.clientY);
    if (at) page.tapScreen(at[0], at[1]);
  });

  // --- the page on a touch screen -----------------------------------------------------------
  function touchMode() {
    if (document.body.classList.contains('touch')) return;
    document.body.classList.add('touch');
    document.getElementById('stage').after(pad);
  }
  if (window.matchMedia('(pointer: coarse)').matches) touchMode();
  window.addEventListener('touchstart', touchMode, { passive: true, once: true });
  // No scrolling or zooming of the page while playing.
  document.addEventListener(
    'touchmove',
    (e) => {
      if (document.body.classList.contains('touch')) e.preventDefault();
    },
    { passive: false },
  );
})();

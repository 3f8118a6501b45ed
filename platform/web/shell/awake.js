// The screen kept on while the game plays by itself (a spin, automatic play): the page
// holds a Screen Wake Lock while the game runs without waiting for a key, lets it go when
// the game waits for one, and takes it again when a hidden page (whose lock the browser
// let go) is shown again. Where the browser has no wake lock, or refuses one, the screen
// goes dark as the system decides, and nothing else changes.

import { tell } from './events.js';

let wanted = false;
let lock = null;
let asking = false;

async function take() {
  if (!wanted || lock || asking || document.hidden || !navigator.wakeLock) return;
  asking = true;
  try {
    const taken = await navigator.wakeLock.request('screen');
    lock = taken;
    taken.addEventListener('release', () => {
      if (lock === taken) lock = null;
      tell('awake', { held: false });
    });
    tell('awake', { held: true });
  } catch {
    // refused (a page without the focus, a low battery): the screen goes dark as usual
  } finally {
    asking = false;
  }
  if (!wanted) letGo();
}

function letGo() {
  const held = lock;
  lock = null;
  if (held) held.release().catch(() => {});
}

// The screen is to stay on (`on`), or may go dark again.
let watching = false;
export function keepAwake(on) {
  if (!watching) {
    watching = true;
    document.addEventListener('visibilitychange', () => {
      if (!document.hidden) take();
    });
  }
  wanted = on;
  if (on) take();
  else letGo();
}

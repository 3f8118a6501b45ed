// The sound switched off and on (the Sound button, Alt+M): tones still play in time,
// unheard, and the choice is kept for the next visit (settings.js); so is the volume beside
// it (0 to 100 in tens, the level its square, as in the window), which muting leaves as it is.

import { tell } from './events.js';
import { keep, kept } from './settings.js';

const listeners = [];
let off = kept('slots-muted', ['0', '1'], '0') === '1';
let button = null;
const kVolumes = Array.from({ length: 11 }, (_, i) => String(i * 10));
let volume = Number(kept('slots-volume', kVolumes, '100'));

export const muted = () => off;
// The output's level: nothing while muted, else the volume's.
export const level = () => (off ? 0 : (volume / 100) ** 2);

// `take(muted)` follows each switch and each change of the volume, and this one.
export function onMuted(take) {
  listeners.push(take);
  take(off);
}

function setMuted(m) {
  off = m;
  keep('slots-muted', m ? '1' : '0');
  if (button) {
    button.textContent = m ? 'Sound off' : 'Sound on';
    button.setAttribute('aria-pressed', String(m));
  }
  for (const take of listeners) take(m);
  tell('muted', { muted: m });
}
export const toggleMuted = () => setMuted(!off);

// The Sound button: `b` switches the sound and shows its state; the volume's slider goes
// after it.
export function setUpMute(b) {
  button = b;
  button.addEventListener('click', (e) => {
    e.currentTarget.blur();
    toggleMuted();
  });
  const slider = document.createElement('input');
  slider.type = 'range';
  slider.id = 'volume';
  slider.min = '0';
  slider.max = '100';
  slider.step = '10';
  slider.value = String(volume);
  slider.title = "The sound's volume";
  slider.setAttribute('aria-label', 'Volume');
  button.after(slider);
  slider.addEventListener('input', () => {
    volume = Number(slider.value);
    keep('slots-volume', String(volume));
    for (const take of listeners) take(off);
    tell('volume', { volume });
  });
  // The game's keys (the arrows among them) are the game's again once the volume is set.
  slider.addEventListener('change', () => slider.blur());
  setMuted(off);
}

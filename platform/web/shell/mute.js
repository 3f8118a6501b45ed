// The sound switched off and on (the Sound button, Alt+M): tones still play in time,
// unheard, and the choice is kept for the next visit; so is the volume beside it (0 to 100,
// the level its square, as in the window), which muting leaves as it is.

import { tell } from './events.js';
import { keep, keptNumber } from './settings.js';

const button = document.getElementById('mute');
const listeners = [];
let off = false;
try {
  off = localStorage.getItem('slots-muted') === '1';
} catch {}

export const muted = () => off;
let volume = keptNumber('slots-volume', 0, 100, 100);
// The output's level: nothing while muted, else the volume's.
export const level = () => (off ? 0 : (volume / 100) ** 2);

// `take(muted)` follows each switch, and this one.
export function onMuted(take) {
  listeners.push(take);
  take(off);
}

function setMuted(m) {
  off = m;
  try {
    localStorage.setItem('slots-muted', m ? '1' : '0');
  } catch {}
  button.textContent = m ? 'Sound off' : 'Sound on';
  button.setAttribute('aria-pressed', String(m));
  for (const take of listeners) take(m);
  tell('muted', { muted: m });
}
export const toggleMuted = () => setMuted(!off);

const slider = document.createElement('input');
slider.type = 'range';
slider.id = 'volume';
slider.min = '0';
slider.max = '100';
slider.step = '10';
slider.value = String(volume);
slider.title = 'The sound\'s volume';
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

button.addEventListener('click', (e) => {
  e.currentTarget.blur();
  toggleMuted();
});
setMuted(off);

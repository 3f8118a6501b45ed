// The sound switched off and on (the Sound button, Alt+M): tones still play in time,
// unheard, and the choice is kept for the next visit (settings.js).

import { tell } from './events.js';
import { keep, kept } from './settings.js';

const listeners = [];
let off = kept('slots-muted', ['0', '1'], '0') === '1';
let button = null;

export const muted = () => off;

// `take(muted)` follows each switch, and this one.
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

// The Sound button: `b` switches the sound and shows its state.
export function setUpMute(b) {
  button = b;
  button.addEventListener('click', (e) => {
    e.currentTarget.blur();
    toggleMuted();
  });
  setMuted(off);
}

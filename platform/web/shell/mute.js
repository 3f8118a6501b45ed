// The sound switched off and on (the Sound button, Alt+M): tones still play in time,
// unheard, and the choice is kept for the next visit.

import { tell } from './events.js';

const button = document.getElementById('mute');
const listeners = [];
let off = false;
try {
  off = localStorage.getItem('slots-muted') === '1';
} catch {}

export const muted = () => off;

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

button.addEventListener('click', (e) => {
  e.currentTarget.blur();
  toggleMuted();
});
setMuted(off);

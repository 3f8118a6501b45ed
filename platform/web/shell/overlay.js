// What the page shows over the game: the files on their way, the start prompt, the end and
// every failure, each with what the player can do; and the note beside the keys.

// The page's elements for all this, by id, given by setUpOverlay().
let overlay = null;
let message = null;
let cause = null;
let loading = null;
let progress = null;
let bytes = null;
let note = null;
let others = null;
const buttons = {}; // 'again' and 'retry'

// Takes the elements from `page` (the document): #overlay, its #message, #cause, #loading,
// #progress, #bytes, the buttons #again and #retry (`onAgain()`, `onRetry()` when pressed)
// and the link #others; and the header's #note.
export function setUpOverlay(page, { onAgain, onRetry }) {
  const get = (id) => page.getElementById(id);
  [overlay, message, cause, loading, progress, bytes, note, others] =
    ['overlay', 'message', 'cause', 'loading', 'progress', 'bytes', 'note', 'others'].map(get);
  buttons.again = get('again');
  buttons.retry = get('retry');
  buttons.again.addEventListener('click', onAgain);
  buttons.retry.addEventListener('click', onRetry);
}

// `text`, with `detail` below it, and the button `focus` ('again', 'retry' or none), which
// takes the keyboard's focus.
export function show(text, { detail = '', focus = '' } = {}) {
  message.textContent = text;
  cause.textContent = detail;
  cause.hidden = !detail;
  loading.hidden = true;
  overlay.hidden = false;
  for (const [id, button] of Object.entries(buttons)) {
    button.hidden = id !== focus;
    if (id === focus) button.focus();
  }
  // The way to other programs shows only with the end or a failure, never where a tap starts
  // the game.
  others.hidden = !focus;
}

// The game cannot start or go on: `what` happened, `detail` says why and what to do.
export function showProblem(what, detail) {
  overlay.classList.add('problem');
  show(what, { detail, focus: 'retry' });
}

export function hide() {
  overlay.hidden = true;
}

// The files on their way: `text`, and how many of their bytes have come (`total` 0 when
// the page does not know it).
export function showLoading(text) {
  message.textContent = text;
}
export function showBytes(received, total) {
  const kib = (n) => Math.round(n / 1024).toLocaleString('en');
  const whole = total > 0 && received <= total;
  if (whole) {
    progress.max = total;
    progress.value = received;
  } else {
    progress.removeAttribute('value');
  }
  bytes.textContent = whole ? `${kib(received)} of ${kib(total)} KiB` : `${kib(received)} KiB`;
}

// Notes beside the keys, each of its own kind: why the game plays without sound ('sound'),
// the copy for playing without network ('copy'), a screenshot that failed ('screenshot').
// '' takes a kind's note back.
const notes = new Map();
export function showNote(text, kind = 'sound', title = '') {
  if (text) notes.set(kind, { text, title });
  else notes.delete(kind);
  note.textContent = [...notes.values()].map((n) => n.text).join(' \u00b7 ');
  note.title = [...notes.values()].map((n) => n.title || n.text).join('\n'); // the whole, where it is cut short
  note.hidden = notes.size === 0;
}


// Controls that ask first: a press that would lose the game in progress only arms the
// control, which then says what a second press does; a second press within a few seconds
// acts. The gamepad's Back asks in its own way, by being held (gamepad.js).

const kArmedMs = 3000;

// Gives press(): false on a first press, which shows `question()` in `words` (an element of
// `control`) for a while; true on a second press within that while, and the words return.
export function askingFirst(control, words, question) {
  let armed = null;
  let before = '';
  const disarm = () => {
    clearTimeout(armed);
    armed = null;
    words.textContent = before;
    control.classList.remove('asking');
  };
  return () => {
    if (armed) {
      disarm();
      return true;
    }
    before = words.textContent;
    words.textContent = question();
    control.classList.add('asking');
    armed = setTimeout(disarm, kArmedMs);
    return false;
  };
}

// The game's words for a screen reader: what its screen's text says, as the game tells it
// (platform/words.h). liveRegion(region) gives say(text), which adds the text to the live
// region as a paragraph of its own, so that a screen reader reads it once. A text said
// again at once (within kRepeatMs) is said only once, and the region keeps only its last
// few paragraphs, so it stays short.

const kKeep = 3;
const kRepeatMs = 1500;

export function liveRegion(region) {
  let last = '';
  let lastAt = -Infinity;
  return function say(text) {
    const words = String(text).replace(/\s+/g, ' ').trim();
    if (!words) return;
    const at = performance.now();
    if (words === last && at - lastAt < kRepeatMs) return;
    last = words;
    lastAt = at;
    const line = region.ownerDocument.createElement('p');
    line.textContent = words;
    region.appendChild(line);
    while (region.childElementCount > kKeep) region.firstElementChild.remove();
  };
}

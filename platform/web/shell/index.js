// The index: says whether this browser keeps the programs for playing without a network,
// and takes a newer build when one was kept before (a first copy waits for a game).

import { copyWords, keepCopy } from './offline.js';

const line = document.getElementById('copy');
keepCopy(null, (state, why) => {
  const words = copyWords(state, why);
  if (words) line.textContent = words[1];
  line.hidden = !words;
}, { onlyIfKept: true });

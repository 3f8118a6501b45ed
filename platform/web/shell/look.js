// The monitor's look on the page, as in the window: the picture sharp, smooth or with
// scanlines (the button "Look", Alt+L), and on the monochrome program the phosphor, amber,
// green or white (the button "Phosphor"). Both only change what the picture shows, never the
// game's screen, and are kept for the next visit.

import { tell } from './events.js';
import * as table from './look_table.js';
import { looks, setColours, setLook } from './screen.js';
import { keep, kept } from './settings.js';

// Each phosphor's colours (0xRRGGBB), the window's (platform/look_table.h): the dark glass
// and the lit dot. Amber is the monochrome screen's own; the others take its place in the
// picture, its shades in between mapped alike.
const phosphors = {
  amber: { dark: table.kAmberDark, lit: table.kAmberLit },
  green: { dark: table.kGreenDark, lit: table.kGreenLit },
  white: { dark: table.kWhiteDark, lit: table.kWhiteLit },
};
const kAmber = phosphors.amber;
const channels = (c) => [(c >> 16) & 255, (c >> 8) & 255, c & 255];

let look = kept('slots-look', looks, 'sharp');
let phosphor = kept('slots-phosphor', Object.keys(phosphors), 'amber');
let monochrome = false;
let lookButton = null;
let phosphorButton = null;

// The colour `name` shows for the amber screen's colour with red `r`: the same share of the
// way from its dark glass to its lit dot.
function phosphorColour(name, r) {
  const { dark, lit } = phosphors[name];
  const [r0] = channels(kAmber.dark);
  const [r1] = channels(kAmber.lit);
  const t = Math.min(1, Math.max(0, (r - r0) / (r1 - r0)));
  const d = channels(dark);
  const l = channels(lit);
  return d.map((v, i) => Math.round(v + t * (l[i] - v)));
}

function show() {
  setLook(look);
  setColours(monochrome && phosphor !== 'amber' ? (r) => phosphorColour(phosphor, r) : null);
  lookButton.textContent = `Look: ${look}`;
  if (phosphorButton) phosphorButton.textContent = `Phosphor: ${phosphor}`;
  tell('look', { look, phosphor: monochrome ? phosphor : null });
}

const next = (list, now) => list[(list.indexOf(now) + 1) % list.length];

// The next look: sharp, smooth, scanlines, sharp again.
export function cycleLook() {
  look = next(looks, look);
  keep('slots-look', look);
  show();
}

export function cyclePhosphor() {
  if (!monochrome) return;
  phosphor = next(Object.keys(phosphors), phosphor);
  keep('slots-phosphor', phosphor);
  show();
}

function button(id, title, act) {
  const b = document.createElement('button');
  b.type = 'button';
  b.id = id;
  b.title = title;
  b.addEventListener('click', (e) => {
    e.currentTarget.blur();
    act();
  });
  return b;
}

// The buttons go first in `controls` (the header's group of buttons); `isMonochrome`: the
// program's screen is the monochrome one, which has a phosphor to choose.
export function setUpLook(controls, isMonochrome) {
  monochrome = isMonochrome;
  lookButton = button('look', 'The picture sharp, smooth or with scanlines (Alt+L)', cycleLook);
  if (monochrome) phosphorButton = button('phosphor', 'The colour of the monochrome screen', cyclePhosphor);
  controls.prepend(...[lookButton, phosphorButton].filter(Boolean));
  show();
}

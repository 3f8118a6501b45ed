// The game's screen on the page's canvas in one of the monitor's looks, and the page full
// screen. The picture keeps its 4:3 aspect at any size. The looks:
//   sharp      the screen's pixels blown up by whole factors to about the picture's size
//              (nearest neighbour), then smoothly scaled to the picture, so that no pixel is
//              more than about one pixel blurred. The factors stop at a few times the
//              screen's size, where more sharpness would not show, so the intermediate
//              picture and its cost do not grow with the display.
//   smooth     the screen's pixels scaled linearly to the picture.
//   scanlines  sharp, each line of the screen a lit band with a darker gap below it, in
//              proportion at any scale, fading out where a line is under about two and a
//              half canvas rows (scanlines.js, the window's rule and numbers).
// The screen's own pixels stay as the game drew them; the colours the picture shows may be
// mapped on the way (a monochrome monitor's phosphor). Each frame redraws only the rows that
// changed.

import { tell } from './events.js';
import { scanlineLights } from './scanlines.js';
import * as table from './look_table.js';

// The stage (the picture's place on the page) and its canvas, given by setUpScreen().
export let stage = null;
export let canvas = null;
let view = null;
// The screen's own pixels, and the same blown up by whole factors.
const native = document.createElement('canvas');
const nativeContext = native.getContext('2d', { alpha: false });
const scaled = document.createElement('canvas');
const scaledContext = scaled.getContext('2d', { alpha: false });
// The screen's pixels in the colours shown, when they are mapped (setColours).
const mapped = document.createElement('canvas');
const mappedContext = mapped.getContext('2d', { alpha: false, willReadFrequently: true });
let colourMap = null; // the shown colour of each screen colour, by its red: 256 x RGB
const source = () => (colourMap ? mapped : native);

export const looks = Object.freeze(['sharp', 'smooth', 'scanlines']);
let look = 'sharp';
// The scanlines' light, one canvas pixel a row of the picture, multiplied over it (the
// window's numbers, platform/look_table.h).
const scanlines = document.createElement('canvas');
scanlines.width = 1;
scanlines.height = 0;
let scanlinesFor = ''; // the picture's height and the screen's lines they were made for
let darkening = 0; // the most light a row loses, 0 when the bands do not show

function fitScanlines(h, lines) {
  if (scanlinesFor === `${h}x${lines}`) return;
  scanlinesFor = `${h}x${lines}`;
  const lights = scanlineLights(h, lines, table);
  darkening = 1 - Math.min(256, ...lights) / 256;
  scanlines.height = h;
  const c = scanlines.getContext('2d');
  const column = c.createImageData(1, h);
  lights.forEach((light, y) => column.data.fill(Math.min(255, light), y * 4, y * 4 + 3));
  for (let y = 0; y < h; y++) column.data[y * 4 + 3] = 255;
  c.putImageData(column, 0, 0);
}

const kMostScaledFactor = table.kMostSharpFactor;
const kMostScaledSize = table.kMostSharpSize;
let layout = null; // the sizes the canvas was last drawn at
let picture = null; // where the picture was last drawn (see the event 'drawn')

// The picture on `canvasElement`, filling `stageElement` (whose size it follows); named for
// screen readers by the program and its screen.
export function setUpScreen(stageElement, canvasElement, program, description) {
  stage = stageElement;
  canvas = canvasElement;
  view = canvas.getContext('2d', { alpha: false });
  canvas.setAttribute('aria-label', `The screen of ${program} (${description})`);
  new ResizeObserver(() => draw()).observe(stage);
}

// Draws the screen's rows `first` to `last` (all of them when the canvas or the picture's
// place changed since the last frame).
function draw(first = 0, last = native.height) {
  if (native.width === 0 || !view) return;
  const ratio = window.devicePixelRatio || 1;
  const outW = Math.max(1, Math.round(stage.clientWidth * ratio));
  const outH = Math.max(1, Math.round(stage.clientHeight * ratio));
  let w = outW;
  let h = outH;
  if (outW * 3 > outH * 4) w = Math.min(outW, Math.round((outH * 4) / 3));
  else h = Math.min(outH, Math.round((outW * 3) / 4));
  const x = Math.floor((outW - w) / 2);
  const y = Math.floor((outH - h) / 2);
  const factor = (shown, size) =>
    Math.max(1, Math.min(Math.ceil(shown / size), kMostScaledFactor, Math.floor(kMostScaledSize / size)));
  const fx = factor(w, native.width);
  const fy = factor(h, native.height);
  const now = [outW, outH, native.width, native.height, fx, fy, look, !!colourMap].join();
  if (now !== layout) {
    layout = now;
    first = 0;
    last = native.height;
    // A canvas given a size is cleared to black (it has no alpha).
    canvas.width = outW;
    canvas.height = outH;
    scaled.width = native.width * fx;
    scaled.height = native.height * fy;
  }
  if (first >= last) return;
  const from = source();
  const smooth = look === 'smooth';
  if (!smooth) {
    scaledContext.imageSmoothingEnabled = false;
    scaledContext.drawImage(from, 0, first, native.width, last - first, 0, first * fy, scaled.width, (last - first) * fy);
  }
  // The band of the picture these rows cover, with the pixels either side that the smooth
  // scaling blends in (two of the intermediate picture's, or one of the screen's).
  const perRow = h / native.height;
  const margin = Math.ceil(smooth ? perRow : (2 * h) / scaled.height) + 1;
  const top = Math.max(y, Math.floor(y + first * perRow) - margin);
  const bottom = Math.min(y + h, Math.ceil(y + last * perRow) + margin);
  view.save();
  view.beginPath();
  view.rect(x, top, w, bottom - top);
  view.clip();
  view.imageSmoothingEnabled = true;
  view.imageSmoothingQuality = 'low';
  view.drawImage(smooth ? from : scaled, x, y, w, h);
  if (look === 'scanlines') fitScanlines(h, native.height);
  if (look === 'scanlines' && darkening > 0) {
    view.globalCompositeOperation = 'multiply';
    view.imageSmoothingEnabled = false;
    view.drawImage(scanlines, x, y, w, h);
  }
  view.restore();
  picture = { x, y, w, h, outW, outH, scaledW: smooth ? 0 : scaled.width, scaledH: smooth ? 0 : scaled.height,
    screenW: native.width, screenH: native.height, look, darkening: look === 'scanlines' ? darkening : 0 };
  tell('drawn', picture);
  if (canvas.style.cursor !== 'none') canvas.style.cursor = 'none'; // a style set anew each frame costs a style pass
}

export function openScreen(width, height) {
  native.width = width;
  native.height = height;
  mapped.width = width;
  mapped.height = height;
}

// The picture in `name`, one of `looks`.
export function setLook(name) {
  if (!looks.includes(name)) throw new Error('no look ' + name);
  look = name;
  draw();
}

// The colours shown: `map` (a function from [r, g, b] to [r, g, b], used only for the
// screen's own colours, told apart by their red) or null for the screen's own.
export function setColours(map) {
  if (map) {
    colourMap = new Uint8ClampedArray(256 * 3);
    for (let r = 0; r < 256; r++) colourMap.set(map(r), r * 3);
  } else {
    colourMap = null;
  }
  if (colourMap && native.width > 0) {
    const whole = nativeContext.getImageData(0, 0, native.width, native.height);
    mapColours(whole.data);
    mappedContext.putImageData(whole, 0, 0);
  }
  draw();
}

function mapColours(rgba) {
  for (let i = 0; i < rgba.length; i += 4) {
    const at = rgba[i] * 3;
    rgba[i] = colourMap[at];
    rgba[i + 1] = colourMap[at + 1];
    rgba[i + 2] = colourMap[at + 2];
  }
}

// Rows `first` to `first + rows` of the screen changed: `pixels` (a Uint8ClampedArray, which
// may be a view of the program's memory) holds them, RGBA.
export function present(pixels, width, first, rows) {
  const rowsNow = new ImageData(pixels.slice(), width, rows);
  nativeContext.putImageData(rowsNow, 0, first);
  if (colourMap) {
    mapColours(rowsNow.data);
    mappedContext.putImageData(rowsNow, 0, first);
  }
  draw(first, first + rows);
}

// The whole picture drawn again at once (what a change of size does).
export function redraw() {
  layout = null;
  draw();
}

// The picture as the player sees it, at exactly 4:3 (its canvas region, by at most a pixel
// scaled to that shape), as a PNG blob; null before the game has drawn.
export function pictureBlob() {
  const p = picture;
  if (!p) return Promise.resolve(null);
  const height = Math.max(3, Math.round(p.h / 3) * 3);
  const shot = document.createElement('canvas');
  shot.width = (height / 3) * 4;
  shot.height = height;
  const c = shot.getContext('2d', { alpha: false });
  c.imageSmoothingEnabled = true;
  c.imageSmoothingQuality = 'low';
  c.drawImage(canvas, p.x, p.y, p.w, p.h, 0, 0, shot.width, shot.height);
  return new Promise((resolve, reject) =>
    shot.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('the picture could not be made a PNG'))), 'image/png'));
}

// The screen as the game drew it, as RGB rows (before any scaling or change of colour).
export function screenRgb() {
  const data = nativeContext.getImageData(0, 0, native.width, native.height).data;
  const rgb = new Uint8Array(native.width * native.height * 3);
  for (let i = 0, j = 0; i < data.length; i += 4) {
    rgb[j++] = data[i];
    rgb[j++] = data[i + 1];
    rgb[j++] = data[i + 2];
  }
  return { width: native.width, height: native.height, rgb };
}

// The screen's pixel [x, y] under a point of the page, or null off the picture.
export function screenPixel(clientX, clientY) {
  const p = picture;
  if (!p) return null;
  const r = stage.getBoundingClientRect();
  const ratio = p.outW / r.width;
  const x = ((clientX - r.left) * ratio - p.x) / p.w;
  const y = ((clientY - r.top) * ratio - p.y) / p.h;
  if (x < 0 || x >= 1 || y < 0 || y >= 1) return null;
  return [Math.floor(x * p.screenW), Math.floor(y * p.screenH)];
}

// The game alone fills the screen, or the page comes back.
export function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
}

// The game's screen on the page's canvas, with the window's sharp scaling, and the page full
// screen. The screen's pixels are blown up by whole factors to about the 4:3 picture's size
// (nearest neighbour), then smoothly scaled to the picture, so that no pixel is more than
// about one pixel blurred and the picture keeps its 4:3 aspect at any size. The factors
// stop at a few times the screen's size, where more sharpness would not show, so the
// intermediate picture and its cost do not grow with the display. Each frame redraws only
// the rows that changed.

import { tell } from './events.js';

export const stage = document.getElementById('stage');
export const canvas = document.getElementById('screen');
const view = canvas.getContext('2d', { alpha: false });
// The screen's own pixels, and the same blown up by whole factors.
const native = document.createElement('canvas');
const nativeContext = native.getContext('2d', { alpha: false });
const scaled = document.createElement('canvas');
const scaledContext = scaled.getContext('2d', { alpha: false });

const kMostScaledFactor = 4;
const kMostScaledSize = 2048;
let layout = null; // the sizes the canvas was last drawn at
let picture = null; // where the picture was last drawn (see the event 'drawn')

// The canvas's name for screen readers: the program and its screen.
export function nameScreen(program, description) {
  canvas.setAttribute('aria-label', `The screen of ${program} (${description})`);
}

// Draws the screen's rows `first` to `last` (all of them when the canvas or the picture's
// place changed since the last frame).
function draw(first = 0, last = native.height) {
  if (native.width === 0) return;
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
  const now = [outW, outH, native.width, native.height, fx, fy].join();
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
  scaledContext.imageSmoothingEnabled = false;
  scaledContext.drawImage(native, 0, first, native.width, last - first, 0, first * fy, scaled.width, (last - first) * fy);
  // The band of the picture these rows cover, with the two intermediate pixels either side
  // that the smooth scaling blends in.
  const perRow = h / native.height;
  const margin = Math.ceil((2 * h) / scaled.height) + 1;
  const top = Math.max(y, Math.floor(y + first * perRow) - margin);
  const bottom = Math.min(y + h, Math.ceil(y + last * perRow) + margin);
  view.save();
  view.beginPath();
  view.rect(x, top, w, bottom - top);
  view.clip();
  view.imageSmoothingEnabled = true;
  view.imageSmoothingQuality = 'low';
  view.drawImage(scaled, x, y, w, h);
  view.restore();
  picture = { x, y, w, h, outW, outH, scaledW: scaled.width, scaledH: scaled.height,
    screenW: native.width, screenH: native.height };
  tell('drawn', picture);
  canvas.style.cursor = 'none';
}
new ResizeObserver(() => draw()).observe(stage);

export function openScreen(width, height) {
  native.width = width;
  native.height = height;
}

// Rows `first` to `first + rows` of the screen changed: `pixels` (a Uint8ClampedArray, which
// may be a view of the program's memory) holds them, RGBA.
export function present(pixels, width, first, rows) {
  nativeContext.putImageData(new ImageData(pixels.slice(), width, rows), 0, first);
  draw(first, first + rows);
}

// The whole picture drawn again at once (what a change of size does).
export function redraw() {
  layout = null;
  draw();
}

// The screen as shown, as RGB rows (before any scaling).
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

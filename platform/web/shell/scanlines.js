// The scanlines' rows of light, as the window has them (platform/sdl/look.cpp): each line of
// the screen a lit band with a darker gap at its bottom, at any scale; the gap a single
// smooth dip, kept to what the rows can show (no detail finer than two rows), so it never
// beats against them. Under about two and a half rows a line the bands fade, and at two rows
// or fewer they are gone.

// The light kept in each of `rows` rows of a picture of `lines` lines, out of 256, by the
// numbers of `table` (look_table.js, from the window's platform/look_table.h): kGapCentre,
// kGapDepth, kFadeStart and kFadeEnd.
export function scanlineLights(rows, lines, table) {
  const { kGapCentre, kGapDepth, kFadeStart, kFadeEnd } = table;
  const lights = new Array(Math.max(0, rows)).fill(256);
  if (rows <= 0 || lines <= 0) return lights;
  const rowsPerLine = rows / lines;
  const fade = Math.min(1, Math.max(0, (rowsPerLine - kFadeStart) / (kFadeEnd - kFadeStart)));
  const strength = fade * fade * (3 - 2 * fade);
  if (strength <= 0) return lights;
  // A raised cosine at the line's bottom, to the power of the waves the rows can show.
  const waves = Math.max(1, Math.floor(rowsPerLine / 2 - 0.05));
  for (let y = 0; y < rows; y++) {
    const phase = (y + 0.5) / rowsPerLine;
    const gap = Math.pow(0.5 + 0.5 * Math.cos(2 * Math.PI * (phase - kGapCentre)), waves);
    lights[y] = Math.round(256 * (1 - strength * kGapDepth * gap));
  }
  return lights;
}

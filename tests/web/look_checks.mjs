// The monitor's looks on the page (shell/look.js, screen.js): each changes only the picture
// shown, never the game's screen; the choices kept over a reload, a damaged or missing
// storage ignored; the screenshot button's PNG. web_test.mjs runs these with its helpers:
//   { check, load(program, extra, { start }), evaluate, press, until, keyWaits, differences,
//     browser() }

// The colours the picture shows slots-b's lit dot in, by phosphor.
const kLit = { amber: [0xff, 0xb4, 0x00], green: [0x33, 0xff, 0x66], white: [0xe8, 0xee, 0xff] };
const kSettings = ['slots-look', 'slots-phosphor', 'slots-muted'];

// The canvas's picture, read in the page: for each row of the picture (from its top) the sum
// of its pixels' channels, the count of pixels of each phosphor's lit colour, and a hash of
// the whole canvas.
const kReadCanvas = `(() => {
  const c = document.getElementById('screen');
  const p = slotsTest.record.picture;
  const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const rows = [];
  for (let y = p.y; y < p.y + p.h; y++) {
    let sum = 0;
    for (let i = (y * c.width + p.x) * 4, end = i + p.w * 4; i < end; i += 4) sum += data[i] + data[i + 1] + data[i + 2];
    rows.push(sum);
  }
  const lit = ${JSON.stringify(kLit)};
  const counts = Object.fromEntries(Object.keys(lit).map((k) => [k, 0]));
  let hash = 0;
  for (let i = 0; i < data.length; i += 4) {
    for (const k in lit) if (data[i] === lit[k][0] && data[i + 1] === lit[k][1] && data[i + 2] === lit[k][2]) counts[k]++;
    hash = (Math.imul(hash, 31) + data[i] * 65536 + data[i + 1] * 256 + data[i + 2]) | 0;
  }
  return { rows, counts, hash, picture: p };
})()`;
const kScreenHash = `(() => { const s = slotsTest.screenRgb(); let h = 0;
  for (const v of s.rgb) h = (Math.imul(h, 31) + v) | 0; return h; })()`;

export async function runLookChecks(t) {
  const { check, load, evaluate, press, until, keyWaits, differences } = t;
  const browser = () => t.browser();
  const clearSettings = () => evaluate(`(() => {
    try {
      ${JSON.stringify(kSettings)}.forEach((k) => localStorage.removeItem(k));
    } catch {} // a page without storage
    return 1;
  })()`);
  const click = async (id) => {
    const at = await evaluate(`(() => { const r = document.getElementById('${id}').getBoundingClientRect();
      return [r.x + r.width / 2, r.y + r.height / 2]; })()`);
    await browser().click(at[0], at[1]);
  };
  // Alt+L until the picture shows `look`, at most once round.
  async function showLook(look) {
    for (let i = 0; i < 3 && (await evaluate('slotsTest.record.look.look')) !== look; i++) {
      await press('l', { alt: true });
    }
    await until(`the look ${look}`, `slotsTest.record.look.look === '${look}' && slotsTest.record.picture.look === '${look}'`, 5000);
  }
  async function showPhosphor(phosphor) {
    for (let i = 0; i < 3 && (await evaluate('slotsTest.record.look.phosphor')) !== phosphor; i++) await click('phosphor');
    await until(`the phosphor ${phosphor}`, `slotsTest.record.look.phosphor === '${phosphor}'`, 5000);
  }
  // The picture at `h` canvas rows high (chromium: the viewport set to it, the header hidden).
  async function pictureHigh(h) {
    await evaluate(`document.querySelector('header').style.display = 'none'`);
    await browser().setViewport([Math.ceil((h * 4) / 3) + 40, h]);
    await until(`a picture ${h} rows high`, `slotsTest.record.picture?.h === ${h}`, 5000);
  }

  // Sharp, smooth and scanlines on slots-a, at pictures of 2, 1.5 and under 1 canvas rows to
  // a screen row (chromium sets the size; firefox checks its window's): the scanlines' odd
  // rows darkened by half, a sixth and nothing, their even rows as sharp's; the screen's
  // own pixels the same throughout.
  await check('slots-a: each look changes only the picture; scanlines darken every other row, less when small', async () => {
    await clearSettings();
    await load('slots-a');
    const sizes = browser().setViewport ? [700, 525, 300] : [null];
    try {
      for (const h of sizes) {
        if (h) await pictureHigh(h);
        const where = `at ${h || 'the window\'s'} rows`;
        await showLook('sharp');
        // Drawn whole, as each other look is once switched to (WebKit rounds a band drawn
        // during play a level apart from the picture drawn whole).
        await evaluate('slotsTest.redraw()');
        const screen = await evaluate(kScreenHash);
        const sharp = await evaluate(kReadCanvas);
        await showLook('smooth');
        const smooth = await evaluate(kReadCanvas);
        await showLook('scanlines');
        const lines = await evaluate(kReadCanvas);
        // Below a canvas row to a screen row, both are the same plain linear scaling.
        const perRow = sharp.picture.h / sharp.picture.screenH;
        if (perRow > 1 && smooth.hash === sharp.hash) throw new Error(`${where}: smooth shows the sharp picture`);
        const darkening = 0.5 * Math.min(1, Math.max(0, (perRow - 1.25) / 0.75));
        let even = 0;
        let odd = 0;
        let oddSharp = 0;
        for (let r = 0; r < sharp.rows.length; r++) {
          if (r % 2 === 0) even += Math.abs(lines.rows[r] - sharp.rows[r]);
          else [odd, oddSharp] = [odd + lines.rows[r], oddSharp + sharp.rows[r]];
        }
        const kept = odd / oddSharp;
        if (even !== 0) throw new Error(`${where}: the even rows differ from sharp's by ${even}`);
        if (Math.abs(kept - (1 - darkening)) > 0.02) {
          throw new Error(`${where} (${perRow.toFixed(2)} rows to a screen row): the odd rows keep ${kept.toFixed(3)} ` +
            `of their light, not ${(1 - darkening).toFixed(3)}`);
        }
        if ((await evaluate(kScreenHash)) !== screen) throw new Error(`${where}: a look changed the screen's own pixels`);
      }
      await showLook('sharp');
      if (await differences('a_coin_entry')) throw new Error('after the looks: ' + (await differences('a_coin_entry')));
    } finally {
      if (browser().setViewport) await browser().setViewport(null);
      await clearSettings();
    }
  });

  // slots-b's phosphors: the lit dots in each phosphor's colour and none in another's; the
  // screen's own pixels still the golden frames' amber, also those drawn in green from the
  // start, and the rows drawn one by one in green as the picture drawn whole.
  await check('slots-b: the phosphor colours the picture, amber, green, white; the screen stays amber', async () => {
    await clearSettings();
    await load('slots-b', '', { start: false });
    await evaluate(`(localStorage.setItem('slots-phosphor', 'green'), 1)`);
    try {
      await load('slots-b');
      const lit = async (phosphor) => {
        const { counts } = await evaluate(kReadCanvas);
        const others = Object.keys(kLit).filter((k) => k !== phosphor && counts[k] > 0);
        if (counts[phosphor] < 1000 || others.length) throw new Error(`${phosphor}: lit pixels by colour ${JSON.stringify(counts)}`);
      };
      const same = async (golden) => {
        const diff = await differences(golden);
        if (diff) throw new Error(`the screen's own pixels: ${golden}: ${diff}`);
      };
      await lit('green');
      await same('b_coin_entry');
      await press('c');
      await keyWaits(2);
      await same('b_service_menu');
      const drawn = (await evaluate(kReadCanvas)).hash;
      await evaluate('slotsTest.redraw()');
      // WebKit's smooth scaling rounds a clipped band a level apart from the whole picture:
      // its rows drawn one by one are compared with that allowance by web_test.mjs.
      if (browser().name !== 'webkit' && (await evaluate(kReadCanvas)).hash !== drawn) {
        throw new Error('green rows drawn one by one differ from the whole');
      }
      for (const phosphor of ['white', 'amber']) {
        await showPhosphor(phosphor);
        await lit(phosphor);
        await same('b_service_menu');
      }
    } finally {
      await clearSettings();
    }
  });

  // The look, the phosphor and the sound's switch as the player left them, after a reload;
  // then storage holding nonsense: the defaults, and a game that plays.
  await check('slots-b: the look, phosphor and mute kept over a reload; damaged settings ignored', async () => {
    await clearSettings();
    try {
      await load('slots-b');
      await showLook('scanlines');
      await showPhosphor('white');
      await press('m', { alt: true });
      await until('the sound off', 'slotsTest.record.muted === true', 5000);
      const chosen = async (when, want) => {
        const got = await evaluate(`JSON.stringify([slotsTest.record.look, slotsTest.record.muted,
          document.getElementById('look').textContent, document.getElementById('phosphor').textContent])`);
        if (got !== JSON.stringify(want)) throw new Error(`${when}: look, muted, buttons ${got}`);
      };
      await load('slots-b');
      await chosen('after a reload', [{ look: 'scanlines', phosphor: 'white' }, true, 'Look: scanlines', 'Phosphor: white']);
      await evaluate(`(localStorage.setItem('slots-look', 'wide'), localStorage.setItem('slots-phosphor', '{"'),
        localStorage.setItem('slots-muted', 'perhaps'), 1)`);
      await load('slots-b');
      await chosen('with damaged settings', [{ look: 'sharp', phosphor: 'amber' }, false, 'Look: sharp', 'Phosphor: amber']);
      await press(' ');
      await keyWaits(2);
    } finally {
      await clearSettings();
    }
  });

  await check('slots-a: without storage the page plays and its looks switch', async () => {
    const { identifier } = await browser().devtools('Page.addScriptToEvaluateOnNewDocument', {
      source: `Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('no storage', 'SecurityError'); } });`,
    });
    try {
      await load('slots-a');
      if (await evaluate(`(() => { try { localStorage; return true; } catch { return false; } })()`)) {
        throw new Error('the storage is still there');
      }
      await showLook('smooth');
      await press('m', { alt: true });
      await until('the sound off', 'slotsTest.record.muted === true', 5000);
      await press(' ');
      await keyWaits(2);
    } finally {
      await browser().devtools('Page.removeScriptToEvaluateOnNewDocument', { identifier });
    }
  }, {
    firefox: 'a page without storage is made through the DevTools protocol of chromium',
    webkit: 'a page without storage is made through the DevTools protocol of chromium',
  });

  // The screenshot: a PNG of exactly 4:3, named by program, date and time, showing the
  // picture as seen (slots-b in green).
  await check('slots-b: the screenshot button saves the picture as seen, a 4:3 PNG named by date and time', async () => {
    await clearSettings();
    if (browser().devtools) await browser().devtools('Page.setDownloadBehavior', { behavior: 'deny' }).catch(() => {});
    try {
      await load('slots-b');
      const table = await evaluate(`import('./screenshot.js').then((m) => [
        m.screenshotName('slots-a', new Date(2026, 11, 18, 10, 15, 42)),
        m.screenshotName('slots-c', new Date(2027, 0, 5, 3, 4, 5))])`);
      if (table.join() !== 'slots-a-2026-12-18-10-15-42.png,slots-c-2027-01-05-03-04-05.png') throw new Error('names ' + table);
      await showPhosphor('green');
      const before = await evaluate('Math.floor(Date.now() / 1000) * 1000');
      // The picture as it was shown at the press (the note saying where the file went may
      // change the layout afterwards).
      const shown = await evaluate('slotsTest.record.picture');
      await click('screenshot');
      await until('the screenshot', 'slotsTest.record.screenshots.length === 1', 10_000);
      const after = await evaluate('Date.now()');
      const shot = await evaluate(`(async () => {
        const blob = slotsTest.screenshot();
        const head = [...new Uint8Array(await blob.slice(0, 8).arrayBuffer())];
        const bitmap = await createImageBitmap(blob);
        const c = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        c.drawImage(bitmap, 0, 0);
        const data = c.getImageData(0, 0, bitmap.width, bitmap.height).data;
        let green = 0, amber = 0;
        for (let i = 0; i < data.length; i += 4) {
          if (data[i + 1] > 200 && data[i] < 120) green++;
          if (data[i] > 200 && data[i + 2] < 60 && data[i + 1] < 200) amber++;
        }
        return { type: blob.type, head, width: bitmap.width, height: bitmap.height, green, amber,
                 name: slotsTest.record.screenshots[0], picture: slotsTest.record.picture };
      })()`);
      const png = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
      if (shot.type !== 'image/png' || shot.head.join() !== png.join()) throw new Error(`not a PNG: ${shot.type} ${shot.head}`);
      if (shot.width * 3 !== shot.height * 4 || Math.abs(shot.height - shown.h) > 3) {
        throw new Error(`${shot.width} x ${shot.height} for a picture of ${shown.w} x ${shown.h}`);
      }
      if (shot.green < 1000 || shot.amber > 0) throw new Error(`green pixels ${shot.green}, amber ${shot.amber}`);
      const m = shot.name.match(/^slots-b-(\d{4})-(\d\d)-(\d\d)-(\d\d)-(\d\d)-(\d\d)\.png$/);
      if (!m) throw new Error('named ' + shot.name);
      const named = new Date(m[1], m[2] - 1, m[3], m[4], m[5], m[6]).getTime();
      if (named < before || named > after) throw new Error(`named ${shot.name}, taken between ${new Date(before)} and ${new Date(after)}`);
    } finally {
      await clearSettings();
    }
  });
}

// The page on a phone, in chromium (its DevTools protocol emulates the phone's screen and
// touch): each program played with taps only at 390 x 844 and at 844 x 390, the layout of
// the picture and the keys, the offline copy and the next build taken at the next visit.
// web_test.mjs runs these with its own helpers: runTouchChecks(t).

import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { serve } from '../../tools/serve_web.mjs';

const kOnlyChromium = {
  firefox: 'touch emulation is a DevTools command of chromium',
  webkit: 'touch emulation is a DevTools command of chromium',
};
const kNotOffline = {
  firefox: kOnlyChromium.firefox,
  webkit: 'going offline is a DevTools command of chromium',
};

// Where the programs draw what a tap presses (screen pixels): the cashier's legend, and the
// Play entry of the menu it opens.
const legends = {
  'slots-a': { cashier: [555, 314], play: [60, 300] },
  'slots-b': { cashier: [598, 314], play: [60, 300] },
  'slots-c': { cashier: [216, 178], play: [30, 169] },
};
const wins = {
  'slots-a': { stops: '12,5,3', keys: ['space'], golden: 'a_after_win' },
  'slots-b': { stops: '12,5,3', keys: ['space'], golden: 'b_after_win' },
  'slots-c': { stops: '6,3,1', keys: ['enter', 'enter', 'enter'], golden: 'c_after_spin' },
};
const menus = { 'slots-a': 'a_service_menu', 'slots-b': 'b_service_menu', 'slots-c': 'c_cashier_menu' };
const sizes = [
  { name: 'portrait', width: 390, height: 844 },
  { name: 'landscape', width: 844, height: 390 },
];

export async function runTouchChecks(t) {
  const { check, evaluate, until, keyWaits, differences, base, sleep } = t;
  const browser = () => t.browser();
  const devtools = (method, params) => browser().devtools(method, params);

  async function phone(size) {
    await devtools('Emulation.setDeviceMetricsOverride', {
      width: size.width, height: size.height, deviceScaleFactor: 3, mobile: true,
    });
    await devtools('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }
  async function desk() {
    await devtools('Emulation.setTouchEmulationEnabled', { enabled: false });
    await devtools('Emulation.clearDeviceMetricsOverride');
  }
  // A finger down and up at (x, y), CSS pixels.
  async function tap(x, y) {
    await devtools('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await sleep(30);
    await devtools('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  async function tapButton(name) {
    const at = await evaluate(`(() => { const b = document.querySelector('#pad button[data-key="${name}"]');
      if (!b) return null; const r = b.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()`);
    if (!at) throw new Error('no button ' + name);
    await tap(at[0], at[1]);
  }
  // A tap on the screen pixel (x, y) of the picture.
  async function tapPicture([sx, sy]) {
    const at = await evaluate(`(() => { const p = Module.slots.record.picture;
      const r = document.getElementById('stage').getBoundingClientRect(); const ratio = p.outW / r.width;
      return [r.x + (p.x + (${sx} + 0.5) / p.screenW * p.w) / ratio, r.y + (p.y + (${sy} + 0.5) / p.screenH * p.h) / ratio]; })()`);
    await tap(at[0], at[1]);
  }
  const expectSame = async (golden) => {
    const diff = await differences(golden);
    if (diff) throw new Error(golden + ': ' + diff);
  };

  // Start to end with taps only: the first tap starts the game, the cashier's legend on the
  // picture opens the menu, its Play entry leaves it, the keys play the forced win, Q ends.
  for (const size of sizes) {
    for (const program of ['slots-a', 'slots-b', 'slots-c']) {
      const e = program.slice(-1);
      await check(`${program} on a phone, ${size.name}: played with taps only, the frames as the golden ones`, async () => {
        await phone(size);
        try {
          await browser().navigate(`${base}play.html?${program}&seconds=0&stops=${wins[program].stops}`);
          await until('the program to load', `!!(window.Module && Module.slots && typeof Module._slots_tap === 'function')`);
          if (!(await evaluate(`document.body.classList.contains('touch')`))) throw new Error('no touch keys shown');
          const stage = await evaluate(`(() => { const r = document.getElementById('stage').getBoundingClientRect();
            return [r.x + r.width / 2, r.y + r.height / 2]; })()`);
          await tap(stage[0], stage[1]);
          await keyWaits(1);
          t.figure(`${program} on a phone, ${size.name}: first frame ` +
            `${(await evaluate('Module.slots.record.firstFrameMs')).toFixed(0)} ms after navigation (start tap included)`);
          await expectSame(`${e}_coin_entry`);
          await tapPicture(legends[program].cashier);
          await keyWaits(2);
          await expectSame(menus[program]);
          await tapPicture(legends[program].play);
          await keyWaits(3);
          const win = wins[program];
          for (let i = 0; i < win.keys.length; i++) {
            await tapButton(win.keys[i]);
            await keyWaits(4 + i);
          }
          await expectSame(win.golden);
          await tapButton('q');
          await until('the end of the game', 'Module.slots.record.ended');
          if (await evaluate('Module.slots.record.problem')) throw new Error('the game ended on a problem');
        } finally {
          await desk();
        }
      }, kOnlyChromium);
    }
  }

  // The layout: the picture wide enough, every key whole and on the screen, nothing over
  // the picture, and no scrolling.
  for (const size of sizes) {
    await check(`slots-a on a phone, ${size.name}: the picture and the keys, none over another`, async () => {
      await phone(size);
      try {
        await browser().navigate(`${base}play.html?slots-a&seconds=0`);
        await until('the program to load', `!!(window.Module && Module.slots && typeof Module._slots_tap === 'function')`);
        const stage = await evaluate(`(() => { const r = document.getElementById('stage').getBoundingClientRect();
          return [r.x + r.width / 2, r.y + r.height / 2]; })()`);
        await tap(stage[0], stage[1]);
        await keyWaits(1);
        await sleep(200);
        const layout = await evaluate(`(() => {
          const p = Module.slots.record.picture, s = document.getElementById('stage').getBoundingClientRect();
          const ratio = p.outW / s.width;
          const picture = { x: s.x + p.x / ratio, y: s.y + p.y / ratio, w: p.w / ratio, h: p.h / ratio };
          const controls = [...document.querySelectorAll('#pad button, header button, header a')].map((b) => {
            const r = b.getBoundingClientRect();
            return { name: b.dataset.key || b.id || b.textContent, x: r.x, y: r.y, w: r.width, h: r.height };
          });
          return { picture, controls, vw: innerWidth, vh: innerHeight,
                   scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight] };
        })()`);
        const { picture, controls, vw, vh } = layout;
        const problems = [];
        if (size.name === 'portrait' && picture.w < 0.95 * vw) problems.push(`the picture is ${picture.w.toFixed(0)} of ${vw} px wide`);
        if (size.name === 'landscape' && picture.h < 0.95 * vh) problems.push(`the picture is ${picture.h.toFixed(0)} of ${vh} px high`);
        if (layout.scroll[0] > vw || layout.scroll[1] > vh) problems.push('the page scrolls: ' + layout.scroll);
        if (controls.filter((c) => /^(enter|space|a|s|c|q|up|down)$/.test(c.name)).length !== 8) problems.push('not 8 keys');
        for (const c of controls) {
          if (c.w < 44 || c.h < 44) problems.push(`${c.name} is ${c.w.toFixed(0)} x ${c.h.toFixed(0)}`);
          if (c.x < 0 || c.y < 0 || c.x + c.w > vw + 0.5 || c.y + c.h > vh + 0.5) problems.push(`${c.name} is not whole on the screen`);
          const overlaps = c.x < picture.x + picture.w && picture.x < c.x + c.w && c.y < picture.y + picture.h && picture.y < c.y + c.h;
          if (overlaps) problems.push(`${c.name} lies over the picture`);
        }
        if (problems.length) throw new Error(problems.join('; '));
        await t.screenshot('phone-' + size.name);
      } finally {
        await desk();
      }
    }, kOnlyChromium);
  }

  // The sound switched off by Alt+M or the button, heard nowhere, and still off at the next
  // visit.
  await check('slots-a: Alt+M and the button switch the sound off and on, kept for the next visit', async () => {
    await browser().navigate(`${base}play.html?slots-a&seconds=0`);
    await until('the program to load', `!!(window.Module && Module.slots && typeof Module._slots_key === 'function')`);
    await browser().press('x');
    await keyWaits(1);
    const state = () => evaluate(`[Module.slots.record.muted, Module.slots.audioState().gain,
      document.getElementById('mute').textContent, localStorage.getItem('slots-muted')]`);
    const expect = async (want, when) => {
      const got = JSON.stringify(await state());
      if (got !== JSON.stringify(want)) throw new Error(`${when}: muted, gain, button, kept: ${got}`);
    };
    await expect([false, 1, 'Sound on', '0'], 'at the start');
    await browser().press('m', { alt: true });
    await expect([true, 0, 'Sound off', '1'], 'after Alt+M');
    await browser().press(' '); // a spin: the game plays on in time, unheard
    await keyWaits(2);
    if ((await evaluate('Module.slots.record.keyWaits')) !== 2) throw new Error('Alt+M reached the game');
    await browser().navigate(`${base}play.html?slots-a&seconds=0`);
    await until('the program to load', `!!(window.Module && Module.slots && typeof Module._slots_key === 'function')`);
    await browser().press('x');
    await keyWaits(1);
    await expect([true, 0, 'Sound off', '1'], 'at the next visit');
    const at = await evaluate(`(() => { const r = document.getElementById('mute').getBoundingClientRect();
      return [r.x + r.width / 2, r.y + r.height / 2]; })()`);
    await browser().click(at[0], at[1]);
    await expect([false, 1, 'Sound on', '0'], 'after the button');
  }, { firefox: kOnlyChromium.firefox });

  // Offline: after one visit the page plays with no network; a changed build served is run
  // at the next visit. A copy of the build is served on its own port for this.
  await check('slots-a: after one visit it plays offline; the next build is run at the next visit', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'slots-web-'));
    cpSync(t.webFolder, folder, { recursive: true });
    const server = await serve({ '/': folder, '/golden/': t.goldenFolder });
    const site = `http://127.0.0.1:${server.address().port}/`;
    await devtools('Network.enable');
    try {
      await browser().navigate(`${site}play.html?slots-a&seconds=0`);
      await until('the offline copy', `window.slotsPage && slotsPage.record.offline === 'kept'`);
      const kept = await evaluate(`(async () => { let bytes = 0, files = 0;
        for (const name of await caches.keys()) for (const r of await (await caches.open(name)).keys()) {
          files++; bytes += (await (await (await caches.open(name)).match(r)).arrayBuffer()).byteLength; }
        return [files, bytes]; })()`);
      t.figure(`the offline copy of slots-a: ${kept[0]} files, ${(kept[1] / 1024).toFixed(0)} KiB in the service worker's cache`);
      await devtools('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      await browser().navigate(`${site}play.html?slots-a&seconds=0`);
      await until('the program to load offline', `!!(window.Module && Module.slots && typeof Module._slots_key === 'function')`);
      await browser().press('x');
      await keyWaits(1);
      // The golden frames come from the test's server: the network back for the compare.
      await devtools('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      await expectSame('a_coin_entry');
      await devtools('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      await browser().press(' ');
      await keyWaits(2);
      await devtools('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

      // The next build: a changed page and its worker with a new build id.
      const worker = readFileSync(join(folder, 'sw.js'), 'utf8');
      const id = /const kBuild = '(\w+)'/.exec(worker)[1];
      writeFileSync(join(folder, 'sw.js'), worker.replace(id, 'nextbuild'));
      writeFileSync(join(folder, 'touch.js'), readFileSync(join(folder, 'touch.js'), 'utf8') + "\nwindow.slotsBuild = 'next';\n");
      await browser().navigate(`${site}play.html?slots-a&seconds=0`);
      await until('the program to load', `!!(window.Module && Module.slots && typeof Module._slots_key === 'function')`);
      if ((await evaluate('window.slotsBuild')) !== 'next') throw new Error('the visit after a new build ran the old one');
      await until('the new worker to replace the old cache', `(async () => (await caches.keys()).join() === 'slots-nextbuild')()`, 10_000);
    } finally {
      await devtools('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      server.close();
      rmSync(folder, { recursive: true, force: true });
    }
  }, kNotOffline);
}

// The page on a phone, in chromium (its DevTools protocol emulates the phone's screen and
// touch): each program played with taps only at 390 x 844 and at 844 x 390, the layout of
// the picture and the keys, and the sound switch.
// web_test.mjs runs these with its own helpers: runTouchChecks(t).

const kOnlyChromium = {
  firefox: 'touch emulation is a DevTools command of chromium',
  webkit: 'touch emulation is a DevTools command of chromium',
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
    const at = await evaluate(`(() => { const p = slotsTest.record.picture;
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
          await until('the start prompt', `/^Tap to play ${program}\\.$/.test(document.getElementById('message').textContent)`, 10_000);
          const stage = await evaluate(`(() => { const r = document.getElementById('stage').getBoundingClientRect();
            return [r.x + r.width / 2, r.y + r.height / 2]; })()`);
          await tap(stage[0], stage[1]);
          await keyWaits(1);
          t.figure(`${program} on a phone, ${size.name}: first frame ` +
            `${(await evaluate('slotsTest.record.firstFrameMs')).toFixed(0)} ms after navigation (start tap included)`);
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
          await tapButton('q'); // Q asks first
          await tapButton('q');
          await until('the end of the game', 'slotsTest.record.ended');
          if (await evaluate('slotsTest.record.problem')) throw new Error('the game ended on a problem');
          // The end's controls take a fingertip.
          const small = await evaluate(`[...document.querySelectorAll('#overlay button, #overlay a')]
            .filter((c) => !c.hidden).map((c) => [c.id, c.getBoundingClientRect()])
            .filter(([, r]) => r.width < 44 || r.height < 44).map(([id, r]) => id + ' ' + r.width + ' x ' + r.height)`);
          if (small.length) throw new Error('controls under 44 x 44 px: ' + small.join(', '));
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
          const p = slotsTest.record.picture, s = document.getElementById('stage').getBoundingClientRect();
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

  // During a game the on-screen Q and the way to the other programs ask first: a first tap
  // arms them and says so, a second within a few seconds acts; after the game the link
  // leaves at once.
  await check('slots-a on a phone: during a game the on-screen Q and \u2190 Programs ask first', async () => {
    await phone(sizes[0]);
    try {
      await browser().navigate(`${base}play.html?slots-a&seconds=0`);
      await until('the program to load', `!!(window.Module && typeof Module._slots_tap === 'function')`);
      await tapButton('enter'); // starts the game
      await keyWaits(1);
      const link = await evaluate(`(() => { const r = document.querySelector('header a').getBoundingClientRect();
        return [r.x + r.width / 2, r.y + r.height / 2]; })()`);
      await tap(link[0], link[1]);
      await sleep(500);
      const asked = await evaluate(`[location.pathname, document.querySelector('header a').textContent]`);
      if (!/play\.html$/.test(asked[0]) || !/^Leave\? Tap again$/.test(asked[1])) throw new Error('after one tap on the link: ' + asked);
      await tapButton('q');
      await sleep(500);
      const q = await evaluate(`[slotsTest.record.ended, document.querySelector('#pad button[data-key="q"]').textContent]`);
      if (q[0] || !/again to quit/.test(q[1])) throw new Error(`after one tap on Q: ended ${q[0]}, the button says ${q[1]}`);
      // Unanswered, the question goes away; a tap then asks again.
      await until('Q to ask no more', `/^Qquit$/.test(document.querySelector('#pad button[data-key="q"]').textContent)`, 10_000);
      await tapButton('q');
      await sleep(300);
      if (await evaluate('slotsTest.record.ended')) throw new Error('a tap on Q after the question went away ended the game');
      await tapButton('q');
      await until('the end of the game', 'slotsTest.record.ended', 10_000);
      await sleep(3500); // the link's question has gone away too
      await tap(link[0], link[1]);
      await until('the programs page', `/index\.html$/.test(location.pathname)`, 10_000);
    } finally {
      await desk();
    }
  }, kOnlyChromium);

  // A phone whose screen has a notch and a home bar: the picture and every control lie in
  // the safe area.
  await check('slots-a on a phone with a notch: the picture and the keys inside the safe area', async () => {
    const insets = { top: 47, bottom: 34, left: 0, right: 0 };
    await phone(sizes[0]);
    await devtools('Emulation.setSafeAreaInsetsOverride', { insets });
    try {
      await browser().navigate(`${base}play.html?slots-a&seconds=0`);
      await until('the program to load', `!!(window.Module && typeof Module._slots_tap === 'function')`);
      await tapButton('enter');
      await keyWaits(1);
      await sleep(200);
      const outside = await evaluate(`(() => {
        const safe = { top: ${insets.top}, bottom: innerHeight - ${insets.bottom} };
        const p = slotsTest.record.picture, s = document.getElementById('stage').getBoundingClientRect();
        const ratio = p.outW / s.width;
        const boxes = [['picture', { top: s.y + p.y / ratio, bottom: s.y + (p.y + p.h) / ratio }],
          ...[...document.querySelectorAll('#pad button, header button, header a')].map((c) => [c.dataset.key || c.id || c.textContent, c.getBoundingClientRect()])];
        return boxes.filter(([, r]) => r.top < safe.top - 0.5 || r.bottom > safe.bottom + 0.5)
          .map(([name, r]) => name + ' ' + r.top.toFixed(0) + '..' + r.bottom.toFixed(0));
      })()`);
      if (outside.length) throw new Error(`outside the safe area (${insets.top}..${844 - insets.bottom}): ` + outside.join(', '));
    } finally {
      await devtools('Emulation.setSafeAreaInsetsOverride', { insets: {} });
      await desk();
    }
  }, kOnlyChromium);

  // The screen stays on while the game plays by itself and may go dark while it waits for
  // a key; a page hidden behind another tab lets its lock go and takes it again when shown.
  await check('slots-a: the screen\'s wake lock held during automatic play, let go at a key wait and while hidden', async () => {
    await browser().navigate(`${base}play.html?slots-a&seconds=0`);
    await until('the program to load', `!!(window.Module && typeof Module._slots_key === 'function')`);
    await browser().press('x');
    await keyWaits(1);
    await until('the lock let go at the key wait', 'slotsTest.record.awake === false', 10_000);
    await browser().press('a'); // AUTOMODE on; the first spin starts it
    await keyWaits(2);
    await browser().press(' ');
    await until('the lock held during automatic play', '!slotsTest.waitingForKey() && slotsTest.record.awake === true', 10_000);
    const taken = await evaluate('slotsTest.record.awakeTaken');
    const { targetId } = await devtools('Target.createTarget', { url: 'about:blank' });
    try {
      await until('the hidden page to let the lock go', 'document.hidden && slotsTest.record.awake === false', 10_000);
    } finally {
      await devtools('Target.closeTarget', { targetId });
    }
    await until('the lock taken again when shown', `!document.hidden && slotsTest.record.awake === true &&
      slotsTest.record.awakeTaken > ${taken}`, 10_000);
    await browser().press('s'); // AUTOMODE off: the game comes back to a key wait
    await until('the lock let go at the next key wait', 'slotsTest.waitingForKey() && slotsTest.record.awake === false', 30_000);
  }, kOnlyChromium);

  // The sound switched off by Alt+M or the button, heard nowhere, and still off at the next
  // visit.
  await check('slots-a: Alt+M and the button switch the sound off and on, kept for the next visit', async () => {
    await browser().navigate(`${base}play.html?slots-a&seconds=0`);
    await until('the program to load', `!!(window.Module && Module.slots && typeof Module._slots_key === 'function')`);
    await browser().press('x');
    await keyWaits(1);
    const state = () => evaluate(`[slotsTest.record.muted, slotsTest.audioState().gain,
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
    if ((await evaluate('slotsTest.record.keyWaits')) !== 2) throw new Error('Alt+M reached the game');
    await browser().navigate(`${base}play.html?slots-a&seconds=0`);
    await until('the program to load', `!!(window.Module && Module.slots && typeof Module._slots_key === 'function')`);
    await browser().press('x');
    await keyWaits(1);
    await expect([true, 0, 'Sound off', '1'], 'at the next visit');
    const at = await evaluate(`(() => { const r = document.getElementById('mute').getBoundingClientRect();
      return [r.x + r.width / 2, r.y + r.height / 2]; })()`);
    await browser().click(at[0], at[1]);
    await expect([false, 1, 'Sound on', '0'], 'after the button');
  }, kOnlyChromium);
}

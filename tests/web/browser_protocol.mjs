// What the three drivers of browsers.mjs share: the bounds on a browser's answers and the
// record of how it answered, and WebDriver's keys and clicks.

// A browser that stops answering fails the step it was in, after this long. On a machine
// whose cores are kept busy, firefox was seen to take 55 to 150 s to answer session.new
// after it started listening, and tens of seconds for a navigation: slow, not stuck, so
// the bounds leave room for that. A browser past them fails every later command at once.
export const kAnswerMs = 120_000;
export const kStartAnswerMs = 300_000;

// What a browser's commands took: the slowest answer, and the command it stopped answering.
export function answers(browser) {
  return { browser, slowest: { ms: 0, method: '' }, stalled: null };
}

// The answer to command `id`: its result, or the error `problem(message)` gives.
export function answer(state, method, id, replies, problem) {
  const bound = method === 'session.new' || method === 'Target.createTarget' ? kStartAnswerMs : kAnswerMs;
  const sent = performance.now();
  return new Promise((resolve, reject) => {
    if (state.stalled) {
      replies.delete(id);
      reject(new Error(`${state.browser} stopped answering at ${state.stalled}`));
      return;
    }
    const timer = setTimeout(() => {
      replies.delete(id);
      state.stalled = method;
      reject(new Error(`${state.browser} did not answer ${method} in ${bound / 1000} s`));
    }, bound);
    replies.set(id, (m) => {
      clearTimeout(timer);
      const ms = performance.now() - sent;
      if (ms > state.slowest.ms) state.slowest = { ms, method };
      const error = problem(m);
      if (error) reject(error);
      else resolve(m.result);
    });
  });
}

// Keys and clicks as WebDriver's actions, which its classic (webkit) and BiDi (firefox)
// forms share; `perform(actions)` sends them.
export function webDriverInput(perform) {
  const keys = { Enter: '\uE007', ArrowDown: '\uE015' };
  const alt = '\uE00A';
  return {
    async press(name, { alt: withAlt = false } = {}) {
      const value = keys[name] || name;
      const down = [{ type: 'keyDown', value }, { type: 'keyUp', value }];
      const actions = withAlt ? [{ type: 'keyDown', value: alt }, ...down, { type: 'keyUp', value: alt }] : down;
      await perform([{ type: 'key', id: 'keyboard', actions }]);
    },
    async click(x, y) {
      await perform([{
        type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
        actions: [{ type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y) },
          { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }],
      }]);
    },
  };
}

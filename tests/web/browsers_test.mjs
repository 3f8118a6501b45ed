// The browser driver's own promises, on a real WebKit (browsers.mjs): a browser that stops
// answering fails the command it was in, saying which, and every later one at once; and
// closing it leaves none of its processes (X server, sound server, driver, browser) behind.
//   node --test tests/web/browsers_test.mjs

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { descendants, openBrowser } from './browsers.mjs';

// Which of `pids` still run (not those ended and not yet reaped).
function running(pids = descendants(process.pid)) {
  return pids.filter((pid) => {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      return stat.slice(stat.lastIndexOf(')') + 2)[0] !== 'Z';
    } catch {
      return false;
    }
  });
}
const named = (pid) => {
  try {
    return readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
  } catch {
    return '';
  }
};

test('webkit: a browser that stops answering fails with where it stood; closed, nothing is left', { timeout: 240_000 },
  async () => {
    const browser = await openBrowser('webkit', { answerMs: 5000 });
    let started = [];
    try {
      assert.equal(await browser.evaluate('new Promise((r) => setTimeout(() => r(6 * 7), 10))'), 42);
      // The browser and its driver stopped: a browser stopped alone, its driver at times
      // answers the next command at once with an error of its own, which is an answer.
      const stopping = running().filter((pid) => ['MiniBrowser', 'WebKitWebDriver'].includes(named(pid)));
      assert.equal(stopping.length, 2, 'no MiniBrowser and WebKitWebDriver under the test: ' + running().map(named));
      stopping.forEach((pid) => process.kill(pid, 'SIGSTOP'));
      started = running();
      const sent = performance.now();
      await assert.rejects(browser.evaluate('1 + 1'), /webkit did not answer POST \/execute\/async in 5 s/);
      assert.ok(performance.now() - sent < 60_000, 'the bound of 5 s held the command ' + (performance.now() - sent) + ' ms');
      await assert.rejects(browser.navigate('about:blank'), /webkit stopped answering at POST \/execute\/async/);
    } finally {
      await browser.close();
    }
    // (A process whose parent ended is no longer under this one: each is looked up by its id.)
    const left = running([...started, ...descendants(process.pid)]).map((pid) => `${pid} ${named(pid)}`);
    assert.deepEqual(left, [], 'left running after close');
  });

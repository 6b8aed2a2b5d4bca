// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's figures, in Debian's headless Chromium through playwright-core, from a plain
// static server on 127.0.0.1: the first frame after the page's start (over several loads),
// the idle board (frames drawn and timers waiting over five seconds), and the processor time
// of the page's main thread over a move (Chromium's own TaskDuration) against the move's
// wall time. Prints the figures; asserts nothing.
// Usage: node web_bench.js URL PLAYWRIGHT_CORE_DIR CHROMIUM
'use strict';
const path = require('path');
const [url, playwrightDir, executablePath] = process.argv.slice(2);
const { chromium } = require(path.join(playwrightDir, 'playwright-core'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// A page at scale 1 (at 1280 x 720 it would be 1.2, the largest twentieths that fit).
const viewport = {width: 1280, height: 620};
const ox = (viewport.width - 800) / 2, oy = (viewport.height - 600) / 2;

(async () => {
  const browser = await chromium.launch({executablePath, headless: true, args: ['--no-sandbox']});
  const firsts = [];
  for (let i = 0; i < 7; ++i) {
    const context = await browser.newContext({viewport});
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.calvorinPage &&
                                     Module.calvorinPage.frames > 0, null, {timeout: 20000});
    firsts.push(await page.evaluate(() => Module.calvorinPage.firstFrame));
    await context.close();
  }
  firsts.sort((a, b) => a - b);
  console.log('first frame after the page started: median ' + Math.round(firsts[3]) +
              ' ms, ' + Math.round(firsts[0]) + ' to ' + Math.round(firsts[6]) + ' ms in 7 loads');

  const context = await browser.newContext({viewport});
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.calvorinPage &&
                                   Module.calvorinPage.frames > 0, null, {timeout: 20000});
  await page.keyboard.press('Space');
  await sleep(2000);
  const f0 = await page.evaluate(() => Module.calvorinPage.frames);
  const b0 = await busy();
  await sleep(5000);
  const idle = await page.evaluate(() => ({frames: Module.calvorinPage.frames,
                                           timer: Module.calvorinPage.timer}));
  const b1 = await busy();
  console.log('idle board, 5 s: ' + (idle.frames - f0) + ' frames drawn, ' +
              (idle.timer ? 'a timer waiting' : 'no timer waiting') + ', main thread busy ' +
              Math.round((b1 - b0) * 1000) + ' ms');

  // A move: P, then a click on the middle cell; measured until the board has been still for
  // a second (the move, the computer's pieces and their animation played out).
  await page.keyboard.press('p');
  await sleep(1500);
  const t0 = Date.now(), c0 = await busy();
  await page.mouse.click(ox + 51 * 5 + 264, oy + 29 * 9 + 40);
  let last = await page.evaluate(() => Module.calvorinPage.frames), still = Date.now();
  while (Date.now() - still < 1000 && Date.now() - t0 < 10000) {
    await sleep(50);
    const now = await page.evaluate(() => Module.calvorinPage.frames);
    if (now !== last) {
      last = now;
      still = Date.now();
    }
  }
  const wall = (still - t0) / 1000, cpu = (await busy()) - c0;
  console.log('a move: ' + Math.round(wall * 1000) + ' ms until the board rests, main thread ' +
              'busy ' + Math.round(cpu * 1000) + ' ms (' + Math.round(100 * cpu / wall) +
              ' % of a core)');
  await browser.close();
})().catch((e) => {
  console.error(e);
  process.exit(1);
});

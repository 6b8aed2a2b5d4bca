// SPDX-License-Identifier: GPL-3.0-or-later
// The game in the browser, played in Debian's Chromium through playwright-core, from a plain
// static server (no headers of its own): the intro, a key that skips it, the board; P and a
// click that places a piece; the kept game across a reload and across a browser restart on
// the same profile; the abort question by Esc and the name panel; the settings screen opened
// and closed, and the board answering after it; a whole game to the name panel and the table;
// a second tab told the records are held; German words and lettering with ?lang=de and the
// help page in a new tab; the exit's own page; the idle page drawing nothing and waiting on
// no timer; the German settings screen compared pixel for pixel with the Linux program's frame
// (REFERENCE_DIR/settings.bmp from calvorin-render-screens in German). No page error and no
// "Aborted(" in any run. Prints "N passed, N failed".
// Usage: node play.js URL ASSETS_DIR PLAYWRIGHT_CORE_DIR WORK_DIR [REFERENCE_DIR]
'use strict';
const fs = require('fs');
const path = require('path');
const [url, assets, playwrightDir, work, reference] = process.argv.slice(2);
const { chromium } = require(path.join(playwrightDir, 'playwright-core'));

// ---- where things are: a 1280 x 620 page at scale 1, the play area centred ----
// (a 1280 x 720 one would be at 1.2, the largest twentieths that fit, as on the desktop)
const pageWidth = 1280, pageHeight = 620;
const ox = (pageWidth - 800) / 2, oy = (pageHeight - 600) / 2;
const cellX = (c) => ox + 51 * c + 234 + 30;
const cellY = (r) => oy + 29 * r + 15 + 25;
const cells = [];
for (let c = 1; c <= 9; ++c) {
  const d = Math.abs(c - 5);
  for (let r = d + 1; r <= 17 - d; r += 2) cells.push([c, r]);
}

// A pixel of one of our pictures (or of a BMP at a path), as rrggbb (24-bit bottom-up BMPs).
const pictures = {};
function hex(file, x, y) {
  const where = path.isAbsolute(file) ? file : path.join(assets, file);
  const b = pictures[where] || (pictures[where] = fs.readFileSync(where));
  const offset = b.readUInt32LE(10), width = b.readInt32LE(18), height = b.readInt32LE(22);
  const stride = Math.ceil((width * 3) / 4) * 4;
  const at = offset + (height - 1 - y) * stride + x * 3;
  return [b[at + 2], b[at + 1], b[at]].map((v) => v.toString(16).padStart(2, '0')).join('');
}
const empty = hex('empty.bmp', 30, 25);
const field = [[cellX(1), cellY(5), empty], [cellX(9), cellY(13), empty]];
const introShown = [[ox + 250 + 150, oy + 200 + 100, hex('intro.bmp', 150, 100)]];
const panel = [[ox + 250 + 20, oy + 210 + 100, hex('mesaj.bmp', 20, 100)],
               [ox + 333 + 10, oy + 326 + 22, hex('yes.bmp', 10, 22)]];
const nameField = [[ox + 290 + 220, oy + 299 + 8, '5e0000']];
const settingsShown = [[ox + 400, oy + 20, hex('settings.bmp', 400, 20)]];
const settingsGone = [[ox + 400, oy + 20, hex('board.bmp', 400, 20)]];
const home = '/home/web_user';
const ini = home + '/.config/calvorin/calvorin.ini';
const scores = home + '/.local/share/calvorin/caltop.txt';
const kept = home + '/.local/share/calvorin/calvorin.game';

let passed = 0, failed = 0;
const problems = [];  // page errors and aborts, from every page of every run
function check(name, ok, detail) {
  if (ok) {
    ++passed;
    console.log('ok   ' + name);
  } else {
    ++failed;
    console.log('FAIL ' + name + (detail ? ': ' + detail : ''));
  }
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function watch(page) {
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => {
    if (m.text().includes('Aborted(')) problems.push('console: ' + m.text());
    if (m.type() === 'error') problems.push('console error: ' + m.text() + ' (' + m.location().url + ')');
  });
  return page;
}

async function launch(profile, locale, viewport) {
  const context = await chromium.launchPersistentContext(profile, {
    locale: locale || 'en-US',
    executablePath: process.env.CALVORIN_CHROMIUM,
    headless: true,
    viewport: viewport || {width: pageWidth, height: pageHeight},
    args: ['--no-sandbox', '--autoplay-policy=user-gesture-required'],
  });
  context.on('page', watch);
  context.on('response', (r) => {
    if (r.status() >= 400) problems.push(r.status() + ' ' + r.url());
  });
  for (const p of context.pages()) watch(p);
  return context;
}

// The main window's canvas pixels at the points, each as rrggbb.
async function pixels(page, points) {
  return page.evaluate((points) => {
    const canvas = document.querySelector('canvas[data-window="0"]');
    if (!canvas) return points.map(() => '');
    const c = canvas.getContext('2d');
    return points.map(([x, y]) => {
      const d = c.getImageData(x, y, 1, 1).data;
      return [d[0], d[1], d[2]].map((v) => v.toString(16).padStart(2, '0')).join('');
    });
  }, points.map(([x, y]) => [x, y]));
}
async function seen(page, checks) {
  const got = await pixels(page, checks);
  return checks.every(([, , want], i) => got[i] === want);
}
async function await_(page, checks, ms) {
  const end = Date.now() + ms;
  do {
    if (await seen(page, checks)) return true;
    await sleep(50);
  } while (Date.now() < end);
  return false;
}
// A digest of a rectangle of the main window, to compare two screens.
async function digest(page, x, y, w, h) {
  return page.evaluate(([x, y, w, h]) => {
    const canvas = document.querySelector('canvas[data-window="0"]');
    const d = canvas.getContext('2d').getImageData(x, y, w, h).data;
    let s = 0;
    for (let i = 0; i < d.length; ++i) s = (s * 31 + d[i]) >>> 0;
    return s;
  }, [x, y, w, h]);
}
async function file(page, name) {
  return page.evaluate((name) => {
    try {
      return Array.from(Module.FS.readFile(name));
    } catch (e) {
      return null;
    }
  }, name);
}
async function awaitFile(page, name, wanted, ms) {
  const end = Date.now() + ms;
  let bytes;
  do {
    bytes = await file(page, name);
    if (bytes && wanted(bytes)) return true;
    await sleep(50);
  } while (Date.now() < end);
  return false;
}
const text = (bytes) => (bytes ? Buffer.from(bytes).toString('latin1') : '');
async function click(page, x, y) {
  await page.mouse.click(x, y);
}
async function isFree(page, [c, r]) {
  return seen(page, [[cellX(c), cellY(r), empty]]);
}
// Clicks a free cell until it takes a piece (a click while a move plays out is ignored).
async function place(page, cell) {
  const end = Date.now() + 3000;
  while (await isFree(page, cell)) {
    if (Date.now() > end) return false;
    await click(page, cellX(cell[0]), cellY(cell[1]));
    await sleep(100);
  }
  return true;
}
// Opens the page and waits for its first frame; then a key skips the intro to the board.
async function open(page, address) {
  await page.goto(address || url);
  await page.waitForFunction(() => window.Module && Module.calvorinPage &&
                                   Module.calvorinPage.frames > 0, null, {timeout: 20000});
}
async function toBoard(page) {
  await page.keyboard.press('Space');
  return await_(page, field, 5000);
}
const boardDigest = (page) => digest(page, ox + 234, oy + 15, 480, 570);
// Waits until the page has drawn nothing for a second (a move and its pieces played out).
async function settle(page) {
  const end = Date.now() + 15000;
  let frames = -1, since = Date.now();
  while (Date.now() < end) {
    const now = await page.evaluate(() => Module.calvorinPage.frames);
    if (now !== frames) {
      frames = now;
      since = Date.now();
    } else if (Date.now() - since >= 1000) {
      return;
    }
    await sleep(50);
  }
}

(async () => {
  const profile = path.join(work, 'profile');
  let context = await launch(profile);
  let page = context.pages()[0] || await context.newPage();

  // ---- the intro, a key, the board ----
  // An audio context starts suspended, as browsers have it before the player's first key or
  // click (headless Chromium would let it run at once).
  await page.addInitScript(() => {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        this.suspend();
      }
    };
  });
  await open(page);
  check('the intro shows', await await_(page, introShown, 5000));
  const first = await page.evaluate(() => Module.calvorinPage.firstFrame);
  console.log('first frame ' + Math.round(first) + ' ms after the page started');
  // The welcome clip is asked for early in the intro, before any key.
  await page.waitForFunction(() => Module.calvorinSound && Module.calvorinSound.audio, null,
                             {timeout: 5000}).catch(() => {});
  const soundBefore = await page.evaluate(() => Module.calvorinSound.audio &&
                                                Module.calvorinSound.audio.state);
  check('a key skips the intro to the board', await toBoard(page));
  await sleep(200);
  const soundAfter = await page.evaluate(() => Module.calvorinSound.audio.state);
  check('the sound waits for the first key, which starts it',
        soundBefore === 'suspended' && soundAfter === 'running', soundBefore + ', ' + soundAfter);
  const english = await digest(page, ox + 0, oy + 0, 250, 200);

  // Sound, animation and the preview off, as the options file shows after each key: every
  // move then scores, so that each game ends with a name to enter.
  await page.keyboard.press('s');
  const soundOff = await awaitFile(page, ini, (b) => b.join(' ') === '0 1 1', 3000);
  await page.keyboard.press('a');
  await page.keyboard.press('n');
  check('keys switch the options, kept in calvorin.ini',
        soundOff && await awaitFile(page, ini, (b) => b.join(' ') === '0 0 0', 3000),
        JSON.stringify(await file(page, ini)));

  // ---- idle: nothing drawn, no timer waiting ----
  await sleep(1500);
  const before = await page.evaluate(() => Module.calvorinPage.frames);
  await sleep(2000);
  const idle = await page.evaluate(() => ({frames: Module.calvorinPage.frames,
                                           timer: Module.calvorinPage.timer,
                                           waiting: !!Module.calvorinPage.wake}));
  check('the idle board draws nothing and waits on no timer',
        idle.frames === before && idle.waiting && !idle.timer, JSON.stringify(idle));

  // ---- P starts a game; a click on a free cell places a piece ----
  await page.keyboard.press('p');
  check('P starts a game and a click on a free cell places a piece', await place(page, [5, 9]));
  await place(page, [3, 7]);
  const keptAtMove = await awaitFile(page, kept, (b) => b.length > 0, 3000);
  await settle(page);  // the move plays out, and its game is written
  const field1 = await boardDigest(page);
  check('the move is kept in calvorin.game', keptAtMove);

  // ---- the kept game across a reload, and across a browser restart on the same profile ----
  await open(page);
  await toBoard(page);
  await settle(page);
  check('the kept game comes back after a reload', (await boardDigest(page)) === field1);
  await context.close();
  context = await launch(profile);
  page = context.pages()[0] || await context.newPage();
  await open(page);
  await toBoard(page);
  await settle(page);
  check('the kept game comes back after the browser is started again',
        (await boardDigest(page)) === field1);
  check('the options came back too', text(await file(page, ini)) === '\0\0\0');

  // ---- a second tab: the records are held ----
  const second = await context.newPage();
  await open(second);
  const notice = await second.evaluate(() => document.getElementById('notice').textContent);
  check('a second tab says the records are held', /another tab/.test(notice), notice);
  // It reads the records as they are, and what it changes is never written back: the first
  // tab's options, read afresh from IndexedDB by a third tab, stay as they were.
  check('the second tab reads the records', text(await file(second, ini)) === '\0\0\0');
  await toBoard(second);
  await second.keyboard.press('s');
  await sleep(1000);
  await second.close();
  const third = await context.newPage();
  await open(third);
  check('what the second tab changed was not kept', text(await file(third, ini)) === '\0\0\0',
        JSON.stringify(await file(third, ini)));
  await third.close();

  // ---- Esc: the question; Enter: Yes; the name panel, a name, the table's file ----
  await page.keyboard.press('Escape');
  check('Esc brings the question panel', await await_(page, panel, 3000));
  await page.keyboard.press('Enter');
  check('Yes aborts the game to the name panel', await await_(page, nameField, 3000));
  for (let i = 0; i < 12; ++i) await page.keyboard.press('Backspace');
  await page.keyboard.type('Abo', {delay: 20});
  await page.keyboard.press('Enter');
  check('the name goes into caltop.txt',
        await awaitFile(page, scores, (b) => /(^|\n)Abo\r\n/.test(text(b)), 3000),
        JSON.stringify(text(await file(page, scores))));

  // ---- the settings screen over the board, closed; the board answers after it ----
  await sleep(500);
  await page.keyboard.press('t');
  const shownOver = await page.waitForFunction(() => {
    const c = document.querySelectorAll('canvas');
    return c.length >= 2 && [...c].some((x) => x.dataset.window !== '0' &&
                                               x.style.display === 'block');
  }, null, {timeout: 3000}).then(() => true, () => false);
  check('T shows the settings screen over the board', shownOver);
  const settingsCanvas = await page.evaluate(() => {
    const c = [...document.querySelectorAll('canvas')].find((x) => x.dataset.window !== '0');
    return c ? {x: parseFloat(c.style.left), y: parseFloat(c.style.top)} : null;
  });
  if (settingsCanvas) {
    // Its Close button, at the same place of the play area as on the desktop.
    await click(page, ox + 356 + 44, oy + 482 + 22);
  }
  const hidden = await page.waitForFunction(() => [...document.querySelectorAll('canvas')]
      .every((x) => x.dataset.window === '0' || x.style.display === 'none'),
  null, {timeout: 3000}).then(() => true, () => false);
  check('Close hides the settings screen', hidden);
  await page.keyboard.press('s');
  check('the board answers keys after the settings screen',
        await awaitFile(page, ini, (b) => b[0] === 1, 3000), JSON.stringify(await file(page, ini)));
  await page.keyboard.press('s');
  await awaitFile(page, ini, (b) => b[0] === 0, 3000);

  // ---- a whole game, to the name panel and the table ----
  await page.keyboard.press('p');
  await sleep(300);
  const end = Date.now() + 120000;
  let full = false, moves = 0;
  while (!full && Date.now() < end) {
    for (const cell of cells) {
      if (await seen(page, nameField)) break;
      if (!(await isFree(page, cell))) continue;
      if (await place(page, cell)) ++moves;
    }
    full = await await_(page, nameField, 1500);
  }
  check('a whole game ends in the name panel', full, moves + ' moves');
  for (let i = 0; i < 12; ++i) await page.keyboard.press('Backspace');
  // é as a French keyboard gives it: a key of its own (the one of 2 on a US keyboard).
  await page.keyboard.type('Zo', {delay: 20});
  const cdp = await context.newCDPSession(page);
  for (const type of ['keyDown', 'keyUp'])
    await cdp.send('Input.dispatchKeyEvent', {type, key: 'é', code: 'Digit2', text: 'é',
                                              unmodifiedText: 'é', windowsVirtualKeyCode: 50});
  await page.keyboard.press('Enter');
  const table = await awaitFile(page, scores, (b) => /(^|\n)Zo\xe9\r\n/.test(text(b)), 3000);
  const lines = text(await file(page, scores)).split('\r\n');
  check('the table keeps both names, eleven lines with the checksum',
        table && lines.length === 12 && lines.slice(0, 5).includes('Abo'),
        JSON.stringify(lines));
  await sleep(1000);
  await page.screenshot({path: path.join(work, 'table.png')});
  // The game is over and named: its kept file is gone, in IndexedDB too.
  await open(page);
  const gone = await toBoard(page) && (await file(page, kept)) === null;
  check('a named game is not kept: after a reload the field is empty', gone &&
        await seen(page, cells.map(([c, r]) => [cellX(c), cellY(r), empty])));

  // ---- the Exit button (no game: no question): the page's own words, and Play again ----
  await click(page, ox + 668 + 22, oy + 41 + 22);
  const ended = await page.waitForFunction(
      () => getComputedStyle(document.getElementById('ended')).display !== 'none', null,
      {timeout: 10000}).then(() => true, () => false);
  await page.screenshot({path: path.join(work, 'ended.png')});
  check('Exit shows "Calvorin has ended." with Play again', ended &&
        /Calvorin has ended\./.test(await page.evaluate(() => document.body.innerText)));
  await page.click('#again');
  await page.waitForFunction(() => window.Module && Module.calvorinPage &&
                                   Module.calvorinPage.frames > 0, null, {timeout: 20000});
  check('Play again starts the game again', await await_(page, introShown, 5000));
  await context.close();

  // ---- ?lang=de in a French browser: German lettering, and the help page in German in a
  // new tab; without ?lang, the browser's language ----
  context = await launch(path.join(work, 'profile-de'), 'fr-FR');
  page = context.pages()[0] || await context.newPage();
  await open(page, url + '?lang=de');
  await toBoard(page);
  check('?lang=de letters the board in German',
        (await digest(page, ox + 0, oy + 0, 250, 200)) !== english);
  const help = context.waitForEvent('page', {timeout: 5000});
  await click(page, ox + 321 + 22, oy + 41 + 22);
  const tab = await help.catch(() => null);
  if (tab) await tab.waitForLoadState().catch(() => {});
  check('the help button opens help.de.htm in a new tab',
        !!tab && /\/help\.de\.htm$/.test(tab.url()), tab ? tab.url() : 'no tab');
  if (tab) {
    const words = await tab.evaluate(() => document.documentElement.lang + ' ' +
                                           document.title).catch(() => '');
    check('the help page is the German one', /^de/.test(words), words);
  }
  await page.screenshot({path: path.join(work, 'german.png')});
  const secondDe = await context.newPage();
  await open(secondDe, url + '?lang=de');
  const noticeDe = await secondDe.evaluate(() => document.getElementById('notice').textContent);
  check('the page\'s own words are German too', /anderen Tab/.test(noticeDe), noticeDe);
  await open(secondDe, url);
  const noticeFr = await secondDe.evaluate(() => document.getElementById('notice').textContent);
  check('without ?lang the browser\'s language speaks', /autre onglet/.test(noticeFr),
        noticeFr);
  await secondDe.close();
  // A browser without IndexedDB: the game plays and says it keeps nothing; one without
  // WebAssembly: the page says what is missing.
  const bare = await context.newPage();
  await bare.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', {value: undefined});
  });
  await open(bare, url + '?lang=de');
  const noStorage = await bare.evaluate(() => document.getElementById('notice').textContent);
  check('without storage the game plays and says it keeps nothing',
        /keinen Speicher/.test(noStorage) && await toBoard(bare), noStorage);
  await bare.close();
  const old = await context.newPage();
  await old.addInitScript(() => {
    Object.defineProperty(window, 'WebAssembly', {value: undefined});
  });
  await old.goto(url);
  const missing = await old.evaluate(() => document.getElementById('status').textContent);
  check('without WebAssembly the page says so', /needs WebAssembly/.test(missing), missing);
  await old.close();
  // The page's button puts the browser in full screen; F11 takes it out again.
  await page.bringToFront();
  await page.click('#full');
  const fullScreen = await page.waitForFunction(() => !!document.fullscreenElement, null,
                                          {timeout: 3000}).then(() => true, () => false);
  await page.keyboard.press('F11');
  const back = await page.waitForFunction(() => !document.fullscreenElement, null,
                                          {timeout: 3000}).then(() => true, () => false);
  check('the page\'s button goes full screen and F11 comes back', fullScreen && back);

  // ---- the German settings screen, pixel for pixel the Linux program's ----
  if (reference) {
    await page.bringToFront();
    await page.keyboard.press('t');
    const shown = await page.waitForFunction(() => [...document.querySelectorAll('canvas')]
        .some((x) => x.dataset.window !== '0' && x.style.display === 'block'), null,
    {timeout: 3000}).then(() => true, () => false);
    await sleep(500);
    const got = shown ? await page.evaluate(() => {
      const c = [...document.querySelectorAll('canvas')].find((x) => x.dataset.window !== '0');
      return {w: c.width, h: c.height,
              d: Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data)};
    }) : {w: 0, h: 0, d: []};
    const want = path.join(reference, 'settings.bmp');
    const b = fs.readFileSync(want);
    const w = b.readInt32LE(18), h = b.readInt32LE(22);
    let differ = got.w === w && got.h === h ? 0 : -1;
    for (let y = 0; differ >= 0 && y < h; ++y)
      for (let x = 0; x < w; ++x) {
        const at = (y * w + x) * 4;
        const rgb = [got.d[at], got.d[at + 1], got.d[at + 2]]
            .map((v) => v.toString(16).padStart(2, '0')).join('');
        if (rgb !== hex(want, x, y)) ++differ;
      }
    await page.screenshot({path: path.join(work, 'settings-de.png')});
    check('the German settings screen is the Linux program\'s, pixel for pixel', differ === 0,
          differ < 0 ? got.w + 'x' + got.h + ' against ' + w + 'x' + h : differ + ' pixels differ');
    // More Games, a link of the settings screen, opens beside the page too.
    const more = context.waitForEvent('page', {timeout: 5000});
    await click(page, ox + 690, oy + 415);
    const moreTab = await more.catch(() => null);
    check('More Games opens in a new tab', !!moreTab && /\/help\.de\.htm/.test(moreTab.url()),
          moreTab ? moreTab.url() : 'no tab');
  }
  await context.close();

  // ---- a page of 1280 x 720: the play area at 1.2, its pictures drawn at that scale ----
  // Drawn a few at a time on the page's one thread (a thread would abort the program there),
  // then kept in the cache folder of the home that the page keeps.
  context = await launch(path.join(work, 'profile-scale'), 'en-US', {width: 1280, height: 720});
  page = context.pages()[0] || await context.newPage();
  await open(page);
  const cacheFolder = home + '/.cache/calvorin';
  const cacheFiles = () => page.evaluate((folder) => {
    try {
      return Module.FS.readdir(folder).filter((n) => n.endsWith('.cache'));
    } catch (e) {
      return [];
    }
  }, cacheFolder);
  await page.keyboard.press('Space');
  const askedAt = Date.now();
  let cached = [];
  while (!cached.length && Date.now() - askedAt < 30000) {
    cached = await cacheFiles();
    if (!cached.length) await sleep(100);
  }
  const header = cached.length ? await page.evaluate((name) =>
    String.fromCharCode(...Module.FS.readFile(name).subarray(0, 20)), cacheFolder + '/' + cached[0]) : '';
  // The file of 24 twentieths: the page's scale is the largest that fits, 1.2.
  check('the pictures drawn at 1.2 are kept in the cache folder',
        cached.length === 1 && /^pictures-24-\w+-plain\.cache$/.test(cached[0]) &&
        header === 'CALVORIN PICTURES 1\n', cached.join(' ') || 'none');
  await context.close();

  check('no page error and no "Aborted(" in any run', problems.length === 0,
        problems.join(' | '));
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.log('FAIL the run itself: ' + (e && e.stack || e));
  console.log(passed + ' passed, ' + (failed + 1) + ' failed');
  process.exit(1);
});

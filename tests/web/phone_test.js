// The browser build in a real browser: headless Chromium (Debian's), driven by puppeteer-core,
// emulating a phone held upright. Everything is served from and browsed on 127.0.0.1, and the server
// and the browser stop by themselves (a deadline ends the whole test).
//
//   node tests/web/phone_test.js build/web [screenshots-folder]
//
// Prints one line per check and "N passed, N failed" at the end; exits 1 when a check fails.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const zlib = require('zlib');

const root = path.resolve(process.argv[2] || 'build/web');
const shots = path.resolve(process.argv[3] || path.join(root, '..', 'web-shots'));
const nodeModules = path.resolve(__dirname, '..', '..', 'build', 'web-node', 'node_modules');
const puppeteer = require(path.join(nodeModules, 'puppeteer-core'));
const { readPng } = require('./png');

const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const DEADLINE_MS = 300000;

let passed = 0, failed = 0;
function check(ok, what, detail) {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ' (' + detail + ')' : ''}`);
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- the static server --------------------------------------------------------------------------
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream' };
// /nodata/ serves the page without its content pack, /badwasm/ with a wasm that is no wasm.
function serve(req, res) {
  let url = decodeURIComponent(req.url.split('?')[0]);
  let variant = '';
  const m = url.match(/^\/(nodata|badwasm)(\/.*)$/);
  if (m) { variant = m[1]; url = m[2]; }
  if (url.endsWith('/')) url += 'index.html';
  const file = path.join(root, path.normalize(url).replace(/^(\.\.[/\\])+/, ''));
  if (!file.startsWith(root) || (variant === 'nodata' && url.endsWith('.data'))) { res.writeHead(404); res.end(); return; }
  fs.readFile(file, (err, body) => {
    if (err) { res.writeHead(404); res.end(); return; }
    if (variant === 'badwasm' && url.endsWith('.wasm')) body = Buffer.from('not a wasm file');
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    res.end(body);
  });
}

// --- the browser --------------------------------------------------------------------------------
async function launch() {
  const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic', '--no-default-browser-check', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist', '--autoplay-policy=user-gesture-required'];
  // Chromium refuses to run as root with its sandbox; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'echo-army-chromium-'));
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, args, userDataDir, protocolTimeout: 60000 });
  return { browser, userDataDir };
}

async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setUserAgent('Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/120.0 Mobile Safari/537.36');
  await page.setViewport(PHONE);
  page.on('pageerror', (e) => console.log('  page error: ' + e.message));
  return page;
}

const report = (page) => page.evaluate(() => window.echoArmy.report());

async function waitFor(page, fn, ms, arg) {
  try {
    await page.waitForFunction(fn, { timeout: ms, polling: 100 }, arg);
    return true;
  } catch (e) {
    return false;
  }
}

// A level runs when the report names one whose frames go on.
function levelRunning() {
  const r = window.echoArmy.firstFrame && window.echoArmy.report();
  return !!(r && r.level && r.level.result === 'playing' && r.frames > 2);
}

// Touches through the DevTools protocol, so that two fingers can be down at once.
async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y, id]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })) });
}

async function drag(cdp, from, to, steps, extra = []) {
  await touch(cdp, 'touchStart', [[from[0], from[1], 1], ...extra]);
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await touch(cdp, 'touchMove', [[from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t, 1], ...extra]);
    await sleep(16);
  }
}

// The CSS rectangle of a HUD widget, from the game's own layout.
async function widgetBox(page, name) {
  return page.evaluate((n) => {
    const text = Module.ccall('echo_army_widget', 'string', ['string'], [n]);
    if (!text) return null;
    const [x0, y0, x1, y1, w, h] = text.split(' ').map(Number);
    const sx = window.innerWidth / w, sy = window.innerHeight / h;
    return { x: x0 * sx, y: (h - y1) * sy, width: (x1 - x0) * sx, height: (y1 - y0) * sy };
  }, name);
}

async function tap(cdp, box) {
  const x = box.x + box.width / 2, y = box.y + box.height / 2;
  await touch(cdp, 'touchStart', [[x, y, 7]]);
  await sleep(60);
  await touch(cdp, 'touchEnd', []);
}

function distinctColours(file) {
  const png = readPng(fs.readFileSync(file));
  const seen = new Set();
  for (let i = 0; i < png.pixels.length && seen.size < 64; i += 4 * 97)
    seen.add((png.pixels[i] << 16) | (png.pixels[i + 1] << 8) | png.pixels[i + 2]);
  return { width: png.width, height: png.height, colours: seen.size };
}

// --- the checks ---------------------------------------------------------------------------------
async function main() {
  fs.mkdirSync(shots, { recursive: true });
  const server = http.createServer(serve);
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const base = `http://127.0.0.1:${server.address().port}/`;
  const { browser, userDataDir } = await launch();
  try {
    for (const f of ['index.html', 'echo-army.js', 'echo-army.wasm', 'echo-army.data']) {
      const raw = fs.readFileSync(path.join(root, f));
      console.log(`  size ${f}: ${raw.length} bytes, ${zlib.gzipSync(raw, { level: 9 }).length} gzipped`);
    }
    const page = await phonePage(browser);
    const cdp = await page.createCDPSession();
    const started = Date.now();
    await page.goto(base, { waitUntil: 'load' });
    const ran = await waitFor(page, levelRunning, 90000);
    check(ran, 'the page loads and plays its first level', ran ? `${Date.now() - started} ms to the first level frame` :
      await page.evaluate(() => window.echoArmy.failed || 'no level'));
    if (!ran) return;
    const canvas = await page.evaluate(() => [canvas.width, canvas.height, innerWidth, innerHeight]);
    check(canvas[0] === Math.floor(PHONE.width * PHONE.deviceScaleFactor) && canvas[1] === Math.floor(PHONE.height * PHONE.deviceScaleFactor),
      'the canvas fills the screen at the device pixel ratio', canvas.join(' x '));

    const first = await report(page);
    const tutorialAtStart = first.components.Tutorial1 || 0;
    // A drag on the lower screen, held: the hero runs and clones gather. A second finger down on the
    // upper screen meanwhile must not take the joystick.
    const from = [PHONE.width / 2, PHONE.height * 0.78];
    await drag(cdp, from, [from[0], from[1] - 70], 8, [[PHONE.width * 0.8, PHONE.height * 0.3, 2]]);
    await touch(cdp, 'touchEnd', [[from[0], from[1] - 70, 1]]);  // the second finger goes
    let held = await report(page);
    for (let i = 0; i < 60 && held.level.clonesAlive < 2; i++) {
      await touch(cdp, 'touchMove', [[from[0] + (i % 2), from[1] - 70, 1]]);
      await sleep(150);
      held = await report(page);
    }
    const moved = Math.hypot(held.hero.position[0] - first.hero.position[0], held.hero.position[2] - first.hero.position[2]);
    check(moved > 1, 'a touch drag moves the hero', `${moved.toFixed(2)} m`);
    check(held.level.clonesAlive >= 2, 'holding the joystick gathers clones', `${held.level.clonesAlive} clones`);
    await touch(cdp, 'touchEnd', []);
    await sleep(800);
    const released = await report(page);
    check(tutorialAtStart === 1 && (released.components.Tutorial1 || 0) === 0,
      'the tutorial pages advance to their end', `Tutorial1 ${tutorialAtStart} -> ${released.components.Tutorial1 || 0}`);
    await page.screenshot({ path: path.join(shots, 'phone-portrait.png') });
    const shot = distinctColours(path.join(shots, 'phone-portrait.png'));
    check(shot.colours > 8 && shot.height > shot.width, 'the portrait screenshot shows a scene',
      `${shot.width}x${shot.height}, ${shot.colours} colours sampled`);

    // Play the level to its win: hold forward, let the army fight, again.
    let r = released;
    for (let round = 0; round < 40 && r.level.result === 'playing'; round++) {
      await drag(cdp, from, [from[0], from[1] - 80], 4);
      await sleep(1500);
      await touch(cdp, 'touchEnd', []);
      await sleep(2500);
      r = await report(page);
    }
    check(r.level.result === 'won', 'the first level is won by touch', `${r.level.result}, ${r.level.enemiesAlive} enemies left`);
    let next = null;
    if (await waitFor(page, () => Module.ccall('echo_army_widget', 'string', ['string'], ['win.next']) !== '', 10000))
      next = await widgetBox(page, 'win.next');
    const levelBefore = r.level.currentLevel;
    if (next) await tap(cdp, next);
    const advanced = await waitFor(page, (lvl) => {
      const x = window.echoArmy.report();
      return x && x.level && x.level.currentLevel !== lvl && x.level.result === 'playing';
    }, 20000, levelBefore);
    r = await report(page);
    check(!!next && advanced, 'a tap on the HUD\'s next button starts the next level', `${levelBefore} -> ${r.level.currentLevel} (${r.scene})`);
    await sleep(1000);  // the save's copy into IndexedDB

    await page.reload({ waitUntil: 'load' });
    await waitFor(page, levelRunning, 90000);
    const reloaded = await report(page);
    check(reloaded && reloaded.level.currentLevel === r.level.currentLevel, 'a reload continues at the saved level',
      `${reloaded && reloaded.level.currentLevel} (${reloaded && reloaded.scene})`);

    // Hidden, the page holds the game still; shown again, it goes on.
    const framesAt = async () => (await report(page)).frames;
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await sleep(300);
    const hiddenFrom = await framesAt();
    await sleep(1000);
    const hiddenTo = await framesAt();
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: false, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await sleep(1000);
    const shownTo = await framesAt();
    check(hiddenTo === hiddenFrom && shownTo > hiddenTo, 'a hidden page pauses the game and a shown one resumes it',
      `frames ${hiddenFrom} -> ${hiddenTo} hidden, ${shownTo} shown`);

    // Mid-fight pictures in both shapes: the army let go near the enemies.
    await drag(cdp, from, [from[0], from[1] - 80], 4);
    await sleep(2500);
    await touch(cdp, 'touchEnd', []);
    await sleep(1200);
    await page.screenshot({ path: path.join(shots, 'phone-portrait-fight.png') });
    await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width });
    await sleep(1500);
    await page.screenshot({ path: path.join(shots, 'phone-landscape-fight.png') });
    const land = distinctColours(path.join(shots, 'phone-landscape-fight.png'));
    check(land.colours > 8 && land.width > land.height, 'the landscape screenshot shows a scene', `${land.width}x${land.height}`);

    // Once loaded, the game opens with no network (the service worker's copy).
    await page.setViewport(PHONE);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cached = await waitFor(page, () => navigator.serviceWorker.controller !== null, 15000);
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' }).catch(() => {});
    const offline = await waitFor(page, levelRunning, 60000);
    check(cached && offline, 'with no network the page opens from its offline copy',
      cached ? 'controlled by the service worker' : 'no service worker took the page');
    await page.setOfflineMode(false);
    await page.close();

    // A browser that keeps nothing: the page says so once, and the game plays on.
    const noStore = await phonePage(browser);
    // As in a private window that refuses storage: IndexedDB is there but opens nothing.
    await noStore.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = function () { throw new DOMException('storage is refused', 'SecurityError'); };
    });
    await noStore.goto(base, { waitUntil: 'load' });
    const plays = await waitFor(noStore, levelRunning, 60000);
    const said = await noStore.evaluate(() => [window.echoArmy.storageProblem,
      getComputedStyle(document.getElementById('notice')).display !== 'none' && document.getElementById('notice').textContent]);
    check(plays && !!said[0] && !!said[1], 'no lasting storage is said once on screen and play goes on', said[1] || 'nothing said');
    await noStore.close();

    // What a player sees when the game cannot run.
    const broken = [
      ['nodata/', null, 'a missing content pack says so on the page'],
      ['badwasm/', null, 'a broken game file says so on the page'],
      ['', () => { HTMLCanvasElement.prototype.getContext = function () { return null; }; }, 'no WebGL2 says so on the page'],
      ['', () => {
        const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (...a) { return this.id === 'canvas' ? null : get.apply(this, a); };
      }, 'a game canvas that gets no drawing context says so on the page'],
    ];
    for (const [where, before, what] of broken) {
      const p = await phonePage(browser);
      if (before) await p.evaluateOnNewDocument(before);
      await p.goto(base + where, { waitUntil: 'load' });
      const said = await waitFor(p, () => !!window.echoArmy.failed, 30000);
      const text = said ? await p.evaluate(() => window.echoArmy.failed.split('\n')[0]) : 'a blank page';
      const shown = said && await p.evaluate(() => getComputedStyle(document.getElementById('message')).display !== 'none');
      check(said && shown, what, text);
      await p.close();
    }
  } finally {
    await browser.close().catch(() => {});
    server.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  }
}

const deadline = setTimeout(() => {
  console.log('FAIL the browser test ran past its deadline');
  process.exit(1);
}, DEADLINE_MS);
main().catch((e) => { failed++; console.log('FAIL ' + (e && e.stack || e)); }).finally(() => {
  clearTimeout(deadline);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
});

// The browser build played by touch in headless chromium: the menu is drawn, taps on Play, the
// road mode and its first level reach the level, and a preference the game stores (the driving
// controls, changed with the level's Controls button) is there after the page is reloaded.
//   node tests/web/browser_test.mjs BUILD_DIR OUT_DIR
// Serves BUILD_DIR on 127.0.0.1, saves screenshots in OUT_DIR, prints one line per check and a
// verdict at the end; exits non-zero when a check failed.
import { createServer } from 'node:http';
import { readFile, mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import puppeteer from 'puppeteer-core';

const [buildDir = 'build/web', outDir = 'build/web-test'] = process.argv.slice(2);
const root = resolve(buildDir);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

// A phone on its side.
const viewport = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                   isLandscape: true };

let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok    ' : 'FAILED'} ${what}${detail ? ': ' + detail : ''}`);
  return ok;
}

function serve() {
  const server = createServer(async (req, res) => {
    const path = normalize(join(root, decodeURIComponent(new URL(req.url, 'http://x').pathname)));
    const file = path === root || path === root + sep ? join(root, 'index.html') : path;
    if (!file.startsWith(root + sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

// Game state, read through the page's queries.
const scene = (page) => page.evaluate(() => Module.ccall('gw_scene', 'string', [], []));
const active = (page, path) =>
  page.evaluate((p) => Module.ccall('gw_active', 'number', ['string'], [p]), path);
const position = async (page, path) =>
  (await page.evaluate((p) => Module.ccall('gw_position', 'string', ['string'], [p]), path))
      .split(' ').map(Number);
const pref = (page, key) =>
  page.evaluate((k) => Module.ccall('gw_pref', 'number', ['string', 'number'], [k, -1]), key);

async function waitFor(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await test().catch(() => false)) return true;
    await new Promise((r) => setTimeout(r, 100));
  }
  console.log(`  (waited ${seconds} s for ${what}; the scene is "${await scene(page).catch(() => '?')}")`);
  return false;
}

// A finger on the widget at `path`, where the game draws it.
async function tap(page, path) {
  const rect = await page.evaluate(
      (p) => Module.ccall('gw_rect', 'string', ['string', 'number', 'number'],
                          [p, innerWidth, innerHeight]), path);
  if (!rect) return false;
  const [x, y, w, h] = rect.split(' ').map(Number);
  await page.touchscreen.tap(x + w / 2, y + h / 2);
  return true;
}

// How many colours the drawn frame has, read back from the page's canvas.
const colours = (page) => page.evaluate(() => {
  const gl = document.getElementById('canvas');
  const c = document.createElement('canvas');
  c.width = 160;
  c.height = 90;
  const cx = c.getContext('2d');
  cx.drawImage(gl, 0, 0, c.width, c.height);
  const data = cx.getImageData(0, 0, c.width, c.height).data;
  const seen = new Set();
  for (let i = 0; i < data.length; i += 4) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
  return seen.size;
});

async function open(page, url) {
  const started = Date.now();
  await page.goto(url);
  const ready = await waitFor(page, 'the first scene',
                              async () => (await scene(page)) !== '', 30);
  return ready ? (Date.now() - started) / 1000 : null;
}

// The page's sound, while the level's instruction is typed out with its typing sound: the first
// tap (on Play) started the audio context, the game's mixer fills its blocks with sound, and the
// page hidden behind another tab suspends the context until it is shown again.
async function checkSound(browser, page) {
  const sound = () => page.evaluate(() => {
    const a = Module.gwAudio;
    return { state: a.context ? a.context.state : 'not made', startedBy: a.startedBy,
             sounding: a.soundingBlocks };
  });
  const first = await sound();
  check(first.state === 'running' && first.startedBy === 'touchend', 'the first tap starts the sound',
        `${first.state}, started by ${first.startedBy || 'nothing'}`);
  check(await waitFor(page, 'a sounding block', async () => (await sound()).sounding > first.sounding, 3),
        'the mixer sounds the typing of the instruction');
  const other = await browser.newPage();
  await other.bringToFront();
  check(await waitFor(page, 'the suspended sound', async () => (await sound()).state === 'suspended', 5),
        'a hidden page suspends the sound', (await sound()).state);
  await other.close();
  await page.bringToFront();
  check(await waitFor(page, 'the resumed sound', async () => (await sound()).state === 'running', 5),
        'showing the page again resumes the sound', (await sound()).state);
}

async function main() {
  await mkdir(outDir, { recursive: true });
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = await mkdtemp(join(tmpdir(), 'groundworks-browser-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
    userDataDir: profile, defaultViewport: viewport });
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    // The game logs to the console; its errors start with "error:" or "scene error:".
    page.on('console', (m) => {
      if (/^(error|scene error):/.test(m.text())) errors.push(m.text());
    });
    page.on('requestfailed', (r) => errors.push(`${r.url()} did not load`));
    page.on('response', (r) => {
      if (r.status() >= 400) errors.push(`${r.url()}: ${r.status()}`);
    });

    const first = await open(page, url);
    if (!check(first !== null, 'the page starts the game', first !== null ? `${first.toFixed(1)} s` : ''))
      return;
    const play = '/MenuCanvas/FirstScreen/PlayButton';
    check(await waitFor(page, 'the menu', async () => (await active(page, play)) === 1, 20),
          'the menu shows its Play button');
    await new Promise((r) => setTimeout(r, 500));
    await page.screenshot({ path: join(outDir, 'menu.png') });
    const menuColours = await colours(page);
    check(menuColours > 8, 'the menu is drawn', `${menuColours} colours`);

    check(await tap(page, play), 'Play is on screen to tap');
    const modes = '/MenuCanvas/ModePanel';
    check(await waitFor(page, 'the mode panel', async () => (await active(page, modes)) === 1, 10),
          'a tap on Play reaches the modes');
    check(await tap(page, '/MenuCanvas/ModePanel/Modes/RoadButton'), 'the road mode is on screen');
    const level = '/MenuCanvas/ModePanel/Levels/RoadLevels/Grid/Level0';
    check(await waitFor(page, 'the road levels', async () => (await active(page, level)) === 1, 5),
          'a tap on the road mode shows its levels');
    await page.screenshot({ path: join(outDir, 'levels.png') });
    check(await tap(page, level), 'road level 1 is on screen');
    check(await waitFor(page, 'road level 1', async () => (await active(page, '/Levels/Level0')) === 1, 10),
          'a tap on road level 1 starts it', await scene(page));
    await new Promise((r) => setTimeout(r, 1000));
    await page.screenshot({ path: join(outDir, 'level.png') });
    const levelColours = await colours(page);
    check(levelColours > 8, 'the level is drawn', `${levelColours} colours`);

    // The intro flies over the site, then the instruction is typed out; its OK hands over the
    // driving controls, whose Controls button stores the next control mode.
    const ok = '/LevelInterface/Panels/InstructionPanel/Card/OkButton';
    check(await waitFor(page, 'the instruction', async () => (await active(page, ok)) === 1, 120),
          'the level shows its instruction');
    await checkSound(browser, page);
    // OK is tapped again until it takes: a tap while the text is still typed out may only finish
    // it, and a slow machine's game time runs behind the wall clock.
    const controls = '/LevelInterface/RccCanvas/ControlButton';
    check(await waitFor(page, 'the driving controls', async () => {
      if ((await active(page, controls)) === 1) return true;
      if ((await active(page, ok)) === 1) await tap(page, ok);
      await new Promise((r) => setTimeout(r, 1500));
      return false;
    }, 30), 'the OK tap brings the driving controls');
    await page.screenshot({ path: join(outDir, 'driving.png') });

    // A finger held on the accelerator pedal drives the drill off.
    const pedal = await page.evaluate(() => Module.ccall('gw_driving_rect', 'string', ['number'], [0]));
    if (check(pedal !== '', 'the accelerator pedal is shown')) {
      const [x, y, w, h] = pedal.split(' ').map(Number);
      const drill = '/Levels/Level0/Drill';
      const from = await position(page, drill);
      await page.touchscreen.touchStart(x + w / 2, y + h / 2);
      await new Promise((r) => setTimeout(r, 800));
      await page.screenshot({ path: join(outDir, 'pedal.png') });
      await new Promise((r) => setTimeout(r, 1700));
      await page.touchscreen.touchEnd();
      const to = await position(page, drill);
      const moved = Math.hypot(to[0] - from[0], to[2] - from[2]);
      check(moved > 1, 'holding the pedal drives the drill', `${moved.toFixed(1)} m`);
    }
    const before = await pref(page, 'control');
    const flushes = await page.evaluate(() => Module.storeFlushes);
    await tap(page, controls);
    const stored = await waitFor(page, 'the control preference',
                                 async () => (await pref(page, 'control')) !== before, 5);
    check(stored, 'a tap on Controls stores the control mode',
          `${before} -> ${await pref(page, 'control')}`);
    const written = await pref(page, 'control');
    check(await waitFor(page, 'the flush', async () =>
                        (await page.evaluate(() => Module.storeFlushes)) > flushes, 5),
          'the change is flushed to the browser storage');

    check((await open(page, url)) !== null, 'the reloaded page starts the game');
    check((await pref(page, 'control')) === written, 'the stored control mode survives a reload',
          `${await pref(page, 'control')}`);
    check(errors.length === 0, 'the page reports no errors', errors.slice(0, 3).join(' | '));
  } finally {
    await browser.close();
    server.close();
    await rm(profile, { recursive: true, force: true });
  }
}

await main().catch((e) => check(false, 'the browser test ran', e.stack || String(e)));
console.log(failed === 0 ? `browser test passed: ${passed} of ${passed} checks`
                        : `browser test FAILED: ${failed} of ${passed + failed} checks failed`);
process.exit(failed === 0 ? 0 : 1);

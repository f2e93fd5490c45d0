// The browser build played by touch in headless chromium: the menu is drawn, taps on Play, the
// road mode and its first level reach the level, and a preference the game stores (the driving
// controls, changed with the level's Controls button) is there after the page is reloaded. Then
// the page's address starts road level 2, where the phone's tilt steers in the gyro mode, the
// truck is driven through the checkpoints by touch and the excavator's joystick turns its body;
// and an address that asks for more than a start is refused.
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
// A reflected value, as a walkthrough's checks read it (a service when `path` is no object path);
// null when there is none.
const value = async (page, path, part, field) => {
  const text = await page.evaluate(
      (a) => Module.ccall('gw_value', 'string', ['string', 'string', 'string'], a), [path, part, field]);
  return text === '' ? null : JSON.parse(text);
};
const steering = (page) => page.evaluate(() => Module.ccall('gw_steer', 'number', [], []));
const drivingRect = async (page, control) =>
  (await page.evaluate((c) => Module.ccall('gw_driving_rect', 'string', ['number'], [c]), control))
      .split(' ').map(Number);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await test().catch(() => false)) return true;
    await new Promise((r) => setTimeout(r, 100));
  }
  console.log(`  (waited ${seconds} s for ${what}; the scene is "${await scene(page).catch(() => '?')}")`);
  return false;
}

// Where the game draws the widget at `path`: [x, y, width, height] in the page's pixels, or null.
async function widgetRect(page, path) {
  const rect = await page.evaluate(
      (p) => Module.ccall('gw_rect', 'string', ['string', 'number', 'number'],
                          [p, innerWidth, innerHeight]), path);
  return rect ? rect.split(' ').map(Number) : null;
}

// A finger on the widget at `path`, where the game draws it.
async function tap(page, path) {
  const rect = await widgetRect(page, path);
  if (!rect) return false;
  const [x, y, w, h] = rect;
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

// Several fingers at once, through the DevTools protocol. It lifts every finger at once, so one
// finger is lifted by lifting all and putting the others straight back.
class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.points = new Map();
  }
  async send(type) {
    const touchPoints = [...this.points].map(([id, p]) => ({ id, x: p.x, y: p.y }));
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  async down(id, [x, y, w, h]) {
    this.points.set(id, { x: x + w / 2, y: y + h / 2 });
    await this.send('touchStart');
  }
  async move(id, x, y) {
    this.points.set(id, { x, y });
    await this.send('touchMove');
  }
  async up(id) {
    if (!this.points.delete(id)) return;
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    if (this.points.size > 0) await this.send('touchStart');
  }
  async upAll() {
    if (this.points.size === 0) return;  // the protocol refuses an end with no touch begun
    this.points.clear();
    await this.send('touchEnd');
  }
}

// How the phone is held, through the DevTools protocol: `lean` degrees to the right as the player
// sees the screen. The page is on its side (the screen turned 90 degrees), where leaning right
// raises the top of the phone.
const lean = (cdp, degrees) =>
  cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 0, beta: degrees, gamma: 0 });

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

const ok = '/LevelInterface/Panels/InstructionPanel/Card/OkButton';
const controls = '/LevelInterface/RccCanvas/ControlButton';

// OK is tapped again until it takes: a tap while the text is still typed out may only finish it,
// and a slow machine's game time runs behind the wall clock.
const takeTheControls = (page) => waitFor(page, 'the driving controls', async () => {
  if ((await active(page, controls)) === 1) return true;
  if ((await active(page, ok)) === 1) await tap(page, ok);
  await sleep(1500);
  return false;
}, 30);

// Taps Controls, as a player would, until the driving controls are those of `mode`.
async function chooseControls(page, mode) {
  for (let taps = 0; taps < 3 && (await value(page, 'Vehicles', '', 'inputMode')) !== mode; taps++) {
    await tap(page, controls);
    await sleep(300);
  }
  return (await value(page, 'Vehicles', '', 'inputMode')) === mode;
}

// Whether the steering the active vehicle takes comes to pass `test` within a few seconds: a busy
// machine's game time runs behind the wall clock.
const steersSo = (page, test) =>
  waitFor(page, 'the steering', async () => test(await steering(page)), 5);

// A browser without an orientation sensor sends one event without angles: the gyro controls then
// steer by the keys, the tilt they lean the device by.
async function keysTiltWithoutASensor(page) {
  await page.evaluate(() => window.dispatchEvent(new DeviceOrientationEvent('deviceorientation')));
  if (!check(await chooseControls(page, 'gyro'), 'the Controls button chooses the tilt steering'))
    return;
  await page.keyboard.down('ArrowRight');
  const leant = await steersSo(page, (s) => s > 0.3);
  await page.keyboard.up('ArrowRight');
  check(leant, 'with no sensor the arrow keys lean the tilt steering', `${(await steering(page)).toFixed(2)}`);
  check(await chooseControls(page, 'touchButtons'), 'the Controls button brings the touch buttons back');
}

// Degrees the object has turned about the up axis since `from`, -180..180, right positive.
const turnedSince = async (page, path, part, from) => {
  const now = await value(page, path, part, 'localEulerAngles.y');
  return ((now - from + 540) % 360) - 180;
};

// The gyro controls: chosen with the Controls button, the phone leant right and left steers the
// truck that way, and with the pedal held it turns.
async function tiltSteers(page, cdp, fingers, truck) {
  check(await chooseControls(page, 'gyro'), 'the Controls button chooses the tilt steering');
  const now = async () => (await steering(page)).toFixed(2);
  await lean(cdp, 0);
  check(await steersSo(page, (s) => Math.abs(s) < 0.05), 'the phone held level steers straight',
        await now());
  const heading = await value(page, truck, 'Transform', 'localEulerAngles.y');
  await lean(cdp, 15);
  await fingers.down(1, await drivingRect(page, 0));
  const right = await steersSo(page, (s) => s > 0.3);
  await sleep(500);
  await page.screenshot({ path: join(outDir, 'tilt.png') });
  await fingers.upAll();
  check(right, 'leaning the phone right steers right', await now());
  const turned = await turnedSince(page, truck, 'Transform', heading);
  check(turned > 2, 'the truck turns right with the pedal held', `${turned.toFixed(1)} degrees`);
  await lean(cdp, -15);
  check(await steersSo(page, (s) => s < -0.3), 'leaning the phone left steers left', await now());
  await lean(cdp, 0);
  check(await chooseControls(page, 'touchButtons'), 'the Controls button brings the touch buttons back');
}

// Where `target` lies from `vehicle`: the angle off its heading in degrees, right positive, and
// the distance; null once it is reached (gone, or the driving controls gone with it). Read in one
// go, so the steering lags the game as little as it can.
const bearing = (page, vehicle, target) => page.evaluate((v, t) => {
  const q = (name, ...args) => Module.ccall(name, 'string', args.map(() => 'string'), args);
  const active = (p) => Module.ccall('gw_active', 'number', ['string'], [p]);
  if (active(t) !== 1 || active('/LevelInterface/RccCanvas') !== 1) return null;
  const [px, , pz] = q('gw_position', v).split(' ').map(Number);
  const [tx, , tz] = q('gw_position', t).split(' ').map(Number);
  const yaw = Number(q('gw_value', v, 'Transform', 'eulerAngles.y')) * Math.PI / 180;
  const [fx, fz, dx, dz] = [Math.sin(yaw), Math.cos(yaw), tx - px, tz - pz];
  return { off: Math.atan2(dx * fz - dz * fx, dx * fx + dz * fz) * 180 / Math.PI,
           distance: Math.hypot(dx, dz), x: px, z: pz };
}, vehicle, target);

// Drives `vehicle` by touch through each of `targets` (each gone once reached) and then into the
// zone where the driving controls go away: a finger on the pedal, another on the left or right
// button while the target lies more than a few degrees off to that side. The pedal is let go while
// the truck went more than a metre since the last look, so a machine slow to answer the test's
// reads gets a slower truck rather than one carried past a zone; close to a target it is held
// only while the truck points at it (or stands). A target missed close by lies inside the turning
// circle: the truck drives straight on until it can turn to it.
async function driveThrough(page, fingers, vehicle, targets) {
  const buttons = { [-1]: 2, 1: 3 };  // the left and right buttons of the driving controls
  let steer = 0;
  let pedal = true;
  let last = null;
  let reached = true;
  await fingers.down(1, await drivingRect(page, 0));
  for (const target of targets) {
    reached = reached && await waitFor(page, target, async () => {
      const where = await bearing(page, vehicle, target);
      if (where === null) return true;
      const { off, distance, x, z } = where;
      const moved = last ? Math.hypot(x - last.x, z - last.z) : 0;
      last = { x, z };
      const missed = Math.abs(off) > 70 && distance < 15;
      const want = missed ? 0 : off > 3 ? 1 : off < -3 ? -1 : 0;
      if (want !== steer) {
        await fingers.up(2);
        if (want) await fingers.down(2, await drivingRect(page, buttons[want]));
        steer = want;
      }
      const press = moved < 0.05 ||
          (moved < 1 && (missed || distance > 15 || Math.abs(off) <= 5));
      if (press !== pedal) {
        if (press) await fingers.down(1, await drivingRect(page, 0));
        else await fingers.up(1);
        pedal = press;
      }
      return false;
    }, 60);
  }
  await fingers.upAll();
  return reached;
}

// The excavator's "BaseController" joystick dragged to the right by a finger turns its body.
async function joystickTurns(page, fingers, excavator) {
  const stick = '/LevelInterface/ExcevatorCanvas/BaseJoystick';
  const shown = await waitFor(page, 'the excavator controls', async () =>
      (await active(page, stick)) === 1 &&
      (await active(page, '/LevelInterface/Overlay/BlackScreen')) === 0, 10);
  if (!check(shown, 'the excavator takes over, with its joysticks')) return;
  const body = `${excavator}/mainBody`;
  const from = await value(page, body, 'Transform', 'localEulerAngles.y');
  const rect = await widgetRect(page, stick);
  await fingers.down(1, rect);
  const [x, y, w, h] = rect;
  for (let step = 1; step <= 5; step++) await fingers.move(1, x + w / 2 + step * w / 10, y + h / 2);
  await sleep(2000);
  await page.screenshot({ path: join(outDir, 'joystick.png') });
  await fingers.upAll();
  const turned = await turnedSince(page, body, 'Transform', from);
  check(turned > 15, 'dragging the joystick right turns the excavator\'s body', `${turned.toFixed(1)} degrees`);
}

// The page's address starts road level 2, played by touch and tilt as far as the excavator.
async function playsFromTheAddress(page, url) {
  const cdp = await page.createCDPSession();
  await lean(cdp, 0);
  check((await open(page, `${url}?mode=road&level=1`)) !== null, 'the page starts at the address\'s level');
  check(await waitFor(page, 'road level 2', async () => (await active(page, '/Levels/Level1')) === 1, 10) &&
        (await value(page, '/LevelInterface/Hud/LevelBadge/Number', 'Text', 'text')) === '02',
        '?mode=road&level=1 starts road level 2');
  if (!check(await takeTheControls(page), 'its OK tap brings the driving controls')) return;
  const fingers = new Fingers(cdp);
  const level = '/Levels/Level1';
  await tiltSteers(page, cdp, fingers, `${level}/Truck`);
  const reached = await driveThrough(page, fingers, `${level}/Truck`,
      [1, 2, 3].map((n) => `${level}/CheckPoints/Cp${n}`).concat(`${level}/ExcavatorStop`));
  check(reached, 'the truck is driven through the checkpoints to the excavator by touch',
        reached ? '' : `it is at ${(await position(page, `${level}/Truck`)).map((v) => v.toFixed(1))}`);
  await joystickTurns(page, fingers, `${level}/Excavator`);
}

// An address that asks for anything but a mode and a level starts no game, and says why.
async function refusesAnAddress(browser, url) {
  const page = await browser.newPage();
  await page.goto(`${url}?mode=road&level=1&data-dir=/persist`);
  const status = () => page.evaluate(() => document.getElementById('status')?.textContent || '');
  const said = await waitFor(page, 'the refusal', async () => /mode and a level only/.test(await status()), 20);
  check(said && (await scene(page)) === '', 'an address asking for a data folder is refused, saying why',
        await status());
  await page.close();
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
    await sleep(500);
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
    check(await waitFor(page, 'the instruction', async () => (await active(page, ok)) === 1, 120),
          'the level shows its instruction');
    await checkSound(browser, page);
    check(await takeTheControls(page), 'the OK tap brings the driving controls');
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
    await keysTiltWithoutASensor(page);
    const before = await pref(page, 'control');
    const flushes = await page.evaluate(() => Module.storeFlushes);
    await tap(page, controls);
    const stored = await waitFor(page, 'the control preference',
                                 async () => (await pref(page, 'control')) !== before, 5);
    check(stored, 'a tap on Controls stores the control mode',
          `${before} -> ${await pref(page, 'control')}`);
    const written = await pref(page, 'control');
    // A flush asked for before the tap may end after it: the storage is up to date once one has
    // ended since and none is left to run.
    check(await waitFor(page, 'the flush', async () => page.evaluate(
                            (f) => Module.storeFlushes > f && Module.storeFlushed(), flushes), 5),
          'the change is flushed to the browser storage');

    check((await open(page, url)) !== null, 'the reloaded page starts the game');
    check((await pref(page, 'control')) === written, 'the stored control mode survives a reload',
          `${await pref(page, 'control')}`);
    await playsFromTheAddress(page, url);
    check(errors.length === 0, 'the page reports no errors', errors.slice(0, 3).join(' | '));
    await refusesAnAddress(browser, url);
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

// The page under test in Debian's Chromium, headless, for the browser tests (*_test.mjs
// here): the page served as a host would, tabs on the native whole-game tests' clock held
// at their frames, and those frames compared byte for byte with the natives' goldens.
// VANTOREL_PAGE names the page's folder (build-web/page unless set).
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { after, before } from 'node:test';
import { deflateSync, inflateSync } from 'node:zlib';
import { servePage } from '../../scripts/serve_web.mjs';
import { launchChromium } from './chromium.mjs';
import { golden, root } from './tree.mjs';

const pageFolder = process.env.VANTOREL_PAGE ?? `${root}build-web/page`;
export const frameFolder = `${pageFolder}/../test-frames`;
// As tests/e2e/browser_frames_test.cpp has them, counted as shown.
export const kTitleFrame = 1000;
export const kHeldFrames = 4;
export const kMenuFrame = 1060;
export const kUserFolder = '/home/web_user/.local/share/vantorel';
// The version of the page's database of the user's files (user_files.js).
const kDatabaseVersion = 21;

// The browser and the page's two hosts, one that isolates the page and one that does
// not, for the test file that calls this: started before its tests, ended after them.
export const browser = {};
export function serveAndBrowse() {
  const servers = [];
  before(async () => {
    for (const isolated of [true, false]) servers.push(await servePage(pageFolder, { isolated }));
    [browser.isolatedUrl, browser.plainUrl] = servers.map((server) => `http://localhost:${server.address().port}/`);
    browser.chromium = await launchChromium();
  });
  after(async () => {
    await browser.chromium?.close();
    for (const server of servers) server.close();
  });
}

// `use(context)` in a storage of its own (a browser context of its own), which is closed
// with its tabs however `use` ends.
export async function inFreshStorage(use) {
  const context = await browser.chromium.createBrowserContext();
  try {
    return await use(context);
  } finally {
    await context.close();
  }
}

// A tab on a laptop's screen of 1920x1080 shown at 150 % (1280x720 CSS pixels) with the
// page at 1280x640, or on the `screen` given, in the browser's own storage or a fresh one
// (`context`); `testModule`, the test's Module settings, run in the page before its
// script, and `beforeLoad(session, page)` before it loads. The page's errors and the console's
// are gathered in `errors`.
const kLaptop = { width: 1280, height: 640, deviceScaleFactor: 1.5, screenWidth: 1280, screenHeight: 720 };
export async function openPage(url, testModule, context = browser.chromium, { screen = kLaptop, beforeLoad } = {}) {
  const page = await context.newPage();
  const session = await page.createCDPSession();
  await session.send('Emulation.setDeviceMetricsOverride', { ...screen, mobile: false });
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.on('console', (message) => message.type() === 'error' && page.errors.push(message.text()));
  if (testModule) await page.evaluateOnNewDocument(...testModule);
  if (beforeLoad) await beforeLoad(session, page);
  await page.goto(url);
  return page;
}

// How long a page may stand still (no step of its start taken, no frame shown) before a
// wait on it fails: one that stops getting on has hung, however busy the machine is, and
// one that gets on is waited for, however slowly.
export const kStandingStill = 60_000;
// The page's steps: the program's start (what it still waits for to run, whether it runs)
// and the frames it has shown.
const kProgress = 'JSON.stringify([window.runDependencies, window.Module?.calledRun, ' +
                  'window.Module?.calledRun && Module._vantorel_test_presents()])';
// Waits until `reached(arg)` (run in the page, and awaited) holds, for as long as the page
// gets on; fails, saying what it waited for, once the page has stood still.
export async function whileGettingOn(page, what, reached, arg, { polling = 100 } = {}) {
  const holds = `await (${reached})(${JSON.stringify(arg)})`;
  for (;;) {
    const [done, progress] = await page.evaluate(`(async () => [${holds}, ${kProgress}])()`);
    if (done) return;
    try {
      await page.waitForFunction(`(async () => ${holds} || ${kProgress} !== ${JSON.stringify(progress)})()`,
                                 { polling, timeout: kStandingStill });
    } catch (error) {
      if (error.name !== 'TimeoutError') throw error;
      assert.fail(`${what}: the page stood still for ${kStandingStill / 1000} s ` +
                  `(its start, and frames shown: ${progress})`);
    }
  }
}

// What `promise` gives, once it settles; fails, saying what was awaited, when it has not
// in as long as a page may stand still (a page that froze never answers).
export async function settled(promise, what) {
  let timer;
  const message = `${what}: none in ${kStandingStill / 1000} s`;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new assert.AssertionError({ message })), kStandingStill);
  });
  try {
    return await Promise.race([promise, late]);
  } finally {
    clearTimeout(timer);
  }
}

export const running = (page) => whileGettingOn(page, 'the program\'s start', () => window.Module?.calledRun);

export async function holdAt(page, frame) {
  await running(page);
  await page.evaluate((at) => Module._vantorel_test_hold_at(at), frame);
  await whileGettingOn(page, `frame ${frame}`, (at) => Module._vantorel_test_presents() >= at ||
                                                     !document.getElementById('message').hidden, frame);
  assert.equal(await page.$eval('#message', (element) => element.textContent), '',
               `the game ended before frame ${frame}`);
  assert.equal(await page.evaluate(() => Module._vantorel_test_presents()), frame);
}

// The last frame shown, as 0xRRGGBB values, read from the program's memory as it is now
// (it grows, and the runtime's own views of it follow only when it uses them).
export async function shownFrame(page) {
  const [width, height, pixels] = await page.evaluate(() => {
    const at = Module._vantorel_test_last_frame() / 4;  // first: the call may grow the memory
    const memory = new Uint32Array(wasmMemory.buffer);
    const [w, h] = [memory[at], memory[at + 1]];
    return [w, h, Array.from(memory.subarray(at + 2, at + 2 + w * h))];
  });
  return { width, height, pixels };
}

// An 8-bit RGB or RGBA PNG, as the native tests write their goldens.
function readPng(path) {
  const file = readFileSync(path);
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') [width, height, channels] = [body.readUInt32BE(0), body.readUInt32BE(4), body[9] === 6 ? 4 : 3];
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const paeth = () => {
        const p = a + b - c;
        const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      };
      const predicted = [0, a, b, (a + b) >> 1, paeth()][filter];
      rows[y * stride + x] = (value + predicted) & 0xFF;
    }
  }
  const pixels = [];
  for (let i = 0; i < width * height; ++i) {
    const p = i * channels;
    pixels.push((rows[p] << 16) | (rows[p + 1] << 8) | rows[p + 2]);
  }
  return { width, height, pixels };
}

export const presents = (page) => page.evaluate(() => Module._vantorel_test_presents());

// A press of `key` from the held frame: down for two frames, up for two.
export async function press(page, key) {
  const frame = await presents(page);
  await page.keyboard.down(key);
  await holdAt(page, frame + 2);
  await page.keyboard.up(key);
  await holdAt(page, frame + 4);
}

// From the main menu (back on its first item after a save): into the options, SCREEN set
// to `screen` (FULL, or WINDOW again), and out by BACK, which saves once the page has
// faded; held at the frame of the save (the first that changes the user's folder: the
// save is written aside there, kept or not).
export async function saveTheOptions(page, screen = 'FULL') {
  // Once the menu has settled, up twice from the first item wraps to OPTIONS. There: down
  // to SCREEN, right to FULL or left to WINDOW, up twice wraps to BACK, and X saves and
  // leaves.
  await holdAt(page, (await presents(page)) + 30);
  for (const key of ['ArrowUp', 'ArrowUp', 'x']) await press(page, key);
  await holdAt(page, (await presents(page)) + 30);
  const folderTime = () => page.evaluate((path) => Module.FS.stat(path).mtime.getTime(), kUserFolder);
  const before = await folderTime();
  for (const key of ['ArrowDown', screen === 'FULL' ? 'ArrowRight' : 'ArrowLeft', 'ArrowUp', 'ArrowUp', 'x']) {
    await press(page, key);
  }
  for (let frames = 0; (await folderTime()) === before; ++frames) {
    assert.ok(frames < 120, 'no save within 120 frames of leaving the options');
    await holdAt(page, (await presents(page)) + 1);
  }
}

// A frame as an 8-bit RGB PNG.
export function writePng(path, { width, height, pixels }) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    for (let k = 0; k < 8; ++k) n = n & 1 ? 0xEDB88320 ^ (n >>> 1) : n >>> 1;
    return n >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xFFFFFFFF;
    for (const byte of bytes) c = crcTable[(c ^ byte) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  };
  const chunk = (type, body) => {
    const out = Buffer.alloc(12 + body.length);
    out.writeUInt32BE(body.length, 0);
    out.write(type, 4, 'latin1');
    body.copy(out, 8);
    out.writeUInt32BE(crc(out.subarray(4, 8 + body.length)), 8 + body.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const rows = Buffer.alloc((width * 3 + 1) * height);
  pixels.forEach((pixel, i) => {
    const at = Math.floor(i / width) * (width * 3 + 1) + 1 + (i % width) * 3;
    rows.set([pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF], at);
  });
  writeFileSync(path, Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                                     chunk('IDAT', deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]));
}

// Compares a shown frame with the native golden, saving it to be looked at.
export function assertSameFrame(shown, name) {
  mkdirSync(frameFolder, { recursive: true });
  writePng(`${frameFolder}/${name}.png`, shown);
  const expected = readPng(golden(`${name}.png`));
  assert.deepEqual([shown.width, shown.height], [expected.width, expected.height]);
  const differing = shown.pixels.findIndex((pixel, i) => pixel !== expected.pixels[i]);
  assert.equal(differing, -1, `${name}: first differing pixel at (${differing % shown.width}, ${
    Math.floor(differing / shown.width)})`);
}

// The test's Module settings: the native tests' clock and their two drawing threads, the
// drawing path, files put in the user's folder, a pad the browser reports (`testPad`,
// whose buttons the test sets), and a hold at the title's frame (or `heldAt`); the save
// file as it was when the program started is kept.
export function atStart({ software = false, files = {}, pad = false, heldAt = kTitleFrame } = {}) {
  const settings = { software, pad, titleFrame: heldAt, userFolder: kUserFolder,
                     files: Object.entries(files).map(([name, bytes]) => [name, Array.from(bytes)]) };
  return [({ software, pad, titleFrame, userFolder, files }) => {
    if (pad) {
      window.testPad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
                         axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
      Object.defineProperty(Navigator.prototype, 'getGamepads', { value: () => [window.testPad, null, null, null] });
    }
    window.Module = { preRun: [() => { ENV.VANTOREL_DRAW_THREADS = '2'; }], onRuntimeInitialized() {
      const save = `${userFolder}/SaveData.dat`;
      const found = Module.FS.analyzePath(save).object;
      window.saveAtStart = found && Module.FS.isFile(found.mode) ? Array.from(Module.FS.readFile(save)) : null;
      for (const [name, bytes] of files) Module.FS.writeFile(`${userFolder}/${name}`, new Uint8Array(bytes));
      if (software) Module._vantorel_test_use_software_path();
      Module._vantorel_test_use_virtual_clock();
      Module._vantorel_test_hold_at(titleFrame);
    } };
  }, settings];
}

// The save file the program finds at its start (null: none), and after a reload of the page.
export async function saveAtStart(page) {
  await whileGettingOn(page, 'the save at the start', () => window.saveAtStart !== undefined);
  return page.evaluate(() => window.saveAtStart);
}
export async function saveAfterReload(page) {
  await page.reload();
  return saveAtStart(page);
}

// The user's folder as the program sees it: each file's bytes, by name.
export const folder = (page) => page.evaluate((path) => Object.fromEntries(
  Module.FS.readdir(path).filter((name) => !name.startsWith('.'))
    .map((name) => [name, Array.from(Module.FS.readFile(`${path}/${name}`))])), kUserFolder);
// Saves the options as saveTheOptions does, each store of the page's followed by a look
// at the storage before the program goes on: the names the storage held after each.
export async function saveLookingAfterEachStore(page, screen) {
  await page.evaluate((folder, version) => {
    const names = () => new Promise((resolve) => {
      indexedDB.open(folder, version).onsuccess = ({ target: { result: opened } }) => {
        opened.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys().onsuccess = ({ target: { result } }) => {
          opened.close();
          resolve(result.map((key) => key.slice(folder.length + 1)));
        };
      };
    });
    const store = Module.storeUserFiles;
    window.storesSeen = [];
    window.unwatchStores = () => { Module.storeUserFiles = store; };
    Module.storeUserFiles = async (changed) => {
      const outcome = await store(changed);
      storesSeen.push(await names());
      return outcome;
    };
  }, kUserFolder, kDatabaseVersion);
  await saveTheOptions(page, screen);
  return page.evaluate(() => { unwatchStores(); return storesSeen; });
}
// A file as the browser's storage holds it (none where it holds none, or no contents).
export const storedFile = (page, name) => page.evaluate((path, version) => new Promise((resolve) => {
  const opening = indexedDB.open(path.slice(0, path.lastIndexOf('/')), version);
  opening.onupgradeneeded = () => opening.transaction.abort();
  opening.onsuccess = () => {
    const reading = opening.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(path);
    reading.onsuccess = () => resolve(reading.result?.contents && Array.from(reading.result.contents));
  };
  opening.onerror = () => resolve(undefined);
}), `${kUserFolder}/${name}`, kDatabaseVersion);
// Puts entries ([key, {mode, contents}]; `contents` an array of bytes, or `size` zero
// bytes) into the browser's storage as the page keeps them, made where no page has yet.
export const putStoredEntries = (page, entries) => page.evaluate((folder, entries, version) =>
  new Promise((resolve, reject) => {
    const opening = indexedDB.open(folder, version);
    opening.onupgradeneeded = () => opening.result.createObjectStore('FILE_DATA');
    opening.onsuccess = () => {
      const transaction = opening.result.transaction('FILE_DATA', 'readwrite');
      for (const [key, { mode, contents, size }] of entries) {
        const entry = { timestamp: new Date(), mode };
        if (contents || size) entry.contents = contents ? new Uint8Array(contents) : new Uint8Array(size);
        transaction.objectStore('FILE_DATA').put(entry, key);
      }
      transaction.oncomplete = () => { opening.result.close(); resolve(); };
      transaction.onabort = () => reject(transaction.error);
    };
  }), kUserFolder, entries, kDatabaseVersion);
// For openPage's `beforeLoad`: the browser's storage holds `entries` (as putStoredEntries
// takes them) before the page first loads, as an earlier visit left it.
export const storageHolding = (entries) => async (session, page) => {
  await page.goto(new URL('icon.png', browser.isolatedUrl).href);
  await putStoredEntries(page, entries);
};
// A save file's 360 bytes, as the storage may hold them.
export const kStoredSave = Array.from({ length: 360 }, (_, i) => i % 256);
// What the page's notice above the game says ('' where it shows none).
export const notice = (page) => page.$eval('#storage-notice', (element) => (element.hidden ? '' : element.textContent));
// What the page says in place of the game, once it says anything.
export async function pageMessage(page) {
  await whileGettingOn(page, 'the page\'s message', () => !document.getElementById('message').hidden);
  return page.$eval('#message', (element) => element.textContent);
}
// Once the page's origin holds no lock (the game's is held while a copy plays).
export const noLockHeld = (page) => whileGettingOn(page, 'the game\'s lock let go',
                                                 async () => (await navigator.locks.query()).held.length === 0);
// For openPage's `beforeLoad`: the host answers that it has no `file` of the page.
export const hostLacking = (file) => async (session, page) => {
  await page.setRequestInterception(true);
  page.on('request', (request) => (new URL(request.url()).pathname === `/${file}`
    ? request.respond({ status: 404, body: 'not found' }) : request.continue()));
};
// The log as the program wrote it.
export const logText = (page) => page.evaluate((path) => new TextDecoder('shift_jis').decode(Module.FS.readFile(path)),
                                        `${kUserFolder}/Log.txt`);

// The title and main menu reached, the page held on the menu's first item.
export async function toTheMenu(page) {
  await holdAt(page, kTitleFrame);
  await press(page, 'x');
  await holdAt(page, kMenuFrame);
}

// The pad's second button, action 1 as the game's keys are set at first, as the Gamepad
// API reports a change.
export async function setPadButton(page, pressed) {
  await page.evaluate((down) => {
    Object.assign(testPad.buttons[1], { pressed: down, value: down ? 1 : 0 });
    ++testPad.timestamp;
  }, pressed);
}

// From the start: the title's frame, then action 1 (X, or the pad's button) held for
// a few frames, and the main menu's frame.
export async function titleAndMenu(page, path, { pad = false } = {}) {
  await holdAt(page, kTitleFrame);
  assertSameFrame(await shownFrame(page), `browser-title-${path}`);
  await (pad ? setPadButton(page, true) : page.keyboard.down('x'));
  await holdAt(page, kTitleFrame + kHeldFrames);
  await (pad ? setPadButton(page, false) : page.keyboard.up('x'));
  await holdAt(page, kMenuFrame);
  assertSameFrame(await shownFrame(page), `browser-menu-${path}`);
  assert.deepEqual(page.errors, []);
}


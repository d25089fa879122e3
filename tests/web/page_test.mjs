// The page as a player finds it: a host that does not isolate it, its title and main
// menu on the device path as on Linux, the screenshot's download, the options saved
// across a reload with the game's own full screen, the one-copy rule between tabs (the
// first answering while hidden and playing on once the second has gone, its full screen
// asked for again), errors and refusals that are not the game's, and the page once the
// game has ended (by Escape, a start that failed or a failure of its own).
//   node --test tests/web/
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { atStart, browser, holdAt, hostLacking, inFreshStorage, kTitleFrame, kUserFolder, noLockHeld, openPage,
         pageMessage, press, saveAfterReload, saveTheOptions, serveAndBrowse, settled, titleAndMenu,
         whileGettingOn } from './page.mjs';

serveAndBrowse();

// A frame of the logo's, where the tests that need the game running but no page of its
// own hold it.
const kEarlyFrame = 10;

test('a page the host does not isolate says what the host must send', async () => {
  const page = await openPage(browser.plainUrl);
  const message = await pageMessage(page);
  assert.match(message, /Cross-Origin-Opener-Policy: same-origin/);
  assert.match(message, /Cross-Origin-Embedder-Policy: require-corp/);
  for (const hidden of ['#canvas', '#full-screen']) assert.equal(await page.$eval(hidden, (element) => element.hidden), true);
  await page.close();
});

// One tab through the tests below, in the browser's own storage.
let page;
const save = `${kUserFolder}/SaveData.dat`;

test('the title frame is the native one, and action 1 there leads to the native main menu', async () => {
  page = await openPage(browser.isolatedUrl, atStart());
  await titleAndMenu(page, 'device');
  const button = await page.$eval('#full-screen', (element) => getComputedStyle(element).display);
  assert.notEqual(button, 'none', 'no full-screen button beside the game');
});

// The download as the browser reports it ends: completed, or canceled.
const downloadEnded = (session) => new Promise((resolve) => session.on('Browser.downloadProgress', ({ state }) => {
  if (state !== 'inProgress') resolve(state);
}));
test('Backspace offers the screenshot as a download of its BMP', async () => {
  const downloads = mkdtempSync(`${tmpdir()}/vantorel-downloads-`);
  try {
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior',
                       { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    const ended = downloadEnded(session);
    await press(page, 'Backspace');
    const name = await page.evaluate((folder) => Module.FS.readdir(folder).find((file) => file.endsWith('.bmp')),
                                     kUserFolder);
    assert.match(name ?? '', /^VT\d+\.bmp$/);
    const written = await page.evaluate((file) => Array.from(Module.FS.readFile(file)), `${kUserFolder}/${name}`);
    assert.equal(await ended, 'completed');
    assert.deepEqual(readFileSync(`${downloads}/${name}`), Buffer.from(written));
  } finally {
    rmSync(downloads, { recursive: true });
  }
});

test('the options saved, full screen among them, come back from the browser\'s storage after a reload in the frame after the save, and the game starts in the browser\'s full screen', async () => {
  assert.equal(await page.evaluate(() => window.saveAtStart), null);
  await saveTheOptions(page);
  const written = await page.evaluate((file) => Module.FS.analyzePath(file).exists && Array.from(Module.FS.readFile(file)), save);
  assert.ok(written, 'no save file after leaving the options');
  assert.deepEqual(await saveAfterReload(page), written);
  // The browser goes full screen only for the user's own key or click, once the game asked.
  await holdAt(page, kTitleFrame);
  assert.equal(await page.evaluate(() => document.fullscreenElement), null);
  await page.keyboard.press('Shift');
  await whileGettingOn(page, 'full screen at a key', () => document.fullscreenElement !== null);
});

// The first tab, its game in full screen, waits while the second hides it, the page
// answering meanwhile, and plays on once it is shown again. It stays hidden a while: a
// wait that went deeper with every pass ran out of stack within about three seconds. The
// browser leaves full screen as the tab is hidden; back, the game sets its mode again and
// asks for full screen twice in the player's next key press, which the browser grants
// once and refuses once.
test('a second tab of the page is refused while the first runs, and the first, answering while hidden, plays on when it is back, in full screen again at the player\'s keys', async () => {
  const second = await openPage(browser.isolatedUrl);
  assert.match(await pageMessage(second), /already running in another tab/);
  for (let look = 0; look < 4; ++look) {
    assert.equal(await settled(page.evaluate(() => document.visibilityState), 'the hidden page\'s answer'), 'hidden');
    await sleep(1000);
  }
  await second.close();
  await page.bringToFront();
  await holdAt(page, kTitleFrame + 30);
  for (let presses = 0; presses < 3 && !(await page.evaluate(() => document.fullscreenElement)); ++presses) {
    await press(page, 'Shift');
  }
  assert.equal(await page.evaluate(() => document.fullscreenElement?.id), 'canvas');
  await press(page, 'Shift');
  assert.deepEqual(page.errors, []);
  await page.close();
});

// The page's own script (or a host's, or an extension's), run as its timers run it:
// without the player's key or click, which a test's own calls into the page count as.
const ownScript = (session, expression) => session.send('Runtime.evaluate', { expression, userGesture: false,
                                                                              returnByValue: true });
// A request of full screen, which the browser refuses, left unanswered; and an error
// thrown.
const notTheGames = () => {
  document.getElementById('canvas').requestFullscreen();
  setTimeout(() => { throw new Error('not the game\'s'); });
};
test('a request the browser refuses and an error of the page\'s own script leave the game playing', async () => {
  await inFreshStorage(async (context) => {
    const tab = await openPage(browser.isolatedUrl, atStart({ heldAt: kEarlyFrame }), context);
    await holdAt(tab, kEarlyFrame);
    const seen = (said) => settled(new Promise((resolve) => tab.on('pageerror', (error) => said.test(error.message) &&
                                                                                          resolve())), said);
    const errors = [seen(/Permissions check failed/), seen(/not the game's/)];
    const session = await tab.createCDPSession();
    const activated = async () => (await ownScript(session, 'navigator.userActivation.isActive')).result.value;
    while (await activated()) await sleep(500);
    await ownScript(session, `(${notTheGames})()`);
    await Promise.all(errors);
    await holdAt(tab, kEarlyFrame + 10);
  });
});

test('Escape at the title ends the game: the page says so under its own title, and a tab the game refused then plays', async () => {
  await inFreshStorage(async (context) => {
    const first = await openPage(browser.isolatedUrl, atStart(), context);
    await holdAt(first, kTitleFrame);
    const second = await openPage(browser.isolatedUrl, atStart(), context);
    assert.match(await pageMessage(second), /already running in another tab/);
    assert.match(await first.title(), /FPS/);
    await first.bringToFront();
    await first.keyboard.down('Escape');
    await first.evaluate(() => Module._vantorel_test_hold_at(0));
    assert.equal(await pageMessage(first), 'The game has ended. Reload the page to play again.');
    assert.equal(await first.title(), 'Vantorel');
    await second.bringToFront();
    await second.reload();
    await holdAt(second, kTitleFrame);
  });
});

// The game's own failures: its start (a file of the game's the host does not serve, the
// page's own setting up that throws, the title's logo missing from the data, which the
// game reports and ends on) and later (a trap on a thread of its own, or on the game's
// thread as it wakes from a wait).
const notServed = (file) => [`${file} not served`, new RegExp(
  `^The game could not be loaded: the host did not serve its file ${file.replace('.', '\\.')} \\(404 Not Found\\)\\.`),
  { beforeLoad: hostLacking(file) }];
const trapped = (onAThread) => async (failing) => {
  await holdAt(failing, kEarlyFrame);
  await failing.evaluate((own) => Module._vantorel_test_trap(own), onAThread);
};
const ownFailures = [
  ...['vantorel.js', 'vantorel.wasm', 'vantorel.data', 'vantorel.worker.js'].map(notServed),
  ['a setting up that throws', /^The game stopped with an error \(Error: no setting up\)/,
   { testModule: [() => { window.Module = { preRun: [() => { throw new Error('no setting up'); }] }; }] }],
  ['the logo missing from the data', /^The game could not go on, and ended\. It said why: ".+\/circle\.png.+" Reload/,
   { testModule: [() => { window.Module = { onRuntimeInitialized: () => Module.FS.unlink(
     '/usr/share/games/vantorel/image011/circle.png') }; }] }],
  ['a trap on a thread of its own', /^The game stopped with an error \(Uncaught RuntimeError: unreachable\)/,
   { testModule: atStart({ heldAt: kEarlyFrame }), fail: trapped(1) }],
  ['a trap on the game\'s thread after a wait', /^The game stopped with an error \(RuntimeError: unreachable\)/,
   { testModule: atStart({ heldAt: kEarlyFrame }), fail: trapped(0) }],
];
test('a failure of the game\'s own, at its start or later, ends it: the page says so under its own title, and lets the lock go', async (t) => {
  await inFreshStorage(async (context) => {
    for (const [name, said, { testModule, beforeLoad, fail }] of ownFailures) {
      await t.test(name, async () => {
        const failed = await openPage(browser.isolatedUrl, testModule, context, { beforeLoad });
        try {
          await fail?.(failed);
          assert.match(await pageMessage(failed), said);
          assert.equal(await failed.title(), 'Vantorel');
          await noLockHeld(failed);
        } finally {
          await failed.close();
        }
      });
    }
  });
});

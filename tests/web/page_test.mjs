// The page as a player finds it: a host that does not isolate it, its title and main
// menu on the device path as on Linux, the screenshot's download, the options saved
// across a reload with the game's own full screen, the one-copy rule between tabs (the
// first answering while hidden and playing on once the second has gone), and the page
// once the game has ended (by Escape, or a start that failed).
//   node --test tests/web/
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { test } from 'node:test';
import { atStart, browser, holdAt, hostLacking, kTitleFrame, kUserFolder, noLockHeld, openPage, pageMessage, presents,
         press, saveAfterReload, saveTheOptions, serveAndBrowse, titleAndMenu } from './page.mjs';

serveAndBrowse();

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

test('Backspace offers the screenshot as a download of its BMP', async () => {
  const downloads = mkdtempSync(`${tmpdir()}/vantorel-downloads-`);
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await press(page, 'Backspace');
  const name = await page.evaluate((folder) => Module.FS.readdir(folder).find((file) => file.endsWith('.bmp')),
                                   kUserFolder);
  assert.match(name ?? '', /^VT\d+\.bmp$/);
  const written = Buffer.from(await page.evaluate((file) => Array.from(Module.FS.readFile(file)), `${kUserFolder}/${name}`));
  const downloaded = `${downloads}/${name}`;
  for (let waited = 0; !existsSync(downloaded) && waited < 100; ++waited) await new Promise((r) => setTimeout(r, 100));
  assert.deepEqual(readFileSync(downloaded), written);
  rmSync(downloads, { recursive: true });
});

test('the options saved, full screen among them, come back from the browser\'s storage after a reload in the frame after the save, and the game starts in the browser\'s full screen', async () => {
  assert.equal(await page.evaluate(() => window.saveAtStart), null);
  await saveTheOptions(page);
  const written = await page.evaluate((file) => Module.FS.analyzePath(file).exists && Array.from(Module.FS.readFile(file)), save);
  assert.ok(written, 'no save file after leaving the options');
  assert.deepEqual(await saveAfterReload(page), written);
  // The browser goes full screen only for the user's own key or click, once the game asked.
  await page.waitForFunction(() => Module._vantorel_test_presents() > 0, { timeout: 60_000 });
  assert.equal(await page.evaluate(() => document.fullscreenElement), null);
  await page.keyboard.press('Shift');
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 10_000 });
});

// The first tab, its game in full screen, waits while the second hides it, the page
// answering meanwhile, and plays on once it is shown again. It stays hidden a while: a
// wait that went deeper with every pass ran out of stack within about three seconds.
test('a second tab of the page is refused while the first runs, and the first, answering while hidden, plays on when it is back', async () => {
  const shown = await presents(page);
  const second = await openPage(browser.isolatedUrl);
  assert.match(await pageMessage(second), /already running in another tab/);
  for (let look = 0; look < 4; ++look) {
    const answer = page.evaluate(() => document.visibilityState);
    const late = new Promise((resolve) => setTimeout(resolve, 5000, 'no answer'));
    assert.equal(await Promise.race([answer, late]), 'hidden');
    await new Promise((resolve) => setTimeout(resolve, 1000));
  }
  await second.close();
  await page.bringToFront();
  await page.waitForFunction((at) => !document.getElementById('message').hidden || Module._vantorel_test_presents() >= at,
                             { timeout: 60_000 }, shown + 5);
  assert.equal(await page.$eval('#message', (element) => (element.hidden ? '' : element.textContent)), '');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('Escape at the title ends the game: the page says so under its own title, and a tab the game refused then plays', async () => {
  const context = await browser.chromium.createBrowserContext();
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
  await context.close();
});

// Starts that fail: the host lacks the game's data, the page's own setting up throws, and
// the data lacks the title's logo (the game reports it, and ends on a failure).
const failedStarts = [
  ['the data not served', /^The game stopped with an error \(Error: Not Found : \S+\/vantorel\.data\)/,
   { beforeLoad: hostLacking('vantorel.data') }],
  ['a setting up that throws', /^The game stopped with an error \(Error: no setting up\)/,
   { testModule: [() => { window.Module = { preRun: [() => { throw new Error('no setting up'); }] }; }] }],
  ['the logo missing from the data', /^The game could not go on, and ended\. It said why: ".+\/circle\.png.+" Reload/,
   { testModule: [() => { window.Module = { onRuntimeInitialized: () => Module.FS.unlink(
     '/usr/share/games/vantorel/image011/circle.png') }; }] }],
];
test('a page whose start fails says so under its own title, and lets the lock go', async (t) => {
  const context = await browser.chromium.createBrowserContext();
  for (const [name, said, { testModule, beforeLoad }] of failedStarts) {
    await t.test(name, async () => {
      const failed = await openPage(browser.isolatedUrl, testModule, context, { beforeLoad });
      try {
        assert.match(await pageMessage(failed), said);
        assert.equal(await failed.title(), 'Vantorel');
        await noLockHeld(failed);
      } finally {
        await failed.close();
      }
    });
  }
  await context.close();
});


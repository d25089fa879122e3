// The page's start: the files in the browser's storage loaded whole before the program
// starts, a damaged one skipped and named, a save the game cannot read kept aside as on
// Linux; and the page on the browser's own small screen. Each in a fresh storage.
//   node --test tests/web/
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { atStart, browser, folder, holdAt, kTitleFrame, kUserFolder, logText, openPage, putStoredEntries,
         saveAfterReload, saveTheOptions, serveAndBrowse, titleAndMenu, toTheMenu } from './page.mjs';

serveAndBrowse();

test('a damaged stored entry is skipped and named, and every intact file is loaded before the game starts', async () => {
  const context = await browser.chromium.createBrowserContext();
  const page = await openPage(browser.isolatedUrl, atStart(), context);
  await toTheMenu(page);
  await saveTheOptions(page, 'FULL');
  const saved = (await folder(page))['SaveData.dat'];
  await page.evaluate((path) => new Promise((resolve, reject) => {
    const opening = indexedDB.open(path);
    opening.onsuccess = () => {
      const transaction = opening.result.transaction('FILE_DATA', 'readwrite');
      transaction.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o120777 }, `${path}/A`);
      transaction.oncomplete = resolve;
      transaction.onabort = () => reject(transaction.error);
    };
  }), kUserFolder);
  const warnings = [];
  page.on('console', (message) => message.type() === 'warn' && warnings.push(message.text()));
  assert.deepEqual(await saveAfterReload(page), saved);
  assert.ok(warnings.some((text) => text.includes(`${kUserFolder}/A`)), warnings.join('\n'));
  await holdAt(page, kTitleFrame);
  assert.equal((await folder(page)).A, undefined);
  assert.equal((await logText(page)).split('ＣＯＭの初期化').length, 2, 'the log holds one start');
  await context.close();
});

// The tests' clock, held at the title, with the save left as the storage gave it (atStart
// reads it, which no script can where it is a folder).
const heldAtTitle = [(titleFrame) => {
  window.Module = { onRuntimeInitialized() {
    Module._vantorel_test_use_virtual_clock();
    Module._vantorel_test_hold_at(titleFrame);
  } };
}, kTitleFrame];

// A storage no page has opened yet that holds `entries` alone (as putStoredEntries takes
// them), as an earlier page left it.
const storageHolding = (entries) => async (session, page) => {
  await page.goto(new URL('icon.png', browser.isolatedUrl).href);
  await page.evaluate((path) => new Promise((resolve) => {
    const opening = indexedDB.open(path);
    opening.onupgradeneeded = () => opening.result.createObjectStore('FILE_DATA');
    opening.onsuccess = () => {
      opening.result.close();
      resolve();
    };
  }), kUserFolder);
  await putStoredEntries(page, entries);
};

// Each stored as putStoredEntries takes it, and the size of the file kept aside (none for
// a folder).
const unreadableSaves = [
  { what: 'a file with no permission bits', stored: { mode: 0o100000, size: 3 }, keptSize: 3 },
  { what: 'a folder', stored: { mode: 0o40700 }, keptSize: null },
];

test('a stored save the game cannot read is kept aside as unreadable, and the game plays on a fresh one', async (t) => {
  for (const { what, stored, keptSize } of unreadableSaves) {
    await t.test(what, async () => {
      const context = await browser.chromium.createBrowserContext();
      const beforeLoad = storageHolding([[`${kUserFolder}/SaveData.dat`, stored]]);
      const page = await openPage(browser.isolatedUrl, heldAtTitle, context, { beforeLoad });
      await toTheMenu(page);
      // By their stats, which the files' modes do not restrict.
      const found = await page.evaluate((path) => {
        const keptName = `${path}/SaveData.unreadable.dat`;
        const kept = Module.FS.analyzePath(keptName).object;
        return { keptMode: kept?.mode ?? null,
                 keptSize: kept && Module.FS.isFile(kept.mode) ? Module.FS.stat(keptName).size : null,
                 saveSize: Module.FS.stat(`${path}/SaveData.dat`).size };
      }, kUserFolder);
      assert.deepEqual(found, { keptMode: stored.mode, keptSize, saveSize: 360 });
      assert.match(await logText(page), /読み込めなかったファイルを右記の名前で残しました：SaveData\.unreadable\.dat/);
      await context.close();
    });
  }
});

test('on the browser\'s own 800x600 screen the title and main menu are the native ones', async () => {
  const context = await browser.chromium.createBrowserContext();
  const screen = { width: 800, height: 600, deviceScaleFactor: 1, screenWidth: 800, screenHeight: 600 };
  await titleAndMenu(await openPage(browser.isolatedUrl, atStart(), context, { screen }), 'device');
  await context.close();
});

// The page's start: the files in the browser's storage loaded whole before the program
// starts, a damaged one skipped and named; and the page on the browser's own small
// screen. Each in a fresh storage.
//   node --test tests/web/
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { atStart, browser, folder, holdAt, kTitleFrame, kUserFolder, logText, openPage, saveAfterReload,
         saveTheOptions, serveAndBrowse, titleAndMenu, toTheMenu } from './page.mjs';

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

test('on the browser\'s own 800x600 screen the title and main menu are the native ones', async () => {
  const context = await browser.chromium.createBrowserContext();
  const screen = { width: 800, height: 600, deviceScaleFactor: 1, screenWidth: 800, screenHeight: 600 };
  await titleAndMenu(await openPage(browser.isolatedUrl, atStart(), context, { screen }), 'device');
  await context.close();
});

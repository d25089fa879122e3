// The page's load of the browser's storage before the game starts: a storage slow to
// answer, or one that holds a large entry, is waited for while it answers. Each in a
// fresh storage.
//   node --test tests/web/
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { atStart, browser, folder, kUserFolder, notice, openPage, putStoredEntries, saveAfterReload, saveTheOptions,
         serveAndBrowse, toTheMenu } from './page.mjs';
import { slowStorage } from './storage_trouble.mjs';

serveAndBrowse();

// The game's first save, with `files` beside it in the storage, then a reload where the
// storage is `slow`: every file is loaded, the save the game starts with among them.
for (const [title, slow, files] of [
  ['an opening 4.5 s late and every entry read 2.5 s late, longer in all than any wait of the load',
   { open: 4500, answer: 2500, large: 2500 }, { 'Extra1.dat': 1000, 'Extra2.dat': 1000 }],
  ['a 50 MB entry read 4.5 s late beside the save', { open: 0, answer: 0, large: 4500 }, { 'Large.dat': 50e6 }],
]) {
  test(`a load slow to answer is waited for: ${title}`, async () => {
    const context = await browser.chromium.createBrowserContext();
    const page = await openPage(browser.isolatedUrl, atStart(), context);
    await toTheMenu(page);
    await saveTheOptions(page, 'FULL');
    const saved = (await folder(page))['SaveData.dat'];
    await putStoredEntries(page, Object.entries(files).map(([name, size]) => [`${kUserFolder}/${name}`,
                                                                              { mode: 0o100600, size }]));
    await page.evaluateOnNewDocument(...slowStorage(slow));
    assert.deepEqual(await saveAfterReload(page), saved);
    const sizes = await page.evaluate((path, names) => names.map((name) => Module.FS.stat(`${path}/${name}`).size),
                                      kUserFolder, Object.keys(files));
    assert.deepEqual(sizes, Object.values(files));
    assert.equal(await notice(page), '');
    await context.close();
  });
}

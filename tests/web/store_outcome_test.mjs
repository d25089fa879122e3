// The page's stores as the storage keeps them: a commit told late, the site's data
// cleared while the game plays, and a removal, kept or not. Each in a fresh storage.
//   node --test tests/web/
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { atStart, browser, folder, kUserFolder, logText, notice, openPage, saveAfterReload, saveTheOptions,
         serveAndBrowse, storedFile, toTheMenu } from './page.mjs';
import { inTrouble, setTrouble } from './storage_trouble.mjs';

serveAndBrowse();

// After a first save, the storage in its way, then saves as `screens` says: what the log
// and the notice say of the last is what a reload finds, the one the storage holds, with
// the rest of the folder (its log among it).
const clearTheSite = (page) => page.createCDPSession().then((session) => session.send(
  'Storage.clearDataForOrigin', { origin: new URL(browser.isolatedUrl).origin, storageTypes: 'all' }));
for (const [title, inTheWay, screens] of [
  ['a store whose commit has begun is waited for however late it answers, and is said kept as it is',
   (page) => setTrouble(page, 'slow commit'), ['WINDOW']],
  ['with the site\'s storage cleared while the game plays, the next saves store the whole folder again',
   clearTheSite, ['WINDOW', 'FULL']],
]) {
  test(title, async () => {
    const context = await browser.chromium.createBrowserContext();
    const page = await openPage(browser.isolatedUrl, atStart(), context, inTrouble);
    await toTheMenu(page);
    await saveTheOptions(page, 'FULL');
    await inTheWay(page);
    for (const screen of screens) await saveTheOptions(page, screen);
    const kept = (await folder(page))['SaveData.dat'];
    assert.doesNotMatch(await logText(page), /失敗しました：SaveData\.dat/);
    assert.equal(await notice(page), '');
    assert.deepEqual(await storedFile(page, 'SaveData.dat'), kept);
    assert.ok((await storedFile(page, 'Log.txt'))?.length > 0, 'the log is not stored');
    assert.deepEqual(await saveAfterReload(page), kept);
    await context.close();
  });
}

// Has the held program remove `path` as its own removals go: 0, or the error.
async function removeFile(page, path) {
  await page.evaluate((name) => {
    const at = Module._vantorel_test_removal();
    new Uint8Array(wasmMemory.buffer).set([...new TextEncoder().encode(name), 0], at);
  }, path);
  await page.waitForFunction(() => Module._vantorel_test_removal_outcome() >= 0);
  return page.evaluate(() => Module._vantorel_test_removal_outcome());
}

test('a removal the storage does not keep is undone and fails, one outside the user\'s folder is none of the storage\'s, and one it keeps is kept', async () => {
  const context = await browser.chromium.createBrowserContext();
  const page = await openPage(browser.isolatedUrl, atStart(), context, inTrouble);
  await toTheMenu(page);
  await page.evaluate((path) => {
    Module.FS.writeFile(`${path}/Kept.dat`, new Uint8Array([1, 2, 3]));
    Module.FS.writeFile('/tmp/Elsewhere.dat', new Uint8Array([4]));
  }, kUserFolder);
  await saveTheOptions(page, 'FULL');
  assert.deepEqual(await storedFile(page, 'Kept.dat'), [1, 2, 3]);
  await setTrouble(page, 'hanging');
  assert.notEqual(await removeFile(page, `${kUserFolder}/Kept.dat`), 0);
  assert.deepEqual((await folder(page))['Kept.dat'], [1, 2, 3]);
  assert.equal(await removeFile(page, '/tmp/Elsewhere.dat'), 0);
  await setTrouble(page, undefined);
  assert.equal(await removeFile(page, `${kUserFolder}/Kept.dat`), 0);
  assert.equal(await storedFile(page, 'Kept.dat'), undefined);
  await saveAfterReload(page);
  assert.equal((await folder(page))['Kept.dat'], undefined);
  await context.close();
});

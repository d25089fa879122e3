// The page's stores as the storage keeps them: a save, a commit told late, the site's
// data cleared while the game plays, and a removal, kept or not. Each in a fresh storage.
//   node --test tests/web/
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { atStart, browser, folder, inFreshStorage, kUserFolder, logText, notice, openPage, saveAfterReload,
         saveLookingAfterEachStore, saveTheOptions, serveAndBrowse, storedFile, toTheMenu,
         whileGettingOn } from './page.mjs';
import { inTrouble, setTrouble } from './storage_trouble.mjs';

serveAndBrowse();

// After a first save (the storage holding the save after each of its stores), saves
// as `steps` say, each after the storage is put in its way (or not): what the log and
// the notice say of the last is what a reload finds, the one the storage holds, with the
// rest of the folder (its log among it).
const clearTheSite = (page) => page.createCDPSession().then((session) => session.send(
  'Storage.clearDataForOrigin', { origin: new URL(browser.isolatedUrl).origin, storageTypes: 'all' }));
// A replay written and stored, its commit told 5 s late and the site's data cleared in
// that wait.
async function clearDuringALateCommit(page) {
  await page.evaluate((path) => Module.FS.writeFile(`${path}/VTReplaydata01.dat`, new Uint8Array([1, 2, 3])), kUserFolder);
  await setTrouble(page, 'slow commit');
  const stored = page.evaluate(() => Module.storeUserFiles());
  await whileGettingOn(page, 'a commit told late', () => window.commitsHeld > 0);
  await clearTheSite(page);
  await stored;
  await setTrouble(page, undefined);
}
const asIs = async () => {};
for (const [title, steps] of [
  ['a store whose commit has begun is waited for however late it answers, and is said kept as it is',
   [[(page) => setTrouble(page, 'slow commit'), 'WINDOW']]],
  ['with the site\'s storage cleared while the game plays, or while a late commit is awaited, the next saves store ' +
   'the whole folder again', [[clearTheSite, 'WINDOW'], [asIs, 'FULL'], [clearDuringALateCommit, 'WINDOW']]],
]) {
  test(title, async () => {
    await inFreshStorage(async (context) => {
      const page = await openPage(browser.isolatedUrl, atStart(), context, inTrouble);
      await toTheMenu(page);
      const seen = await saveLookingAfterEachStore(page, 'FULL');
      assert.ok(seen.length > 0 && seen.every((held) => held.includes('SaveData.dat')), JSON.stringify(seen));
      for (const [inTheWay, screen] of steps) {
        await inTheWay(page);
        await saveTheOptions(page, screen);
      }
      const files = await folder(page);
      assert.doesNotMatch(await logText(page), /失敗しました：SaveData\.dat/);
      assert.equal(await notice(page), '');
      for (const [name, bytes] of Object.entries(files)) assert.deepEqual(await storedFile(page, name), bytes, name);
      assert.deepEqual(await saveAfterReload(page), files['SaveData.dat']);
    });
  });
}

// Has the held program remove `path` as its own removals go: 0, or the error.
async function removeFile(page, path) {
  await page.evaluate((name) => {
    const at = Module._vantorel_test_removal();
    new Uint8Array(wasmMemory.buffer).set([...new TextEncoder().encode(name), 0], at);
  }, path);
  await whileGettingOn(page, 'the removal', () => Module._vantorel_test_removal_outcome() >= 0);
  return page.evaluate(() => Module._vantorel_test_removal_outcome());
}

test('a removal the storage does not keep is undone, a file\'s as a link\'s, and fails, one outside the user\'s folder is none of the storage\'s, and one it keeps is kept', async () => {
  await inFreshStorage(async (context) => {
    const page = await openPage(browser.isolatedUrl, atStart(), context, inTrouble);
    await toTheMenu(page);
    await page.evaluate((path) => {
      Module.FS.writeFile(`${path}/Kept.dat`, new Uint8Array([1, 2, 3]));
      Module.FS.symlink('Kept.dat', `${path}/Link.dat`);
      Module.FS.writeFile('/tmp/Elsewhere.dat', new Uint8Array([4]));
    }, kUserFolder);
    await saveTheOptions(page, 'FULL');
    assert.deepEqual(await storedFile(page, 'Kept.dat'), [1, 2, 3]);
    await setTrouble(page, 'hanging');
    assert.notEqual(await removeFile(page, `${kUserFolder}/Kept.dat`), 0);
    assert.notEqual(await removeFile(page, `${kUserFolder}/Link.dat`), 0);
    assert.deepEqual((await folder(page))['Kept.dat'], [1, 2, 3]);
    const linkTarget = (path) => {
      try {
        return Module.FS.readlink(path);
      } catch {
        return null;
      }
    };
    assert.equal(await page.evaluate(linkTarget, `${kUserFolder}/Link.dat`), `${kUserFolder}/Kept.dat`);
    assert.equal(await removeFile(page, '/tmp/Elsewhere.dat'), 0);
    await setTrouble(page, undefined);
    assert.equal(await removeFile(page, `${kUserFolder}/Link.dat`), 0);
    assert.equal(await removeFile(page, `${kUserFolder}/Kept.dat`), 0);
    assert.equal(await storedFile(page, 'Kept.dat'), undefined);
    await saveAfterReload(page);
    assert.equal((await folder(page))['Kept.dat'], undefined);
  });
});

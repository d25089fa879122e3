// The page when the browser's storage does not keep the game's files (full from the
// start, full at a save, a store that never answers) or keeps them in its own way (a
// commit told late, the site's data cleared while the game plays). Each in a fresh
// storage.
//   node --test tests/web/
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { atStart, browser, folder, kUserFolder, logText, notice, openPage, presents, saveAfterReload,
         saveTheOptions, serveAndBrowse, storedFile, toTheMenu } from './page.mjs';

serveAndBrowse();

// The storage's quota for the page's site, in bytes.
const setQuota = (session, quotaSize) =>
  session.send('Storage.overrideQuotaForOrigin', { origin: new URL(browser.isolatedUrl).origin, quotaSize });

// The page's storage in trouble while `window.storageTrouble` says so: 'full', where it
// refuses each write as a full storage does, 'hanging', where a transaction that writes
// never ends, as a storage that does not answer, or 'slow commit', where it commits at
// once but tells the page 5 s later.
const storageTrouble = [() => {
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (names, mode) {
    const made = transaction.apply(this, arguments);
    if (mode === 'readwrite' && window.storageTrouble === 'hanging') {
      const store = made.objectStore(names);
      const keepOpen = () => { if (window.storageTrouble === 'hanging') store.count().onsuccess = keepOpen; };
      keepOpen();
    }
    if (mode === 'readwrite' && window.storageTrouble === 'slow commit') {
      let completed = null;
      Object.defineProperty(made, 'oncomplete', { set: (handler) => { completed = handler; }, get: () => completed });
      made.addEventListener('complete', (event) => setTimeout(() => completed?.call(made, event), 5000));
    }
    return made;
  };
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function () {
    if (window.storageTrouble === 'full') throw new DOMException('the quota is used up', 'QuotaExceededError');
    return put.apply(this, arguments);
  };
}];
const inTrouble = { beforeLoad: (session, page) => page.evaluateOnNewDocument(...storageTrouble) };
const setTrouble = (page, trouble) => page.evaluate((kind) => { window.storageTrouble = kind; }, trouble);

// Saving the options while the storage keeps nothing: the game goes on, says so in its
// log, keeps the save before and leaves no file aside; the page says what it means in
// `expected` words.
async function assertSaveNotKept(page, expected) {
  const kept = (await folder(page))['SaveData.dat'];
  const before = await presents(page);
  await saveTheOptions(page, 'WINDOW');
  assert.ok((await presents(page)) > before);
  const files = await folder(page);
  assert.deepEqual(files['SaveData.dat'], kept);
  assert.deepEqual(await storedFile(page, 'SaveData.dat'), kept);
  assert.deepEqual(Object.keys(files).filter((name) => name.includes('.tmp')), []);
  assert.match(await logText(page), /SaveData\.dat/);
  assert.match(await notice(page), expected);
  assert.ok(page.errors.some((error) => error.startsWith('vantorel: ')), page.errors.join('\n'));
}

test('under a quota of one byte from its start the game plays, says its saves are not kept, and saves nothing', async () => {
  const context = await browser.chromium.createBrowserContext();
  const page = await openPage(browser.isolatedUrl, atStart(), context, { beforeLoad: (session) => setQuota(session, 1) });
  await toTheMenu(page);
  await assertSaveNotKept(page, /storage/);
  await context.close();
});

// A save refused while the storage is in trouble keeps the save before; once the trouble
// is over, the next save is kept, across a reload too.
for (const [trouble, title, says] of [
  ['full', 'a save refused by a full storage keeps the save before', /full/],
  ['hanging', 'a store that never answers counts as failed within seconds, keeping the save before', /did not keep/],
]) {
  test(`${title}, and the next save once the storage keeps it again is kept`, async () => {
    const context = await browser.chromium.createBrowserContext();
    const page = await openPage(browser.isolatedUrl, atStart(), context, inTrouble);
    await toTheMenu(page);
    await saveTheOptions(page, 'FULL');
    await setTrouble(page, trouble);
    await assertSaveNotKept(page, says);
    await setTrouble(page, undefined);
    await saveTheOptions(page, 'FULL');
    const kept = (await folder(page))['SaveData.dat'];
    assert.deepEqual(await storedFile(page, 'SaveData.dat'), kept);
    assert.equal(await notice(page), '');
    assert.deepEqual(await saveAfterReload(page), kept);
    await context.close();
  });
}

// What the log and the notice say of a save is what a reload finds: the save in the
// page's folder is the one the storage holds.
async function assertSaveKeptAsSaid(page) {
  const kept = (await folder(page))['SaveData.dat'];
  assert.doesNotMatch(await logText(page), /失敗しました：SaveData\.dat/);
  assert.equal(await notice(page), '');
  assert.deepEqual(await storedFile(page, 'SaveData.dat'), kept);
  assert.deepEqual(await saveAfterReload(page), kept);
}

test('a store whose commit has begun is waited for however late it answers, and is said kept as it is', async () => {
  const context = await browser.chromium.createBrowserContext();
  const page = await openPage(browser.isolatedUrl, atStart(), context, inTrouble);
  await toTheMenu(page);
  await saveTheOptions(page, 'FULL');
  await setTrouble(page, 'slow commit');
  await saveTheOptions(page, 'WINDOW');
  await assertSaveKeptAsSaid(page);
  await context.close();
});

test('with the site\'s storage cleared while the game plays, the next saves store the whole folder again', async () => {
  const context = await browser.chromium.createBrowserContext();
  const page = await openPage(browser.isolatedUrl, atStart(), context);
  await toTheMenu(page);
  await saveTheOptions(page, 'FULL');
  const session = await page.createCDPSession();
  await session.send('Storage.clearDataForOrigin', { origin: new URL(browser.isolatedUrl).origin, storageTypes: 'all' });
  await saveTheOptions(page, 'WINDOW');
  await saveTheOptions(page, 'FULL');
  assert.ok((await storedFile(page, 'Log.txt'))?.length > 0, 'the log was not stored again');
  await assertSaveKeptAsSaid(page);
  await context.close();
});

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

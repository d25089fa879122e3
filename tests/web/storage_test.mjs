// The page when the browser's storage does not keep the game's files: full from the
// start, full at a save, and a store that never answers. Each in a fresh storage.
//   node --test tests/web/
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { atStart, browser, folder, kUserFolder, logText, openPage, presents, saveAfterReload, saveTheOptions,
         serveAndBrowse, toTheMenu } from './page.mjs';

serveAndBrowse();

// A file as the browser's storage holds it (none where it holds none, or nothing).
const storedFile = (page, name) => page.evaluate((path) => new Promise((resolve) => {
  const opening = indexedDB.open(path.slice(0, path.lastIndexOf('/')), 21);
  opening.onupgradeneeded = () => opening.transaction.abort();
  opening.onsuccess = () => {
    const reading = opening.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(path);
    reading.onsuccess = () => resolve(reading.result && Array.from(reading.result.contents));
  };
  opening.onerror = () => resolve(undefined);
}), `${kUserFolder}/${name}`);
const notice = (page) => page.$eval('#storage-notice', (element) => (element.hidden ? '' : element.textContent));
// The storage's quota for the page's site, in bytes.
const setQuota = (session, quotaSize) =>
  session.send('Storage.overrideQuotaForOrigin', { origin: new URL(browser.isolatedUrl).origin, quotaSize });

// The page's storage in trouble while `window.storageTrouble` says so: 'full', where it
// refuses each write as a full storage does, or 'hanging', where a transaction that
// writes never ends, as a storage that does not answer.
const storageTrouble = [() => {
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (names, mode) {
    const made = transaction.apply(this, arguments);
    if (mode === 'readwrite' && window.storageTrouble === 'hanging') {
      const store = made.objectStore(names);
      const keepOpen = () => { if (window.storageTrouble === 'hanging') store.count().onsuccess = keepOpen; };
      keepOpen();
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

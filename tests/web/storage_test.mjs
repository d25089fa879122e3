// The page when the browser's storage does not keep the game's files: full from the
// start, full at a save, and a store that never answers. Each in a fresh storage.
//   node --test tests/web/
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { atStart, browser, folder, inFreshStorage, logText, notice, openPage, presents, saveAfterReload, saveTheOptions,
         serveAndBrowse, storedFile, toTheMenu } from './page.mjs';
import { inTrouble, setTrouble } from './storage_trouble.mjs';

serveAndBrowse();

// The storage's quota for the page's site, in bytes.
const setQuota = (session, quotaSize) =>
  session.send('Storage.overrideQuotaForOrigin', { origin: new URL(browser.isolatedUrl).origin, quotaSize });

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
  await inFreshStorage(async (context) => {
    const page = await openPage(browser.isolatedUrl, atStart(), context, { beforeLoad: (session) => setQuota(session, 1) });
    await toTheMenu(page);
    await assertSaveNotKept(page, /storage/);
  });
});

// A save refused while the storage is in trouble keeps the save before; once the trouble
// is over, the next save is kept, across a reload too.
for (const [trouble, title, says] of [
  ['full', 'a save refused by a full storage keeps the save before', /full/],
  ['hanging', 'a store that never answers counts as failed within seconds, keeping the save before', /did not keep/],
]) {
  test(`${title}, and the next save once the storage keeps it again is kept`, async () => {
    await inFreshStorage(async (context) => {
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
    });
  });
}

// The page's load of the browser's storage before the game starts: a storage slow to
// answer, or one that holds a large entry, is waited for while it answers; one silent
// is given up, and left as it was. Each in a fresh storage.
//   node --test tests/web/
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { atStart, browser, inFreshStorage, kStoredSave, kUserFolder, logText, notice, openPage, saveAtStart,
         serveAndBrowse, storageHolding, storedFile, whileGettingOn } from './page.mjs';
import { slowStorage } from './storage_trouble.mjs';

serveAndBrowse();

// `use(page)`, its page opened on a fresh storage that holds the save and `files` (by
// size), `slow` to answer the load.
const inSlowStorage = (slow, files, use) => inFreshStorage(async (context) => {
  const stored = storageHolding([[`${kUserFolder}/SaveData.dat`, { mode: 0o100600, contents: kStoredSave }],
                                 ...Object.entries(files).map(([name, size]) => [`${kUserFolder}/${name}`,
                                                                                 { mode: 0o100600, size }])]);
  const beforeLoad = async (session, page) => {
    await stored(session, page);
    await page.evaluateOnNewDocument(...slowStorage(slow));
  };
  return use(await openPage(browser.isolatedUrl, atStart(), context, { beforeLoad }));
});

// The save, with `files` beside it, in a storage that is `slow` when the page loads:
// every file is loaded, the save the game starts with among them.
for (const [title, slow, files] of [
  ['an opening 4.5 s late and every entry read 2.5 s late, longer in all than any wait of the load',
   { open: 4500, answer: 2500, large: 2500 }, { 'Extra1.dat': 1000, 'Extra2.dat': 1000, 'Extra3.dat': 1000 }],
  ['a 50 MB entry read 4.5 s late beside the save', { open: 0, answer: 0, large: 4500 }, { 'Large.dat': 50e6 }],
]) {
  test(`a load slow to answer is waited for: ${title}`, () => inSlowStorage(slow, files, async (page) => {
    assert.deepEqual(await saveAtStart(page), kStoredSave);
    const sizes = await page.evaluate((path, names) => names.map((name) => Module.FS.stat(`${path}/${name}`).size),
                                      kUserFolder, Object.keys(files));
    assert.deepEqual(sizes, Object.values(files));
    assert.equal(await notice(page), '');
  }));
}

// The save in a storage that does not answer the load: after 10 s the game plays
// without it, says so, and saves on its own; once the storage answers, a store of the
// folder still leaves the save it held as it was. Looked at once the page has said so, or
// has waited twice as long as it is to.
const kSilence = 10_000;
const silenceSaidOrOutwaited = (silence) => !document.getElementById('storage-notice').hidden ||
                                            performance.now() - window.storageAskedAt > 2 * silence;
const kSilent = { open: null, answer: 0, large: 0 };
test('a load the storage never answers is given up after 10 s and said so, and nothing stored is written over once it answers', () => inSlowStorage(kSilent, {}, async (page) => {
  await whileGettingOn(page, 'the storage\'s silence given up', silenceSaidOrOutwaited, kSilence);
  assert.match(await notice(page), /did not answer when the game started/, 'the page still waits for its storage');
  assert.equal(await saveAtStart(page), null);
  assert.ok(page.errors.includes('vantorel: the browser\'s storage did not answer within 10 s when the game started: ' +
                                 'it plays without it, and leaves what it holds as it is'), page.errors.join('\n'));
  await whileGettingOn(page, 'the frame after the start\'s save', () => Module._vantorel_test_presents() > 1);
  assert.match(await logText(page), /SaveData\.dat/);
  await page.evaluate((path) => {
    answerStorage();
    Module.FS.writeFile(`${path}/SaveData.dat`, new Uint8Array(360));
    return Module.storeUserFiles();
  }, kUserFolder);
  assert.deepEqual(await storedFile(page, 'SaveData.dat'), kStoredSave);
}));

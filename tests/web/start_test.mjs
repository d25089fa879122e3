// The page's start: the files in the browser's storage loaded whole before the program
// starts, damaged entries and stray names skipped and named, a save the game cannot read
// kept aside as on Linux; and the page on the browser's own small screen. Each in a
// fresh storage.
//   node --test tests/web/
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { atStart, browser, folder, holdAt, inFreshStorage, kStoredSave, kTitleFrame, kUserFolder, logText, notice,
         openPage, saveAtStart, serveAndBrowse, storageHolding, storedFile, titleAndMenu, toTheMenu } from './page.mjs';

serveAndBrowse();

// Entries no page of the game's stores, each skipped: a link, and keys that name no
// plain path below the user's folder, with what would do harm there (a folder open to
// every user, a file over the save).
const kStrayKeys = [`${kUserFolder}/.`, `${kUserFolder}/../vantorel`, kUserFolder, `${kUserFolder}//SaveData.dat`,
                    `${kUserFolder}/A/../SaveData.dat`];
const kStrayEntries = [[`${kUserFolder}/A`, { mode: 0o120777 }],
                       ...kStrayKeys.map((key) => [key, key.endsWith('.dat') ? { mode: 0o100666, contents: [1, 2, 3] }
                                                                             : { mode: 0o40777 }])];

test('stored entries that are damaged or no plain path below the user\'s folder are skipped and named, and every intact file is loaded before the game starts', async () => {
  await inFreshStorage(async (context) => {
    const beforeLoad = storageHolding([[`${kUserFolder}/SaveData.dat`, { mode: 0o100600, contents: kStoredSave }],
                                       ...kStrayEntries]);
    const page = await openPage(browser.isolatedUrl, atStart(), context, { beforeLoad });
    const warnings = [];
    page.on('console', (message) => message.type() === 'warn' && warnings.push(message.text()));
    assert.deepEqual(await saveAtStart(page), kStoredSave);
    for (const [key] of kStrayEntries) assert.ok(warnings.some((text) => text.includes(JSON.stringify(key))), key);
    await holdAt(page, kTitleFrame);
    assert.equal((await folder(page)).A, undefined);
    assert.equal(await page.evaluate((path) => Module.FS.stat(path).mode & 0o7777, kUserFolder), 0o700);
    assert.equal((await logText(page)).split('ＣＯＭの初期化').length, 2, 'the log holds one start');
  });
});

// Each stored as putStoredEntries takes it, and what is kept aside: its mode and bytes
// (none for a folder), in the folder and in the storage.
const kNoSave = Array.from({ length: 200 }, (_, i) => 255 - i);
const unreadableSaves = [
  { what: 'a file with no permission bits', stored: { mode: 0o100000, contents: [1, 2, 3] },
    kept: { mode: 0o100000, bytes: [1, 2, 3] } },
  { what: 'a folder', stored: { mode: 0o40700 }, kept: { mode: 0o40700, bytes: null } },
  { what: 'bytes of no file type (mode 0), as a file no one may open', stored: { mode: 0, contents: kNoSave },
    kept: { mode: 0o100000, bytes: kNoSave } },
];

test('a stored save the game cannot read is kept aside as unreadable, and the game plays on a fresh one', async (t) => {
  for (const { what, stored, kept } of unreadableSaves) {
    await t.test(what, async () => {
      await inFreshStorage(async (context) => {
        const beforeLoad = storageHolding([[`${kUserFolder}/SaveData.dat`, stored]]);
        const page = await openPage(browser.isolatedUrl, atStart(), context, { beforeLoad });
        await toTheMenu(page);
        // Read past their modes, which the page's script is not held to.
        const found = await page.evaluate((path) => {
          const keptName = `${path}/SaveData.unreadable.dat`;
          const node = Module.FS.analyzePath(keptName).object;
          return { kept: { mode: node?.mode ?? null,
                           bytes: node && Module.FS.isFile(node.mode) ? Array.from(Module.FS.readFile(keptName)) : null },
                   saveSize: Module.FS.stat(`${path}/SaveData.dat`).size };
        }, kUserFolder);
        assert.deepEqual(found, { kept, saveSize: 360 });
        assert.deepEqual(await storedFile(page, 'SaveData.unreadable.dat'), kept.bytes ?? undefined);
        assert.match(await logText(page), /読み込めなかったファイルを右記の名前で残しました：SaveData\.unreadable\.dat/);
        assert.equal(await notice(page), '', 'what the game set aside was not stored');
      });
    });
  }
});

test('on the browser\'s own 800x600 screen the title and main menu are the native ones', async () => {
  await inFreshStorage(async (context) => {
    const screen = { width: 800, height: 600, deviceScaleFactor: 1, screenWidth: 800, screenHeight: 600 };
    await titleAndMenu(await openPage(browser.isolatedUrl, atStart(), context, { screen }), 'device');
  });
});

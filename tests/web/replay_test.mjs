// A recorded run (BrowserReplay's, tests/e2e/golden/browser-replay.dat) in the page's
// first replay slot, chosen in the replay browser by keys and played back: the digest of
// every frame shown while it plays is the native one.
//   node --test tests/web/
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { test } from 'node:test';
import { atStart, browser, frameFolder, holdAt, inFreshStorage, kHeldFrames, kTitleFrame, openPage, serveAndBrowse,
         shownFrame, writePng } from './page.mjs';
import { golden } from './tree.mjs';

serveAndBrowse();

// As tests/e2e/browser_frames_test.cpp has them, counted as shown.
const kToTheReplay = [['x', kTitleFrame, kHeldFrames], ['ArrowDown', 1060, 2], ['ArrowDown', 1064, 2],
                      ['ArrowDown', 1068, 2], ['ArrowDown', 1072, 2], ['x', 1076, 2], ['ArrowRight', 1120, 2],
                      ['x', 1124, 2]];
const kPlaybackFrom = 1128;
const kPlaybackInPlay = 1300;
const kPlaybackTo = 1500;

test('a recorded run chosen by keys in the replay browser plays back to the native frames', async () => {
  await inFreshStorage(async (context) => {
    const replay = readFileSync(golden('browser-replay.dat'));
    const tab = await openPage(browser.isolatedUrl, atStart({ files: { 'VTReplaydata01.dat': replay } }), context);
    for (const [key, at, held] of kToTheReplay) {
      await holdAt(tab, at);
      await tab.keyboard.down(key);
      await holdAt(tab, at + held);
      await tab.keyboard.up(key);
    }
    await holdAt(tab, kPlaybackFrom);
    await tab.evaluate(() => Module._vantorel_test_start_frames_digest());
    await holdAt(tab, kPlaybackInPlay);
    mkdirSync(frameFolder, { recursive: true });
    writePng(`${frameFolder}/browser-replay-play.png`, await shownFrame(tab));
    await holdAt(tab, kPlaybackTo);
    const digest = await tab.evaluate(() => {
      const at = Module._vantorel_test_frames_digest();
      return String.fromCharCode(...new Uint8Array(wasmMemory.buffer, at, 16));
    });
    assert.equal(`${digest}\n`, readFileSync(golden('browser-replay-frames.txt'), 'latin1'));
    assert.deepEqual(tab.errors, []);
  });
});

// Keys tapped faster than the page's frames, with the processor slowed: each tap's press
// and release reach the page together, between two frames, and the game still reads
// every tap once, counted by the main menu's cursor.
//   node --test tests/web/
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { browser, inFreshStorage, openPage, presents, serveAndBrowse, whileGettingOn } from './page.mjs';

serveAndBrowse();

const kTaps = 5;
const kThrottling = 4;
const kFramesBetweenTaps = 4;

// The row the main menu's cursor stands on in the frame last shown (its frame's left edge
// in its colour), or -1; read in the page, the frame taken before the memory is viewed,
// as taking it may grow the memory.
function shownCursorRow() {
  const at = Module._vantorel_test_last_frame() / 4;
  const memory = new Uint32Array(wasmMemory.buffer);
  for (let row = 0; row < 7; ++row) {
    if (memory[at + 2 + (523 + 26 * row) * memory[at] + 130] === 0xFAD246) return row;
  }
  return -1;
}

async function afterFrames(page, count) {
  const at = (await presents(page)) + count;
  await whileGettingOn(page, `frame ${at}`, (frame) => Module._vantorel_test_presents() >= frame, at, { polling: 20 });
}

// The page on its own clock, each frame drawn by two threads as in the other tests, the
// frames shown kept to be looked at.
const kOwnClock = [() => {
  window.Module = { preRun: [() => { ENV.VANTOREL_DRAW_THREADS = '2'; }],
                    onRuntimeInitialized() { Module._vantorel_test_start_frames_digest(); } };
}];

// X pressed for a few frames at a time, through the intro and the title, until the main
// menu stands with its first row chosen; looked for at each frame, as a second X there
// would start a game.
async function pressXToTheMenu(page) {
  await whileGettingOn(page, 'the first frame',
                       () => window.Module?.calledRun && Module._vantorel_test_last_frame() !== 0);
  for (let presses = 0; presses < 10; ++presses) {
    await page.keyboard.down('x');
    await afterFrames(page, 3);
    await page.keyboard.up('x');
    const last = (await presents(page)) + 60;
    await whileGettingOn(page, 'the main menu or 60 frames',
                         `(last) => (${shownCursorRow})() === 0 || Module._vantorel_test_presents() >= last`, last,
                         { polling: 20 });
    if ((await page.evaluate(shownCursorRow)) === 0) return;
  }
  assert.fail('no main menu after ten presses of X');
}

test('Down tapped quicker than a frame under a throttled processor moves the menu\'s cursor once a tap', async () => {
  await inFreshStorage(async (context) => {
    const page = await openPage(browser.isolatedUrl, kOwnClock, context);
    await pressXToTheMenu(page);
    const session = await page.createCDPSession();
    await session.send('Emulation.setCPUThrottlingRate', { rate: kThrottling });
    const key = { key: 'ArrowDown', code: 'ArrowDown', windowsVirtualKeyCode: 40 };
    for (let tap = 0; tap < kTaps; ++tap) {
      // Sent as one: the page takes both while the game draws its frame.
      await Promise.all(['keyDown', 'keyUp'].map((type) => session.send('Input.dispatchKeyEvent', { type, ...key })));
      await afterFrames(page, kFramesBetweenTaps);
    }
    assert.equal(await page.evaluate(shownCursorRow), kTaps);
    assert.deepEqual(page.errors, []);
  });
});

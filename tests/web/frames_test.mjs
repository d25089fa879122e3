// The page's title and main menu on the software drawing path, and with a pad through
// the browser's Gamepad API, each in a fresh storage, against the native goldens.
//   node --test tests/web/
import { test } from 'node:test';
import { atStart, browser, inFreshStorage, openPage, serveAndBrowse, titleAndMenu } from './page.mjs';

serveAndBrowse();

test('on the software drawing path the title and main menu frames are the native ones too', async () => {
  await inFreshStorage(async (context) => {
    await titleAndMenu(await openPage(browser.isolatedUrl, atStart({ software: true }), context), 'software');
  });
});

test('action 1 on a pad through the browser\'s Gamepad API leads the title to the native main menu', async () => {
  await inFreshStorage(async (context) => {
    await titleAndMenu(await openPage(browser.isolatedUrl, atStart({ pad: true }), context), 'device', { pad: true });
  });
});


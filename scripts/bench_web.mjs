// Times the game's frame natively and in Chromium in one run: ROUNDS rounds, each running
// the native bench_game_frame and its page (served isolated, in headless Chromium) on the
// cases FILTER matches, which goes first alternating. Prints each case's median wall ms a
// frame on both sides, their ratio, and whether the browser is within twice the native.
//   node scripts/bench_web.mjs NATIVE_PROGRAM PAGE_FOLDER FILTER ROUNDS
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { launchChromium } from '../tests/web/chromium.mjs';
import { servePage } from './serve_web.mjs';

const [program, pageFolder, filter, rounds = '3'] = process.argv.slice(2);
const kLimit = 2;
const kRunTimeout = 30 * 60_000;

// Each case's wall ms a frame, from the benchmark's JSON report, by the case's own name.
function wallMs(json) {
  return new Map(JSON.parse(json).benchmarks.filter((run) => run.run_type === 'iteration')
    .map((run) => [run.name.replace(/\/iterations:.*/, ''), run.wall_ms]));
}

async function runNative() {
  const { stdout } = await promisify(execFile)(program, [`--benchmark_filter=${filter}`, '--benchmark_format=json'],
                                               { maxBuffer: 64 << 20, timeout: kRunTimeout });
  return wallMs(stdout);
}

async function runBrowser(browser, url) {
  const page = await browser.newPage();
  try {
    await page.goto(`${url}?${new URLSearchParams({ filter, format: 'json' })}`);
    // Asked every second: a single wait in the page for the whole run would outlast the
    // time the browser's protocol gives a call.
    const ended = () => page.evaluate(() => document.body.dataset.exitStatus);
    for (const start = Date.now(); (await ended()) === undefined;) {
      if (Date.now() - start > kRunTimeout) throw new Error('the page\'s benchmark did not end');
      await new Promise((resolve) => setTimeout(resolve, 1000));
    }
    const [status, output, errors] = await page.evaluate(() => [document.body.dataset.exitStatus,
      document.getElementById('output').textContent, document.getElementById('errors').textContent]);
    if (status !== '0') throw new Error(`the page's benchmark ended with ${status}:\n${errors}`);
    return wallMs(output);
  } finally {
    await page.close();
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const server = await servePage(pageFolder);
const browser = await launchChromium();
const times = { native: new Map(), browser: new Map() };
try {
  const url = `http://localhost:${server.address().port}/`;
  const runs = { native: runNative, browser: () => runBrowser(browser, url) };
  for (let round = 0; round < Number(rounds); ++round) {
    const order = round % 2 ? ['browser', 'native'] : ['native', 'browser'];
    for (const side of order) {
      const start = Date.now();
      for (const [name, ms] of await runs[side]()) {
        if (!times[side].has(name)) times[side].set(name, []);
        times[side].get(name).push(ms);
      }
      console.error(`bench_web: round ${round + 1}, ${side}: ${((Date.now() - start) / 1000).toFixed(0)} s`);
    }
  }
} finally {
  await browser.close();
  server.close();
}

const rows = [['case', 'native ms', 'browser ms', 'ratio', `within ${kLimit}x`]];
let over = 0;
for (const [name, nativeTimes] of times.native) {
  const native = median(nativeTimes);
  const inBrowser = median(times.browser.get(name) ?? [NaN]);
  const ratio = inBrowser / native;
  over += ratio <= kLimit ? 0 : 1;
  rows.push([name, native.toFixed(2), inBrowser.toFixed(2), ratio.toFixed(2), ratio <= kLimit ? 'yes' : 'NO']);
}
const widths = rows[0].map((_, column) => Math.max(...rows.map((row) => row[column].length)));
for (const row of rows) {
  console.log(row.map((cell, column) => (column ? cell.padStart(widths[column]) : cell.padEnd(widths[column]))).join('  '));
}
console.log(`median of ${rounds} rounds each; ${over ? `${over} case(s) over ${kLimit}x` : `every case within ${kLimit}x`}`);
process.exitCode = over ? 1 : 0;

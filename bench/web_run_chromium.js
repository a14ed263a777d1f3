// The browser build measured in Debian's chromium (headless, driven by playwright-core from
// web/node_modules): one run timed with performance.now() (tarnwick_web_run_timing.js in a blank
// page), then the real page served on localhost: the first frame's performance mark after
// navigation, and the processor time of the page over 5 idle seconds (the renderer's, from the
// browser's own process list, and the page's task time from Performance.getMetrics) with the
// frames it presented meanwhile; and after a Plot, when the band of all runs is there against when
// the reveal ends, as it is and with the processor slowed four times (CDP's CPU throttling).
// Run by bench/web_measure.sh, which builds what it needs first.
'use strict';
const path = require('node:path');
const {chromium} = require('playwright-core');
const {serve} = require('../web/tests/serve.js');
const {median, pause, timeRuns} = require('./web_run_common.js');

const [timingScript, site] = process.argv.slice(2);
const runsOnly = process.env.TARNWICK_RUNS_ONLY === '1';  // the run's timing alone
const pageLoads = 10;
const idleSeconds = 5;

// Processor time of every renderer process so far, in seconds.
async function rendererTime(browserSession) {
  const {processInfo} = await browserSession.send('SystemInfo.getProcessInfo');
  return processInfo.filter(p => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
}

async function taskSeconds(pageSession) {
  const {metrics} = await pageSession.send('Performance.getMetrics');
  return Object.fromEntries(metrics.map(m => [m.name, m.value]));
}

async function measurePage(browser, url) {
  const firstFrames = [];
  for (let i = 0; i < pageLoads; ++i) {
    const context = await browser.newContext({viewport: {width: 1280, height: 800}});
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName('tarnwick-first-frame').length > 0, null,
                               {timeout: 60000});
    const mark = () => performance.getEntriesByName('tarnwick-first-frame')[0].startTime;
    firstFrames.push(await page.evaluate(mark));
    await context.close();
  }

  const context = await browser.newContext({viewport: {width: 1280, height: 800}});
  // Counts the frames the program presents, to tell what the idle time goes to.
  await context.addInitScript(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    window.tarnwickPresents = 0;
    CanvasRenderingContext2D.prototype.putImageData = function(...args) {
      ++window.tarnwickPresents;
      return put.apply(this, args);
    };
  });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.tarnwickPage.firstFrame !== null, null, {timeout: 60000});
  await pause(2000);  // start-up work settles
  const browserSession = await browser.newBrowserCDPSession();
  const pageSession = await context.newCDPSession(page);
  await pageSession.send('Performance.enable');
  const presents = () => page.evaluate(() => window.tarnwickPresents);
  const before = {renderer: await rendererTime(browserSession), metrics: await taskSeconds(pageSession),
                  presents: await presents()};
  await pause(idleSeconds * 1000);
  const after = {renderer: await rendererTime(browserSession), metrics: await taskSeconds(pageSession),
                 presents: await presents()};
  await context.close();
  return {
    firstFrames,
    rendererMs: (after.renderer - before.renderer) * 1000,
    taskMs: (after.metrics.TaskDuration - before.metrics.TaskDuration) * 1000,
    scriptMs: (after.metrics.ScriptDuration - before.metrics.ScriptDuration) * 1000,
    presents: after.presents - before.presents,
  };
}

// Plot 0.1 on a fresh page: milliseconds from the click until the reveal has ended and until the
// band is shown, and the band's own time to make (from the page), with the processor slowed
// `throttle` times.
async function measureBand(browser, url, throttle) {
  const context = await browser.newContext({viewport: {width: 1280, height: 800}});
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await page.goto(url);
  await page.waitForFunction(() => window.tarnwickPage.firstFrame !== null, null, {timeout: 60000});
  if (throttle > 1) await session.send('Emulation.setCPUThrottlingRate', {rate: throttle});
  await page.keyboard.type('0.1');
  await page.focus('#plot');
  const start = Date.now();
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /the load after 100 generations/.test(document.getElementById('announce').textContent),
                             null, {timeout: 120000, polling: 20});
  const revealed = Date.now() - start;
  await page.waitForFunction(() => window.tarnwickPage.band !== undefined, null, {timeout: 120000, polling: 20});
  const banded = Date.now() - start;
  const made = await page.evaluate(() => window.tarnwickPage.band.ms);
  const cores = await page.evaluate(() => navigator.hardwareConcurrency);
  await context.close();
  return {revealed, banded, made, cores};
}

async function main() {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run'],
  });
  const server = await serve(path.resolve(site));
  try {
    console.log(`chromium ${browser.version()}, headless`);
    for (const line of await timeRuns(browser, timingScript)) console.log(`in chromium: ${line}`);
    if (runsOnly) return;
    const figures = await measurePage(browser, server.url + '/');
    const frames = figures.firstFrames.map(t => t.toFixed(0)).join(' ');
    console.log(`first frame after navigation: median ${median(figures.firstFrames).toFixed(0)} ms over ` +
                `${pageLoads} loads (${frames})`);
    console.log(`${idleSeconds} s idle: renderer processor time ${figures.rendererMs.toFixed(1)} ms, ` +
                `page task time ${figures.taskMs.toFixed(1)} ms, ` +
                `of it script ${figures.scriptMs.toFixed(1)} ms; ${figures.presents} frames presented`);
    for (const throttle of [1, 4]) {
      const b = await measureBand(browser, server.url + '/', throttle);
      console.log(`band after Plot 0.1${throttle > 1 ? `, processor slowed ${throttle} times` : ''}: reveal ended ` +
                  `${b.revealed} ms after the Enter, band shown ${b.banded} ms after it (made in ` +
                  `${b.made.toFixed(0)} ms by ${b.cores} workers)`);
    }
  } finally {
    await browser.close();
    server.server.close();
  }
}

main().catch(error => {
  console.error(error);
  process.exit(1);
});

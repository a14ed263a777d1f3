// The browser build measured in Debian's firefox-esr (headless, driven by puppeteer-core over
// WebDriver BiDi from web/node_modules): one run timed with performance.now()
// (tarnwick_web_run_timing.js in a blank page), then the real page served on localhost: the first
// frame's performance mark after navigation, the processor time of all of Firefox's processes over
// 5 idle seconds (from /proc), and after a Plot when the band of all runs is there against when the
// reveal ends. Firefox's profile is a fresh folder under the given home, removed at the end.
// Run by bench/web_measure.sh, which builds what it needs first.
// Usage: node bench/web_run_firefox.js TIMING.js SITE HOME
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const {serve} = require('../web/tests/serve.js');
const {median, pause, timeRuns} = require('./web_run_common.js');

const [timingScript, site, homeArgument] = process.argv.slice(2);
const runsOnly = process.env.TARNWICK_RUNS_ONLY === '1';  // the run's timing alone
const home = path.resolve(homeArgument);
const pageLoads = 10;
const idleSeconds = 5;

async function until(page, predicate, timeout = 120000) {
  const deadline = Date.now() + timeout;
  while (!(await page.evaluate(predicate))) {
    if (Date.now() > deadline) throw new Error(`timed out: ${predicate}`);
    await pause(20);
  }
}

// Processor seconds so far of a process and all its descendants.
function treeSeconds(pid) {
  const ticks = 100;  // USER_HZ on Linux
  const children = new Map();
  const times = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch (e) {
      continue;
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const parent = Number(fields[1]);
    times.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ticks);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
  }
  let total = 0;
  const stack = [pid];
  while (stack.length) {
    const p = stack.pop();
    total += times.get(p) || 0;
    stack.push(...(children.get(p) || []));
  }
  return total;
}

async function freshPage(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 800});
  await page.goto(url);
  await until(page, () => window.tarnwickPage.firstFrame !== null, 60000);
  return page;
}

async function main() {
  fs.mkdirSync(home, {recursive: true});
  const profile = fs.mkdtempSync(path.join(home, 'profile-'));
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: true,
    userDataDir: profile, env: {...process.env, HOME: home, MOZ_CRASHREPORTER_DISABLE: '1'},
  });
  const server = await serve(path.resolve(site));
  const url = server.url + '/';
  try {
    console.log(`${await browser.version()}, headless`);
    for (const line of await timeRuns(browser, timingScript)) console.log(`in firefox: ${line}`);
    if (runsOnly) return;

    const firstFrames = [];
    for (let i = 0; i < pageLoads; ++i) {
      const page = await freshPage(browser, url);
      firstFrames.push(await page.evaluate(() => performance.getEntriesByName('tarnwick-first-frame')[0].startTime));
      await page.close();
    }
    console.log(`first frame after navigation: median ${median(firstFrames).toFixed(0)} ms over ${pageLoads} ` +
                `loads (${firstFrames.map(t => t.toFixed(0)).join(' ')})`);

    // The same idle seconds on a blank page first: what the browser spends on its own.
    const pid = browser.process().pid;
    const idle = async page => {
      await pause(2000);  // start-up work settles
      const before = treeSeconds(pid);
      await pause(idleSeconds * 1000);
      const spent = (treeSeconds(pid) - before) * 1000;
      await page.close();
      return spent.toFixed(0);
    };
    const blank = await browser.newPage();
    await blank.goto('about:blank');
    const blankMs = await idle(blank);
    let page = await freshPage(browser, url);
    console.log(`${idleSeconds} s idle: processor time of all Firefox processes ${await idle(page)} ms with the page, ` +
                `${blankMs} ms with a blank page`);

    page = await freshPage(browser, url);
    await page.keyboard.type('0.1');
    await page.focus('#plot');
    const start = Date.now();
    await page.keyboard.press('Enter');
    await until(page, () => /the load after 100 generations/.test(document.getElementById('announce').textContent));
    const revealed = Date.now() - start;
    await until(page, () => window.tarnwickPage.band !== undefined);
    const banded = Date.now() - start;
    const made = await page.evaluate(() => [window.tarnwickPage.band.ms, navigator.hardwareConcurrency]);
    console.log(`band after Plot 0.1: reveal ended ${revealed} ms after the Enter, band shown ${banded} ms after ` +
                `it (made in ${made[0].toFixed(0)} ms by ${made[1]} workers)`);
    await page.close();
  } finally {
    await browser.close();
    server.server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

main().catch(error => {
  console.error(error);
  process.exit(1);
});

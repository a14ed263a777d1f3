// The page's main paths in Debian's firefox-esr, driven headless by puppeteer-core over WebDriver
// BiDi: the first frame against the headless display's picture, a plot against tarnwick-sim plot
// with its band against tarnwick-sim sweep, a new Plot while that band is made, the Range Error
// box, and the accessible layer by keyboard alone. Skipped, with the reason, where firefox-esr is
// missing or cannot start.
// Needs what page.test.js needs, and TARNWICK_FIREFOX_HOME, a folder for the browser's fresh
// profile and downloads (build/web/firefox).
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const {serve} = require('./serve.js');
const checks = require('./page_checks.js');
const {centre, checkBand, clickWindow, compareWithPng, kBand, plottedRun, readLayout, typeAndPlot,
       waitForFirstFrameIn, waitForPicture, waitInPage} = checks;

const {site, sim, reference, artefacts} = checks.testSettings();
const firefoxPath = process.env.FIREFOX || '/usr/bin/firefox-esr';

let browser;
let server;
let cannotRun = null;  // why Firefox cannot run here, when it cannot
let profile = null;

before(async () => {
  fs.mkdirSync(artefacts, {recursive: true});
  if (!fs.existsSync(firefoxPath)) {
    cannotRun = `no ${firefoxPath} (Debian's firefox-esr)`;
    return;
  }
  const home = process.env.TARNWICK_FIREFOX_HOME || fs.mkdtempSync(path.join(os.tmpdir(), 'tarnwick-firefox-'));
  fs.mkdirSync(home, {recursive: true});
  // A fresh profile each time, its downloads beside it, both inside the build tree.
  profile = fs.mkdtempSync(path.join(home, 'profile-'));
  const downloads = path.join(home, 'downloads');
  fs.mkdirSync(downloads, {recursive: true});
  try {
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: firefoxPath,
      headless: true,
      userDataDir: profile,
      extraPrefsFirefox: {'browser.download.dir': downloads, 'browser.download.folderList': 2},
      env: {...process.env, HOME: home, MOZ_CRASHREPORTER_DISABLE: '1'},
    });
  } catch (e) {
    cannotRun = `firefox-esr does not start here: ${e.message.split('\n')[0]}`;
    return;
  }
  server = await serve(site);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.server.close();
  if (profile) fs.rmSync(profile, {recursive: true, force: true});
});

const layout = readLayout(reference);
const kPlot = centre(layout.plot);

// A test on a fresh page from its first frame on, which ends with no error raised in the page and
// no file missing.
function firefoxTest(name, body) {
  test(`Firefox: ${name}`, async t => {
    if (cannotRun) return t.skip(cannotRun);
    const page = await browser.newPage();
    await page.setViewport({width: 1280, height: 800});
    const errors = [];
    const missing = [];
    page.on('pageerror', e => errors.push(e.message));
    page.on('response', r => { if (r.status() >= 400) missing.push(`${r.status()} ${new URL(r.url()).pathname}`); });
    try {
      await page.goto(server.url + '/');
      await waitInPage(page, () => window.tarnwickPage.firstFrame !== null);
      await body(page);
      assert.deepEqual(errors, []);
      assert.deepEqual(missing, []);
    } finally {
      await page.close();
    }
  });
}

const focused = page => page.evaluate(() => document.activeElement ? document.activeElement.id : null);

firefoxTest('the first frame is the headless display\'s picture of the window, byte for byte', async page => {
  const result = await compareWithPng(page, path.join(reference, 'first-frame.png'), null, 'first');
  assert.deepEqual(result, {differing: 0, first: null});
  await page.screenshot({path: path.join(artefacts, 'firefox-first-frame.png')});
});

firefoxTest('Plot 0.5 draws tarnwick-sim plot\'s graph, then the band of tarnwick-sim sweep', async page => {
  const run = await typeAndPlot(page, '0.5', kPlot);  // the focus starts in the rate entry
  assert.equal(run.rateText, '0.5');
  assert.equal(run.mutationPercent, 50);
  const plotPng = path.join(artefacts, `firefox-plot-0.5-seed-${run.seed}.png`);
  execFileSync(sim, ['plot', '--rate', '0.5', '--seed', String(run.seed), '--out', plotPng]);
  assert.deepEqual(await waitForPicture(page, plotPng, run.graph), {differing: 0, first: null}, 'the graph');

  await waitInPage(page, () => window.tarnwickPage.band !== undefined, null, kBand);
  const shown = await page.evaluate(() => {
    const b = window.tarnwickPage.band;
    return {...b, late: Array.from(b.late)};
  });
  checkBand(shown, run, '0.5', sim);
  console.log(`Firefox: band of ${shown.late.length} runs in ${shown.ms.toFixed(0)} ms`);
  assert.equal(await page.evaluate(() => document.getElementById('band-sentence').textContent), shown.sentence);
  await page.screenshot({path: path.join(artefacts, 'firefox-band.png'), fullPage: true});
});

for (const replot of checks.kReplots) {
  firefoxTest(`0.1 then at once 0.5 by ${replot.way}: the band is 0.5's and the old one's work stops`, async page => {
    await checks.watchBandWork(page);
    const [first, run] = await replot.plot(page, layout);
    await waitInPage(page, () => window.tarnwickPage.band !== undefined, null, kBand);
    await checks.checkBandAfterReplot(page, first, run, sim);
    await page.screenshot({path: path.join(artefacts, `firefox-replot-by-${replot.name}.png`), fullPage: true});
  });
}

firefoxTest('a rate of 2 brings up the Range Error box, Enter dismisses it', async page => {
  await page.keyboard.type('2');
  await clickWindow(page, ...kPlot);
  assert.deepEqual(await waitForPicture(page, path.join(reference, 'range-error.png')), {differing: 0, first: null});
  await page.keyboard.press('Enter');
  const box = layout.rangeError;
  assert.equal(await waitForFirstFrameIn(page, {x: box.x - 1, y: box.y - 1, width: box.width + 2, height: box.height + 2},
                                         layout), 0, 'the box has gone');
  assert.equal(await page.evaluate(() => window.tarnwickPage.lastRun), null, 'no run was made');
});

firefoxTest('by keyboard alone: Tab to the rate, type, Tab, Enter on Plot, and the result is said', async page => {
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'rate');
  await page.keyboard.type('0.1');
  await waitInPage(page, () => window.tarnwickPage.entryText === '0.1');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'plot');
  await page.keyboard.press('Enter');
  const run = await plottedRun(page);
  assert.equal(run.rateText, '0.1');
  await waitInPage(page, () => /the load after 100 generations is/.test(document.getElementById('announce').textContent));
  const said = await page.evaluate(() => document.getElementById('announce').textContent);
  const last = run.csv.trim().split('\n').pop().split(',')[1];
  assert.equal(said, `Seed ${run.seed}, rate 0.1, mutation 10 percent: the load after 100 generations is ` +
                     `${Number(last).toPrecision(3)}.`);
  assert.deepEqual(await page.evaluate(() => ['announce', 'band-announce'].map(id => {
    const e = document.getElementById(id);
    return [e.getAttribute('role'), e.getAttribute('aria-live')];
  })), [['status', 'polite'], ['status', 'polite']]);
});

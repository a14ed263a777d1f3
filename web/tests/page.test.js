// The page in Debian's chromium: its canvas against the headless display's pictures and
// tarnwick-sim's, byte for byte; the band of all runs, and a new Plot while it is made; the Range
// Error box and Enter; paste, Ctrl+V; touch; Close; a missing picture.
// Needs TARNWICK_SITE (build/web/site), TARNWICK_SIM (the native tarnwick-sim), TARNWICK_REFERENCE
// (tarnwick-page-reference's pictures) and TARNWICK_ARTEFACTS (screenshots are kept there).
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {chromium} = require('playwright-core');
const {serve} = require('./serve.js');
const checks = require('./page_checks.js');
const {checkBand, clickWindow, kBand, kHang, centre, compareWithPng, pagePoint, plottedRun, readLayout, typeAndPlot,
       waitForPicture} = checks;

const {site, sim, reference, artefacts} = checks.testSettings();
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';

let browser;
let server;

before(async () => {
  fs.mkdirSync(artefacts, {recursive: true});
  server = await serve(site);
  browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.server.close();
});

// `options`: more of the browser context's options (a touch screen, permissions).
async function openPage(where = '/', options = {}) {
  const page = await browser.newPage({viewport: {width: 1280, height: 800}, ...options});
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  page.errors = errors;
  // Every file the page asks for must be there (a missing icon is a console error in every engine).
  const missing = [];
  page.on('response', r => { if (r.status() >= 400) missing.push(`${r.status()} ${new URL(r.url()).pathname}`); });
  page.missing = missing;
  await page.goto(server.url + where);
  return page;
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.tarnwickPage.firstFrame !== null, null, {timeout: kHang});
}

// A test on a fresh page from its first frame on, which ends with no error raised in the page;
// `context` (optional): more of the browser context's options, as node:test takes its options.
function pageTest(name, context, body) {
  if (body === undefined) [context, body] = [{}, context];
  test(name, async () => {
    const page = await openPage('/', context);
    try {
      await firstFrame(page);
      await body(page);
      assert.deepEqual(page.errors, []);
      assert.deepEqual(page.missing, []);
    } finally {
      await page.close();
    }
  });
}

// Where the tests click, in window coordinates: written with the reference pictures from the
// program's own layout.
const layout = readLayout(reference);
const kEntry = centre(layout.rate);
const kPlot = centre(layout.plot);
const kClose = centre(layout.close);
const waitForFirstFrameIn = (page, area) => checks.waitForFirstFrameIn(page, area, layout);

pageTest('the first frame is the headless display\'s picture of the window, byte for byte', async page => {
  const result = await compareWithPng(page, path.join(reference, 'first-frame.png'), null, 'first');
  assert.deepEqual(result, {differing: 0, first: null});
  const marks = await page.evaluate(() => {
    const start = performance.getEntriesByName('tarnwick-first-frame')[0];
    return start ? start.startTime : null;
  });
  console.log(`first frame ${marks === null ? 'not marked' : marks.toFixed(0) + ' ms'} after navigation`);
  assert.equal(await page.title(), 'Tarnwick');
  await page.screenshot({path: path.join(artefacts, 'page-first-frame.png')});
});

pageTest('the page names the program\'s icon and serves it', async page => {
  const href = await page.evaluate(() => document.querySelector('link[rel~="icon"]')?.href ?? null);
  assert.notEqual(href, null, 'the page names no icon, so browsers ask for a missing favicon.ico');
  const response = await page.request.get(href);
  assert.equal(response.status(), 200);
  assert.deepEqual(Buffer.from(await response.body()), fs.readFileSync(path.join(site, 'tarnwick.png')));
  assert.equal(fs.readFileSync(path.join(site, 'tarnwick.png')).subarray(1, 4).toString(), 'PNG');
});

pageTest('Plot 0.1 shows the seed, draws tarnwick-sim plot\'s graph and downloads its series', async page => {
  const run = await typeAndPlot(page, '0.1', kPlot);  // the focus starts in the rate entry
  assert.equal(run.rateText, '0.1');
  assert.equal(run.mutationPercent, 10);
  assert.equal(await page.locator('#run-seed').textContent(), String(run.seed));
  assert.equal(await page.locator('#run-command').textContent(), `tarnwick-sim series --rate 0.1 --seed ${run.seed}`);

  const plotPng = path.join(artefacts, `plot-0.1-seed-${run.seed}.png`);
  execFileSync(sim, ['plot', '--rate', '0.1', '--seed', String(run.seed), '--out', plotPng]);
  const graph = await waitForPicture(page, plotPng, run.graph);
  await page.screenshot({path: path.join(artefacts, 'page-after-reveal.png')});
  assert.deepEqual(graph, {differing: 0, first: null}, 'the graph after the reveal');

  const expected = execFileSync(sim, ['series', '--rate', '0.1', '--seed', String(run.seed)]).toString();
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-csv')]);
  const csv = fs.readFileSync(await download.path()).toString();
  assert.equal(csv, expected);

  const [picture] = await Promise.all([page.waitForEvent('download'), page.click('#download-png')]);
  const pngPath = path.join(artefacts, 'downloaded-graph.png');
  await picture.saveAs(pngPath);
  assert.deepEqual(await compareWithPng(page, pngPath, run.graph), {differing: 0, first: null},
                   'the downloaded PNG is the graph');
});

pageTest('after the reveal the band of all runs is tarnwick-sim sweep\'s, and the run\'s standing is said', async page => {
  const run = await typeAndPlot(page, '0.1', kPlot);
  await page.waitForFunction(() => window.tarnwickPage.band !== undefined, null, {timeout: kBand});
  const shown = await page.evaluate(() => {
    const b = window.tarnwickPage.band;
    return {...b, late: Array.from(b.late)};
  });
  const sweep = await checkBand(shown, run, '0.1', sim);
  console.log(`band of ${shown.late.length} runs in ${shown.ms.toFixed(0)} ms`);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-band')]);
  assert.equal(fs.readFileSync(await download.path()).toString(), sweep, 'Download band CSV gives the sweep');
  assert.equal(await page.locator('#band-sentence').textContent(), shown.sentence);
  await page.waitForFunction(s => document.getElementById('band-announce').textContent === s, shown.sentence,
                             {timeout: kHang});
  const picture = page.getByRole('img', {name: /The load of all 65536 runs at mutation 10 percent/});
  assert.equal(await picture.count(), 1);
  // The band's download is in the page's Tab order after the run's own.
  await page.focus('#download-png');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'download-band');
  await page.screenshot({path: path.join(artefacts, 'page-band.png'), fullPage: true});
});

// A new Plot while the band of the run before is still being made: the band, its sentence, its
// download and what is said are the new run's, and no worker goes on with the old one.
for (const replot of checks.kReplots) {
  pageTest(`0.1 then at once 0.5 by ${replot.way}: the band is 0.5's and the old one's work stops`, async page => {
    await checks.watchBandWork(page);
    const [first, run] = await replot.plot(page, layout);
    await page.waitForFunction(() => window.tarnwickPage.band !== undefined, null, {timeout: kBand});
    const sweep = await checks.checkBandAfterReplot(page, first, run, sim);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-band')]);
    assert.equal(fs.readFileSync(await download.path()).toString(), sweep, 'Download band CSV gives 0.5\'s sweep');
    await page.screenshot({path: path.join(artefacts, `page-replot-by-${replot.name}.png`), fullPage: true});
  });
}

// What was said of a band is another run's once a new run has begun.
pageTest('a new Plot after the band was said takes the band and its words away until its own is made', async page => {
  await typeAndPlot(page, '0.1', kPlot);
  await page.waitForFunction(() => /seed/.test(document.getElementById('band-announce').textContent), null,
                             {timeout: kBand});
  await clickWindow(page, ...kEntry);
  await page.keyboard.press('Control+A');
  await page.keyboard.type('0.5');
  await clickWindow(page, ...kPlot);
  await page.waitForFunction(() => window.tarnwickPage.lastRun.rateText === '0.5', null, {timeout: kHang});
  assert.equal(await page.locator('#band-announce').textContent(), '', 'the first run\'s band is no longer said');
  assert.equal(await page.locator('#download-band').isVisible(), false);
  assert.equal(await page.evaluate(() => window.tarnwickPage.band), undefined);
});

pageTest('a rate of 2 brings up the Range Error box, Enter dismisses it and the text stays', async page => {
  const boxPicture = path.join(reference, 'range-error.png');
  await page.keyboard.type('2');
  await clickWindow(page, ...kPlot);
  assert.deepEqual(await waitForPicture(page, boxPicture), {differing: 0, first: null}, 'the box over the window');
  await page.screenshot({path: path.join(artefacts, 'page-range-error.png')});
  await page.keyboard.press('Enter');
  // Where the box was, the window shows again as it first did.
  const box = layout.rangeError;  // and a pixel round it
  const gone = await waitForFirstFrameIn(page, {x: box.x - 1, y: box.y - 1, width: box.width + 2, height: box.height + 2});
  assert.equal(gone, 0, 'the box has gone');
  // The text is still "2": Plot refuses it again and the box shows the entry as before.
  await clickWindow(page, ...kPlot);
  assert.deepEqual(await waitForPicture(page, boxPicture), {differing: 0, first: null}, 'the box again');
  assert.equal(await page.evaluate(() => window.tarnwickPage.lastRun), null, 'no run was made');
});

pageTest('a paste of 0.5 into the entry is the rate Plot uses', async page => {
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', '0.5');
    document.getElementById('keys').dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true}));
  });
  await clickWindow(page, ...kPlot);
  const run = await plottedRun(page);
  assert.equal(run.rateText, '0.5');
  assert.equal(run.mutationPercent, 50);
});

pageTest('Ctrl+V pastes the clipboard\'s 0.5 into the entry', {permissions: ['clipboard-read', 'clipboard-write']},
         async page => {
  await page.evaluate(() => navigator.clipboard.writeText('0.5'));
  await page.keyboard.press('Control+V');
  await clickWindow(page, ...kPlot);
  const run = await plottedRun(page);
  assert.equal(run.rateText, '0.5');
});

pageTest('on a touch screen a tap into the entry, text from the screen keyboard and a tap on Plot plot it',
         {hasTouch: true}, async page => {
  await page.touchscreen.tap(...await pagePoint(page, ...kEntry));
  await page.keyboard.insertText('0.1');  // a screen keyboard sends text, not keys
  await page.touchscreen.tap(...await pagePoint(page, ...kPlot));
  const run = await plottedRun(page);
  assert.equal(run.rateText, '0.1');
  assert.equal(run.mutationPercent, 10);
  await page.screenshot({path: path.join(artefacts, 'page-touch-plot.png')});
});

// The page's screenshot (device pixels) against the window's canvas enlarged by whole device pixels,
// but for the rate entry, whose caret blinks: the canvas's place and size on the screen in device
// pixels, and the count of pixels that differ.
async function screenAgainstWindow(page) {
  const box = await page.locator('#window').boundingBox();
  const shot = (await page.screenshot()).toString('base64');
  await checks.teachPngDecoding(page);
  return page.evaluate(async ({shot, box, entry}) => {
    const canvas = document.getElementById('window');
    const ratio = devicePixelRatio;
    const scale = window.tarnwickPage.scale;
    const place = {x: Math.round(box.x * ratio), y: Math.round(box.y * ratio),
                   width: canvas.width * scale, height: canvas.height * scale};
    const got = (await window.tarnwickTestPng(shot, place)).data;
    const want = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let differing = 0;
    for (let y = 0; y < place.height; ++y) {
      for (let x = 0; x < place.width; ++x) {
        const wx = Math.floor(x / scale), wy = Math.floor(y / scale);
        if (wx >= entry.x && wx < entry.x + entry.width && wy >= entry.y && wy < entry.y + entry.height) continue;
        const i = (y * place.width + x) * 4, j = (wy * canvas.width + wx) * 4;
        if (got[i] !== want[j] || got[i + 1] !== want[j + 1] || got[i + 2] !== want[j + 2]) ++differing;
      }
    }
    return {scale, place, deviceWidth: box.width * ratio, differing};
  }, {shot, box, entry: layout.rate});
}

// A laptop's screen, where centring alone put the window between device pixels.
for (const ratio of [1, 1.1, 1.25, 1.5, 1.75, 2, 2.25, 2.5, 3]) {
  pageTest(`at a device pixel ratio of ${ratio} every window pixel is a whole square of device pixels`,
           {viewport: {width: 1366, height: 768}, deviceScaleFactor: ratio}, async page => {
    const result = await screenAgainstWindow(page);
    assert.ok(Number.isInteger(result.scale) && result.scale >= 1, `scale ${result.scale}`);
    assert.ok(Math.abs(result.deviceWidth - result.place.width) < 0.5, JSON.stringify(result));
    assert.equal(result.differing, 0, JSON.stringify(result));
  });
}

const kPhone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

pageTest('on a phone the window spans the screen\'s width, the details fit it and a tap on Plot runs', kPhone,
         async page => {
  const box = await page.locator('#window').boundingBox();
  assert.ok(box.width >= 380 && box.x >= 0 && box.x + box.width <= 390, JSON.stringify(box));
  await page.touchscreen.tap(...await pagePoint(page, ...kEntry));
  await page.keyboard.insertText('0.1');
  await page.touchscreen.tap(...await pagePoint(page, ...kPlot));
  const run = await plottedRun(page);
  assert.equal(run.rateText, '0.1');
  // Nothing wider than the screen: the page never scrolls sideways.
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
  await page.screenshot({path: path.join(artefacts, 'page-phone.png')});
});

pageTest('a phone turned to landscape gives the window the height it can, and a keyboard keeps it in view',
         {...kPhone, viewport: {width: 844, height: 390}}, async page => {
  let box = await page.locator('#window').boundingBox();
  assert.ok(box.height >= 300 && box.y + box.height <= 390, JSON.stringify(box));
  // A keyboard takes the lower part of the screen: the window shrinks into what is left.
  await page.setViewportSize({width: 844, height: 200});
  await page.waitForFunction(() => document.getElementById('window').getBoundingClientRect().bottom <= 200);
  box = await page.locator('#window').boundingBox();
  assert.ok(box.height >= 150 && box.y >= 0 && box.y + box.height <= 200, JSON.stringify(box));
});

// The accessible layer by keyboard alone: what has the focus, by its role and name.
const focused = page => page.evaluate(() => {
  const e = document.activeElement;
  return e ? e.id : null;
});

pageTest('by keyboard alone Tab reaches the rate, Plot, Close and the downloads; Enter on Plot runs and the result is said',
         async page => {
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'rate');
  await page.keyboard.type('0.1');
  // The field is the window's entry: the window shows what was typed there.
  await page.waitForFunction(() => window.tarnwickPage.entryText === '0.1', null, {timeout: kHang});
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'plot');
  await page.keyboard.press('Enter');
  const run = await plottedRun(page);
  assert.equal(run.rateText, '0.1');
  assert.equal(run.mutationPercent, 10);
  const status = page.getByRole('status').filter({hasText: /Please Wait|load after/});
  await page.waitForFunction(() => /the load after 100 generations is/.test(document.getElementById('announce').textContent),
                             null, {timeout: kHang});
  const said = await page.locator('#announce').textContent();
  const last = run.csv.trim().split('\n').pop().split(',')[1];
  assert.equal(said, `Seed ${run.seed}, rate 0.1, mutation 10 percent: the load after 100 generations is ` +
                     `${Number(last).toPrecision(3)}.`);
  assert.equal(await status.count(), 1);
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'close');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'download-csv');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'download-png');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(page), 'close');
  // Each is named for what it does.
  for (const name of ['Plot', 'Close', 'Download CSV', 'Download PNG']) {
    assert.equal(await page.getByRole('button', {name, exact: true}).count(), 1, name);
  }
  assert.equal(await page.getByRole('textbox', {name: 'Allelic rate of mutation, 0.00 to 1.00'}).inputValue(), '0.1');
  await page.screenshot({path: path.join(artefacts, 'page-keyboard.png')});
});

pageTest('the Range Error box is an alert dialog with its text and OK, and the field follows the window\'s entry',
         async page => {
  // Typed into the window, the text shows in the field too.
  await clickWindow(page, ...kEntry);
  await page.keyboard.type('2');
  await page.waitForFunction(() => document.getElementById('rate').value === '2', null, {timeout: kHang});
  await page.focus('#rate');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  const dialog = page.getByRole('alertdialog', {name: 'Range Error'});
  await dialog.waitFor({timeout: kHang});
  assert.equal(await dialog.locator('p').textContent(), 'Please enter a value between 0.00 and 1.00');
  assert.equal(await focused(page), 'box-ok');
  assert.deepEqual(await waitForPicture(page, path.join(reference, 'range-error.png')), {differing: 0, first: null},
                   'the window shows its own box');
  await page.keyboard.press('Enter');
  await dialog.waitFor({state: 'hidden', timeout: kHang});
  const box = layout.rangeError;
  assert.equal(await waitForFirstFrameIn(page, {x: box.x, y: box.y, width: box.width, height: box.height}), 0,
               'the window\'s box has gone');
  assert.equal(await focused(page), 'plot');
  assert.equal(await page.evaluate(() => window.tarnwickPage.lastRun), null, 'no run was made');
});

pageTest('Close ends the program and the page says so', async page => {
  await clickWindow(page, ...kClose);
  await page.waitForFunction(() => window.tarnwickPage.ended, null, {timeout: kHang});
  assert.equal(await page.evaluate(() => window.tarnwickPage.status), 0);
  assert.equal(await page.locator('#message').textContent(), 'Tarnwick has ended. Reload the page to start it again.');
  assert.equal(await page.locator('#window').isVisible(), false);
  await page.screenshot({path: path.join(artefacts, 'page-ended.png')});
});

test('a page served without BKGND.BMP shows the program\'s message', async () => {
  const page = await openPage('/no-picture/');
  await page.waitForFunction(() => window.tarnwickPage.ended, null, {timeout: kHang});
  assert.equal(await page.evaluate(() => window.tarnwickPage.status), 1);
  assert.equal(await page.locator('#message').textContent(),
               'tarnwick: cannot load the background picture BKGND.BMP: no such file');
  await page.screenshot({path: path.join(artefacts, 'page-no-picture.png')});
  await page.close();
});

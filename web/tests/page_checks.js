// Checks the Chromium and the Firefox tests of the page share: what the page shows against
// tarnwick-sim, whichever browser and driver produced it.
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

// A deadline that only catches a hang: the reveal itself takes about 6 s.
const kHang = 30000;

// Deadline for the band of all runs, which only catches a hang: 65536 runs on a loaded machine.
const kBand = 120000;

// The seeds whose late loads the checks recompute from tarnwick-sim series (one process each).
const kSampledSeeds = 24;

const pause = ms => new Promise(resolve => setTimeout(resolve, ms));

// What both browsers' tests are given: TARNWICK_SITE (build/web/site), TARNWICK_SIM (the native
// tarnwick-sim), TARNWICK_REFERENCE (tarnwick-page-reference's pictures) and TARNWICK_ARTEFACTS
// (screenshots are kept there; a fresh temporary folder when not given).
function testSettings() {
  return {
    site: path.resolve(process.env.TARNWICK_SITE || ''),
    sim: process.env.TARNWICK_SIM,
    reference: process.env.TARNWICK_REFERENCE,
    artefacts: process.env.TARNWICK_ARTEFACTS || fs.mkdtempSync(path.join(os.tmpdir(), 'tarnwick-page-')),
  };
}

// Where the Range Error box stands and the window's controls are, written with the reference
// pictures from the program's own layout.
function readLayout(reference) {
  return JSON.parse(fs.readFileSync(path.join(reference, 'layout.json')));
}

const centre = box => [box.x + Math.floor(box.width / 2), box.y + Math.floor(box.height / 2)];

// Polls `predicate(arg)` in the page until it holds; fails after `timeout` ms. Both drivers
// evaluate a function with one argument alike, where their own waits differ.
async function waitInPage(page, predicate, arg = null, timeout = kHang) {
  const deadline = Date.now() + timeout;
  for (;;) {
    if (await page.evaluate(predicate, arg)) return;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${predicate}`);
    await pause(100);
  }
}

// Where a pixel of the window is on the page, wherever the page has placed and scaled the canvas.
async function pagePoint(page, x, y) {
  const box = await page.evaluate(() => {
    const canvas = document.getElementById('window');
    const r = canvas.getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height, w: canvas.width, h: canvas.height};
  });
  return [box.x + (x + 0.5) * box.width / box.w, box.y + (y + 0.5) * box.height / box.h];
}

// Clicks the window's pixel (x, y), wherever the page shows it.
async function clickWindow(page, x, y) {
  await page.mouse.click(...await pagePoint(page, x, y));
}

// The run the page reports after a Plot.
async function plottedRun(page) {
  await waitInPage(page, () => window.tarnwickPage.lastRun !== null);
  return page.evaluate(() => window.tarnwickPage.lastRun);
}

// Types `rateText` where the focus is (the rate entry) and clicks Plot at `plot`, the window's
// point: the run the page reports.
async function typeAndPlot(page, rateText, plot) {
  await page.keyboard.type(rateText);
  await clickWindow(page, ...plot);
  return plottedRun(page);
}

// Gives the page window.tarnwickTestPng(png, region): a PNG (base64) decoded in the page, its pixels
// as stored, the part in `region` or the whole. The comparisons run in the page, which cannot call
// the tests' own functions.
function teachPngDecoding(page) {
  return page.evaluate(() => {
    window.tarnwickTestPng = async (png, region) => {
      const blob = await (await fetch('data:image/png;base64,' + png)).blob();
      const bitmap = await createImageBitmap(blob, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
      const scratch = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = scratch.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const r = region || {x: 0, y: 0, width: bitmap.width, height: bitmap.height};
      return context.getImageData(r.x, r.y, r.width, r.height);
    };
  });
}

// Compares a part of the canvas (or the first frame) with a PNG, in the page: the number of
// differing pixels and the first of them.
async function compareWithPng(page, pngPath, region, source = 'canvas') {
  const png = fs.readFileSync(pngPath).toString('base64');
  await teachPngDecoding(page);
  return page.evaluate(async ({png, region, source}) => {
    const want = await window.tarnwickTestPng(png);
    let got;
    if (source === 'first') {
      got = window.tarnwickPage.firstFrame;
    } else {
      const r = region || {x: 0, y: 0, width: want.width, height: want.height};
      got = document.getElementById('window').getContext('2d').getImageData(r.x, r.y, r.width, r.height);
    }
    if (got.width !== want.width || got.height !== want.height) {
      return {differing: -1, size: [got.width, got.height], want: [want.width, want.height]};
    }
    let differing = 0;
    let first = null;
    for (let i = 0; i < want.data.length; i += 4) {
      for (let k = 0; k < 4; ++k) {
        if (got.data[i + k] !== want.data[i + k]) {
          if (first === null) first = {x: (i / 4) % want.width, y: Math.floor(i / 4 / want.width)};
          ++differing;
          break;
        }
      }
    }
    return {differing, first};
  }, {png, region, source});
}

// Polls until the canvas equals the picture; the last comparison when it never does.
async function waitForPicture(page, pngPath, region) {
  const deadline = Date.now() + kHang;
  let result;
  do {
    result = await compareWithPng(page, pngPath, region);
    if (result.differing === 0) return result;
    await pause(100);
  } while (Date.now() < deadline);
  return result;
}

// Polls until `area` of the canvas shows what the first frame showed there, but for the rate
// entry, which holds the typed text by then; the count of other pixels that still differ.
async function waitForFirstFrameIn(page, area, layout) {
  const deadline = Date.now() + kHang;
  let differing;
  do {
    differing = await page.evaluate(({area, entry}) => {
      const now = document.getElementById('window').getContext('2d').getImageData(area.x, area.y, area.width, area.height);
      const first = window.tarnwickPage.firstFrame;
      let count = 0;
      for (let y = 0; y < area.height; ++y)
        for (let x = 0; x < area.width; ++x) {
          const wx = area.x + x, wy = area.y + y;
          if (wx >= entry.x && wx < entry.x + entry.width && wy >= entry.y && wy < entry.y + entry.height) continue;
          const i = (y * area.width + x) * 4, j = (wy * first.width + wx) * 4;
          for (let k = 0; k < 4; ++k) if (now.data[i + k] !== first.data[j + k]) { ++count; break; }
        }
      return count;
    }, {area, entry: layout.rate});
    if (differing === 0) return 0;
    await pause(100);
  } while (Date.now() < deadline);
  return differing;
}


// A run's loads from tarnwick-sim series, exactly (its bits column).
function seriesLoads(sim, rateText, seed) {
  const csv = execFileSync(sim, ['series', '--rate', rateText, '--seed', String(seed)]).toString();
  const bits = Buffer.alloc(4);
  return csv.trim().split('\n').slice(1).map(line => {
    bits.writeUInt32BE(parseInt(line.split(',')[2], 16));
    return bits.readFloatBE(0);
  });
}

function lateLoad(loads) {
  let sum = 0;
  for (let g = 50; g < 100; ++g) sum += loads[g];
  return sum / 50;
}

// The band the page shows (`shown`: window.tarnwickPage.band, late loads as an array) for `run`
// against tarnwick-sim sweep at the same rate: its CSV the same text, every number the page draws
// from the command's as printed, the late loads of sampled seeds those of tarnwick-sim series, their
// mean the sweep's means' over generations 50 to 99, and the run's standing counted from them.
// Returns the sweep's CSV.
function checkBand(shown, run, rateText, sim) {
  const sweep = execFileSync(sim, ['sweep', '--rate', rateText]).toString();
  assert.equal(shown.percent, run.mutationPercent);
  assert.equal(shown.csv, sweep, 'the band is the sweep, as it prints it');
  const lines = sweep.trim().split('\n');
  const columns = lines[0].split(',');
  assert.equal(shown.rows.length, 100);
  lines.slice(1).forEach((line, g) => {
    line.split(',').forEach((cell, c) => assert.equal(shown.rows[g][columns[c]], Number(cell), `${columns[c]} ${g}`));
  });

  const late = shown.late;
  assert.equal(late.length, 65536);
  const seeds = [run.seed];
  for (let i = 0; i < kSampledSeeds; ++i) seeds.push((run.seed + 1 + i * 2731) % 65536);
  for (const seed of seeds) assert.equal(late[seed], lateLoad(seriesLoads(sim, rateText, seed)), `seed ${seed}`);
  const means = lines.slice(51).map(line => Number(line.split(',')[1]));
  const meanOfMeans = means.reduce((a, b) => a + b, 0) / means.length;
  const meanOfLate = late.reduce((a, b) => a + b, 0) / late.length;
  assert.ok(Math.abs(meanOfLate - meanOfMeans) <= 1e-7 * Math.max(meanOfMeans, 1e-9),
            `${meanOfLate} against ${meanOfMeans}`);

  const mine = late[run.seed];
  const below = late.filter(v => v < mine).length;
  const same = late.filter(v => v === mine).length;
  const percentile = Math.floor(100 * below / 65536);
  assert.deepEqual(shown.standing, {late: mine, below, same, percentile});
  assert.match(shown.sentence, new RegExp(`^This run's late load \\(its mean load over generations 50 to 99\\) is ` +
                                          `${mine.toPrecision(3).replace('.', '\\.')}: higher than that of ` +
                                          `${percentile}% of all 65536 runs at this rate`));
  return sweep;
}

// Keeps, in the page, each job handed to the band's workers with the mutation percentage of the run
// shown when it was handed out, and every text the live regions said. Before the first Plot: the
// workers are made then.
function watchBandWork(page) {
  return page.evaluate(() => {
    const seen = window.tarnwickTestSeen = {jobs: [], said: []};
    window.Worker = class extends window.Worker {
      postMessage(job, transfer) {
        const run = window.tarnwickPage.lastRun;
        seen.jobs.push({kind: job.kind, percent: job.percent, shown: run && run.mutationPercent});
        return super.postMessage(job, transfer);
      }
    };
    for (const id of ['announce', 'band-announce']) {
      const region = document.getElementById(id);
      new MutationObserver(() => { if (region.textContent) seen.said.push(region.textContent); })
          .observe(region, {childList: true, characterData: true, subtree: true});
    }
  });
}

// The ways a student plots 0.1 and then, before its band is made, 0.5: by the mouse on the window
// (a click into the entry, Ctrl+A, the new text, Plot), and by the keyboard on the page's layer
// (Tab to the field, Tab to Plot, Enter; back to the field, its text selected and typed over).
// Each gives the two runs the page reported; `name` names its screenshots.
const kReplots = [
  {way: 'clicks on the window', name: 'window', async plot(page, layout) {
    const first = await typeAndPlot(page, '0.1', centre(layout.plot));  // the focus starts in the rate entry
    await clickWindow(page, ...centre(layout.rate));
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    await page.keyboard.type('0.5');
    await clickWindow(page, ...centre(layout.plot));
    return [first, await runAt(page, '0.5')];
  }},
  {way: 'the keyboard on the page\'s Plot button', name: 'keyboard', async plot(page) {
    await page.keyboard.press('Tab');
    await page.keyboard.type('0.1');
    await waitInPage(page, () => window.tarnwickPage.entryText === '0.1');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    const first = await runAt(page, '0.1');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    await page.keyboard.type('0.5');
    await waitInPage(page, () => window.tarnwickPage.entryText === '0.5');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    return [first, await runAt(page, '0.5')];
  }},
];

// The run the page reports once a Plot at `rateText` has made it.
async function runAt(page, rateText) {
  await waitInPage(page, r => window.tarnwickPage.lastRun && window.tarnwickPage.lastRun.rateText === r, rateText);
  return page.evaluate(() => window.tarnwickPage.lastRun);
}

// After the run `first` was followed by `run`, at another rate, before its band was made: no worker
// was handed work for another rate once `run` was shown, the band shown is the sweep's at run's
// rate and its sentence names the run, and whatever the live regions said of a result or a band was
// said of this run. Returns the sweep's CSV.
async function checkBandAfterReplot(page, first, run, sim) {
  const seen = await page.evaluate(() => window.tarnwickTestSeen);
  assert.ok(seen.jobs.some(j => j.percent === first.mutationPercent), 'the first run\'s band was begun');
  const stale = seen.jobs.filter(j => j.shown === run.mutationPercent && j.percent !== run.mutationPercent);
  assert.equal(stale.length, 0, `${stale.length} jobs (${[...new Set(stale.map(j => j.kind))]}) handed to the ` +
                                `workers for another rate after the run at ${run.mutationPercent} percent was shown`);

  const shown = await page.evaluate(() => {
    const b = window.tarnwickPage.band;
    return {...b, late: Array.from(b.late)};
  });
  const sweep = checkBand(shown, run, run.rateText, sim);
  assert.ok(shown.sentence.includes(`seed ${run.seed}, rate ${run.rateText}`), shown.sentence);
  assert.equal(await page.evaluate(() => document.getElementById('band-sentence').textContent), shown.sentence);
  await waitInPage(page, s => document.getElementById('band-announce').textContent === s, shown.sentence);

  const said = (await page.evaluate(() => window.tarnwickTestSeen.said)).filter(text => text !== 'Please Wait');
  const result = `Seed ${run.seed}, rate ${run.rateText}, mutation ${run.mutationPercent} percent: the load after ` +
                 '100 generations is ';
  assert.ok(said.some(text => text.startsWith(result)), JSON.stringify(said));
  assert.deepEqual(said.map(text => text.startsWith(result) || text === shown.sentence), said.map(() => true),
                   JSON.stringify(said));
  assert.equal(said.filter(text => text === shown.sentence).length, 1, JSON.stringify(said));
  return sweep;
}

module.exports = {centre, checkBand, checkBandAfterReplot, clickWindow, compareWithPng, kBand, kHang, kReplots,
                  pagePoint, pause, plottedRun, readLayout, seriesLoads, teachPngDecoding, testSettings, typeAndPlot,
                  waitForFirstFrameIn, waitForPicture, waitInPage, watchBandWork};

// Checks the Chromium and the Firefox tests of the page share: what the page shows against
// tarnwick-sim, whichever browser and driver produced it.
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

// A deadline that only catches a hang: the reveal itself takes about 6 s.
const kHang = 30000;

// Deadline for the band of all runs, which only catches a hang: 65536 runs on a loaded machine.
const kBand = 120000;

// The seeds whose late loads the checks recompute from tarnwick-sim series (one process each).
const kSampledSeeds = 24;

const pause = ms => new Promise(resolve => setTimeout(resolve, ms));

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

// Compares a part of the canvas (or the first frame) with a PNG, in the page: the number of
// differing pixels and the first of them.
async function compareWithPng(page, pngPath, region, source = 'canvas') {
  const png = fs.readFileSync(pngPath).toString('base64');
  return page.evaluate(async ({png, region, source}) => {
    const blob = await (await fetch('data:image/png;base64,' + png)).blob();
    const bitmap = await createImageBitmap(blob, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const scratch = new OffscreenCanvas(bitmap.width, bitmap.height);
    const sctx = scratch.getContext('2d');
    sctx.drawImage(bitmap, 0, 0);
    const want = sctx.getImageData(0, 0, bitmap.width, bitmap.height);
    let got;
    if (source === 'first') {
      got = window.tarnwickPage.firstFrame;
    } else {
      const r = region || {x: 0, y: 0, width: bitmap.width, height: bitmap.height};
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

module.exports = {centre, checkBand, compareWithPng, kBand, kHang, pagePoint, pause, readLayout, seriesLoads,
                  waitForFirstFrameIn, waitForPicture, waitInPage};

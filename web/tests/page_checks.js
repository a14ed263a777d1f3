// Checks the Chromium and the Firefox tests of the page share: what the page shows against
// tarnwick-sim, whichever browser and driver produced it.
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');

// Deadline for the band of all runs, which only catches a hang: 65536 runs on a loaded machine.
const kBand = 120000;

// The seeds whose late loads the checks recompute from tarnwick-sim series (one process each).
const kSampledSeeds = 24;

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

module.exports = {checkBand, kBand, seriesLoads};

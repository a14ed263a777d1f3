// The golden series of the native tests, run in the WebAssembly build under Node: the same bits
// from the plain run and from the fast run (its SSE2 build as WebAssembly SIMD), which must also
// equal the plain run across seeds, percentages, culls and crossovers.
// Needs TARNWICK_GOLDEN_CHECK, the browser build's tarnwick_golden_check.js.
'use strict';
const {test} = require('node:test');
const assert = require('node:assert/strict');
const {spawnSync} = require('node:child_process');

test('the WebAssembly build gives the golden series bit for bit, plain and fast', () => {
  const run = spawnSync(process.execPath, [process.env.TARNWICK_GOLDEN_CHECK], {encoding: 'utf8', timeout: 120000});
  console.log(run.stdout.trim());
  assert.equal(run.status, 0, run.stdout + run.stderr);
  assert.match(run.stdout, /plain run: \d+ golden series match/);
  assert.match(run.stdout, /fast run: \d+ golden series match/);
  assert.match(run.stdout, /fast run against plain: \d+ runs match/);
});

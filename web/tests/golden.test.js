// The golden series of the native tests, run in the WebAssembly build under Node: the same bits.
// Needs TARNWICK_GOLDEN_CHECK, the browser build's tarnwick_golden_check.js.
'use strict';
const {test} = require('node:test');
const assert = require('node:assert/strict');
const {spawnSync} = require('node:child_process');

test('the WebAssembly build gives the golden series bit for bit', () => {
  const run = spawnSync(process.execPath, [process.env.TARNWICK_GOLDEN_CHECK], {encoding: 'utf8', timeout: 120000});
  console.log(run.stdout.trim());
  assert.equal(run.status, 0, run.stdout + run.stderr);
  assert.match(run.stdout, /plain run: \d+ golden series match/);
});

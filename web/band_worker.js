// A web worker of the page's band (band.js): runs a share of the seeds, or summarises all of them,
// in the band's WebAssembly module (app/web/band/band_runs.cpp).
'use strict';
importScripts('tarnwick_band.js');
const ready = TarnwickBand();

onmessage = async event => {
  const m = await ready;
  const job = event.data;
  if (job.kind === 'runs') {
    const floats = job.count * 100;
    const at = m._malloc(floats * 4);
    m._tw_band_runs(job.percent, job.first, job.count, at);
    const loads = new Float32Array(m.HEAPF32.buffer, at, floats).slice();
    m._free(at);
    postMessage({kind: 'runs', id: job.id, first: job.first, count: job.count, loads}, [loads.buffer]);
  } else if (job.kind === 'table') {
    const runs = job.loads.length / 100;
    const at = m._malloc(job.loads.length * 4);
    m.HEAPF32.set(job.loads, at / 4);
    const late = m._malloc(runs * 8);
    const csv = m.UTF8ToString(m._tw_band_table(at, runs, late));
    const lateLoads = new Float64Array(m.HEAPF64.buffer, late, runs).slice();
    m._free(at);
    m._free(late);
    postMessage({kind: 'table', id: job.id, csv, late: lateLoads}, [lateLoads.buffer]);
  }
};

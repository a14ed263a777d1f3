// Each run among all runs: the band of the 65536 runs the window can make at the run's rate (the
// 5th to 95th percentile and the median of each generation, as tarnwick-sim sweep prints them)
// drawn under the run's own curve, and where the run's late load (the mean of its loads of
// generations 50 to 99) stands among theirs. The runs are made by web workers on every core, so
// the window never waits; a band is kept per mutation percentage, the one thing it depends on. A
// new run at another percentage stops the band still being made: its workers go with their jobs,
// so the new band has every core to itself.
'use strict';

const kSeeds = 65536;
const kChunk = 1024;
const kGenerations = 100;

const band = {
  workers: [],
  bands: new Map(),  // mutation percent -> promise of {percent, csv, rows, late, ms}
  shown: null,       // the band last drawn, with the run it was drawn for
  making: null,      // the band being made: {percent, stopped, stops (its workers' jobs' stops)}
  nextId: 1,
};

// Thrown into the jobs of a band that a run at another percentage has stopped.
class BandStopped extends Error {}

function bandWorkers() {
  if (band.workers.length) return band.workers;
  const count = Math.max(1, Math.min(navigator.hardwareConcurrency || 4, 32));
  for (let i = 0; i < count; ++i) band.workers.push(new Worker('band_worker.js'));
  return band.workers;
}

// A job for one worker of the band `making`, answered by the worker's next message; refused once
// that band is stopped.
function ask(making, worker, job, transfer = []) {
  return new Promise((resolve, reject) => {
    if (making.stopped) return reject(new BandStopped('stopped'));
    const id = band.nextId++;
    const done = () => {
      worker.removeEventListener('message', heard);
      worker.removeEventListener('error', failed);
      making.stops.delete(stop);
    };
    const stop = () => {
      done();
      reject(new BandStopped('stopped'));
    };
    const heard = event => {
      if (event.data.id !== id) return;
      done();
      resolve(event.data);
    };
    const failed = event => {
      done();
      reject(new Error(event.message || 'a worker of the band failed'));
    };
    worker.addEventListener('message', heard);
    worker.addEventListener('error', failed);
    making.stops.add(stop);
    worker.postMessage({...job, percent: making.percent, id}, transfer);
  });
}

// Every seed's run at `percent`, in chunks to whichever worker is free, gathered generation by
// generation; then one worker summarises them.
async function computeBand(making) {
  const percent = making.percent;
  const start = performance.now();
  const workers = bandWorkers();
  const loads = new Float32Array(kGenerations * kSeeds);
  let next = 0;
  await Promise.all(workers.map(async worker => {
    while (next < kSeeds) {
      const first = next;
      const count = Math.min(kChunk, kSeeds - first);
      next += count;
      const done = await ask(making, worker, {kind: 'runs', first, count});
      for (let g = 0; g < kGenerations; ++g) {
        loads.set(done.loads.subarray(g * count, (g + 1) * count), g * kSeeds + first);
      }
    }
  }));
  const table = await ask(making, workers[0], {kind: 'table', loads}, [loads.buffer]);
  const lines = table.csv.trim().split('\n');
  const columns = lines[0].split(',');
  const rows = lines.slice(1).map(line => {
    const cells = line.split(',');
    return Object.fromEntries(columns.map((c, i) => [c, Number(cells[i])]));
  });
  return {percent, csv: table.csv, rows, late: table.late, ms: performance.now() - start};
}

// Stops the band being made: its workers are ended with whatever jobs they still hold (a job is
// one call into the module, which cannot be interrupted), fresh ones take their place for the next
// band, and its waiting jobs are refused.
function stopMaking() {
  const making = band.making;
  if (!making) return;
  band.making = null;
  making.stopped = true;
  for (const worker of band.workers) worker.terminate();
  band.workers = [];
  for (const stop of [...making.stops]) stop();
}

// The band at `percent`. One still being made for another percentage is stopped: only the last
// run's band is shown. A band that could not be made, or was stopped, is forgotten, so the next run
// at that percentage makes it again.
function bandFor(percent) {
  if (band.making && band.making.percent !== percent) stopMaking();
  if (!band.bands.has(percent)) {
    const making = {percent, stopped: false, stops: new Set()};
    band.making = making;
    const kept = computeBand(making).finally(() => {
      if (band.making === making) band.making = null;
    }).catch(error => {
      if (band.bands.get(percent) === kept) band.bands.delete(percent);
      throw error;
    });
    band.bands.set(percent, kept);
  }
  return band.bands.get(percent);
}

// The run's loads, exactly, from the bits column of its CSV.
function runLoads(run) {
  const bits = new DataView(new ArrayBuffer(4));
  return run.csv.trim().split('\n').slice(1).map(line => {
    bits.setUint32(0, parseInt(line.split(',')[2], 16));
    return bits.getFloat32(0);
  });
}

function lateLoad(loads) {
  let sum = 0;
  for (let g = 50; g < kGenerations; ++g) sum += loads[g];
  return sum / (kGenerations - 50);
}

// Where the run's late load stands: how many of all runs have a lower one, and how many the same.
function standing(late, seed) {
  const mine = late[seed];
  let below = 0;
  let same = 0;
  for (const v of late) {
    if (v < mine) ++below;
    else if (v === mine) ++same;
  }
  return {late: mine, below, same, percentile: Math.floor(100 * below / late.length)};
}

// Said on its own after the run's result, so it names the run it is about.
function bandSentence(s, run) {
  const load = s.late.toPrecision(3);
  let text = `This run's late load (its mean load over generations 50 to 99) is ${load}: higher than ` +
             `that of ${s.percentile}% of all ${kSeeds} runs at this rate (seed ${run.seed}, rate ` +
             `${run.rateText}, mutation ${run.mutationPercent} percent)`;
  if (s.same === kSeeds) text += '; every run has the same one';
  else if (s.same > 1) text += `; ${s.same} runs share it`;
  return text + '.';
}

// The band's picture: the generations across, the load up, the shaded 5th to 95th percentile, the
// median dashed, and the run's curve in red.
function drawBand(canvas, rows, loads) {
  const ratio = window.devicePixelRatio || 1;
  const cssWidth = canvas.clientWidth || 400;
  const cssHeight = canvas.clientHeight || 200;
  canvas.width = Math.round(cssWidth * ratio);
  canvas.height = Math.round(cssHeight * ratio);
  const c = canvas.getContext('2d');
  c.setTransform(ratio, 0, 0, ratio, 0, 0);
  const left = 44, right = 8, top = 8, bottom = 26;
  const w = cssWidth - left - right, h = cssHeight - top - bottom;
  const top95 = Math.max(...rows.map(r => r.p95), ...loads);
  const high = top95 > 0 ? top95 * 1.05 : 1;
  const x = g => left + w * g / (kGenerations - 1);
  const y = v => top + h * (1 - v / high);
  c.fillStyle = '#f4f1e8';
  c.fillRect(0, 0, cssWidth, cssHeight);
  c.fillStyle = '#b9cfd6';
  c.beginPath();
  rows.forEach((r, g) => (g ? c.lineTo : c.moveTo).call(c, x(g), y(r.p95)));
  for (let g = rows.length - 1; g >= 0; --g) c.lineTo(x(g), y(rows[g].p5));
  c.closePath();
  c.fill();
  c.strokeStyle = '#1d3333';
  c.lineWidth = 1;
  c.beginPath();
  c.moveTo(left, top);
  c.lineTo(left, top + h);
  c.lineTo(left + w, top + h);
  c.stroke();
  c.fillStyle = '#1d3333';
  c.font = '11px system-ui, sans-serif';
  c.textAlign = 'right';
  for (const v of [0, high / 2, high]) c.fillText(v.toPrecision(2), left - 4, y(v) + 4);
  c.textAlign = 'center';
  for (const g of [0, 25, 50, 75, 99]) c.fillText(String(g), x(g), top + h + 14);
  c.fillText('Generation', left + w / 2, cssHeight - 1);
  c.save();
  c.translate(10, top + h / 2);
  c.rotate(-Math.PI / 2);
  c.fillText('Load', 0, 0);
  c.restore();
  const line = (values, colour, dash) => {
    c.strokeStyle = colour;
    c.setLineDash(dash);
    c.lineWidth = 1.5;
    c.beginPath();
    values.forEach((v, g) => (g ? c.lineTo : c.moveTo).call(c, x(g), y(v)));
    c.stroke();
    c.setLineDash([]);
  };
  line(rows.map(r => r.median), '#1d3333', [4, 3]);
  line(loads, '#d00000', []);
}

function bandDescription(rows, run) {
  const last = rows[kGenerations - 1];
  return `The load of all ${kSeeds} runs at mutation ${run.mutationPercent} percent by generation, with this ` +
         `run's curve: at generation 99 the 5th percentile is ${last.p5.toPrecision(3)}, the median ` +
         `${last.median.toPrecision(3)}, the 95th percentile ${last.p95.toPrecision(3)}; this run's load is ` +
         `${runLoads(run)[kGenerations - 1].toPrecision(3)}.`;
}

// A new run: its band is made while its curve is revealed (bandFor stops one still being made for
// another percentage: a run that is no longer shown has no use for it).
function onBandRun(run) {
  document.getElementById('band').hidden = true;
  band.shown = null;
  window.tarnwickPage.band = undefined;
  bandFor(run.mutationPercent).catch(() => {});  // showBand says what went wrong
}

// The reveal has ended: the band is shown as soon as it is there, unless another run has begun.
async function showBand(run, announce) {
  let made;
  try {
    made = await bandFor(run.mutationPercent);
  } catch (error) {
    // The run itself stands without its band; the page says why there is none.
    if (window.tarnwickPage.lastRun !== run || error instanceof BandStopped) return;
    document.getElementById('band').hidden = false;
    document.getElementById('band-picture').hidden = true;
    document.getElementById('band-sentence').textContent = `The band of all runs could not be made here: ${error.message}`;
    return;
  }
  if (window.tarnwickPage.lastRun !== run) return;
  const loads = runLoads(run);
  const s = standing(made.late, run.seed);
  const sentence = bandSentence(s, run);
  const canvas = document.getElementById('band-picture');
  document.getElementById('band').hidden = false;
  canvas.hidden = false;
  drawBand(canvas, made.rows, loads);
  canvas.setAttribute('aria-label', bandDescription(made.rows, run));
  document.getElementById('band-sentence').textContent = sentence;
  band.shown = {run, made, standing: s, sentence, runLate: lateLoad(loads)};
  window.tarnwickPage.band = {percent: made.percent, csv: made.csv, rows: made.rows, late: made.late,
                              standing: s, sentence, ms: made.ms};
  announce(sentence);
}

function wireBand() {
  document.getElementById('download-band').addEventListener('click', () => {
    const shown = band.shown;
    if (!shown) return;
    download(`tarnwick-band-rate-${shown.run.rateText}.csv`, new Blob([shown.made.csv], {type: 'text/csv'}));
  });
}

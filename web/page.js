// The page around the program: loads the picture into the module's file system, scales the
// canvas by whole factors, shows each run's seed, rate and percentage with its downloads, and
// says when the program has ended. The canvas and the input are the display backend's.
'use strict';

const page = {
  firstFrame: null,  // the first image the program showed, kept for tests and the start-up mark
  lastRun: null,
  ended: false,
  status: null,
  printed: [],
};
window.tarnwickPage = page;

function $(id) { return document.getElementById(id); }

// The largest whole number of device pixels per window pixel that fits the viewport.
function fitCanvas() {
  const canvas = $('window');
  const ratio = window.devicePixelRatio || 1;
  const room = Math.min((window.innerWidth - 16) * ratio / canvas.width,
                        (window.innerHeight - 150) * ratio / canvas.height);
  const scale = Math.max(1, Math.floor(room));
  canvas.style.width = (canvas.width * scale / ratio) + 'px';
  canvas.style.height = (canvas.height * scale / ratio) + 'px';
  page.scale = scale;
}

function download(name, blob) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}

function showRun(run) {
  page.lastRun = run;
  $('run-seed').textContent = run.seed;
  $('run-rate').textContent = run.rateText;
  $('run-stored').textContent = run.rate.toPrecision(9);
  $('run-percent').textContent = run.mutationPercent;
  $('run-command').textContent = run.command;
  $('run').hidden = false;
}

// The graph's pixels as the canvas shows them.
function graphCanvas() {
  const g = page.lastRun.graph;
  const out = document.createElement('canvas');
  out.width = g.width;
  out.height = g.height;
  out.getContext('2d').drawImage($('window'), g.x, g.y, g.width, g.height, 0, 0, g.width, g.height);
  return out;
}

function ended(status) {
  page.ended = true;
  page.status = status;
  $('run').hidden = true;
  $('stage').hidden = true;
  const message = $('message');
  // A start that failed says why, in the program's own words.
  message.textContent = status === 0 || page.printed.length === 0
      ? 'Tarnwick has ended. Reload the page to start it again.'
      : page.printed.join('\n');
  message.hidden = false;
}

async function startTarnwick() {
  performance.mark('tarnwick-start');
  fitCanvas();
  window.addEventListener('resize', fitCanvas);
  $('download-csv').addEventListener('click', () => {
    const r = page.lastRun;
    download(`tarnwick-rate-${r.rateText}-seed-${r.seed}.csv`, new Blob([r.csv], {type: 'text/csv'}));
  });
  $('download-png').addEventListener('click', () => {
    const r = page.lastRun;
    graphCanvas().toBlob(blob => download(`tarnwick-rate-${r.rateText}-seed-${r.seed}.png`, blob), 'image/png');
  });
  const keys = $('keys');
  keys.focus({preventScroll: true});

  // The picture is served beside the page; without it the program reports it as on the desktop.
  let picture = null;
  try {
    const response = await fetch('BKGND.BMP');
    if (response.ok) picture = new Uint8Array(await response.arrayBuffer());
  } catch (e) {
    picture = null;
  }
  Tarnwick({
    canvas: $('window'),
    keyboardElement: keys,
    preRun: [module => { if (picture) module.FS.writeFile('/BKGND.BMP', picture); }],
    print: text => console.log(text),
    printErr: text => { page.printed.push(text); console.warn(text); },
    onStageResize: fitCanvas,
    // Each present brings the part of the canvas that changed; the first one is the whole window.
    onPresent: image => {
      if (page.firstFrame) return;
      page.firstFrame = image;
      performance.mark('tarnwick-first-frame');
    },
    onRun: showRun,
    onEnded: ended,
  });
}

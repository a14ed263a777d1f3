// The page around the program: loads the picture into the module's file system, shows the window
// enlarged on a screen canvas of its own, shows each run's seed, rate and percentage with its
// downloads, and says when the program has ended. The window's canvas and the input are the
// display backend's.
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

// Device pixels per window pixel: the largest whole number that fits the room; on a phone's small
// screen, where that would leave much of the room empty, whatever fills it, shown without
// smoothing; smaller than 1 only where even 1 does not fit.
function chooseScale(room, small) {
  const whole = Math.floor(room);
  if (whole >= 1 && (!small || whole >= 0.85 * room)) return whole;
  return room;
}

// The least whole number of CSS pixels from `css` on that is a whole number of device pixels too:
// a box placed and sized so is shown on whole device pixels by every engine.
function onDevicePixels(css, ratio) {
  const first = Math.ceil(css - 1e-6);
  for (let n = first; n < first + 64; ++n) {
    if (Math.abs(n * ratio - Math.round(n * ratio)) < 1e-4) return n;
  }
  return first;
}

// The room the window may take: the visible part of the viewport (smaller while an on-screen
// keyboard is up), less a margin, and below it room for the run's details where the screen is
// tall enough to show both. The stage is placed and sized on whole device pixels, centred.
function fitCanvas() {
  const canvas = $('window');
  const stage = $('stage');
  const ratio = window.devicePixelRatio || 1;
  const visible = window.visualViewport;
  const width = visible ? visible.width : window.innerWidth;
  const height = visible ? visible.height : window.innerHeight;
  const small = Math.min(width, height) <= 500;
  const beside = width <= 560 ? 4 : 8;
  const above = 12;
  const below = height > 600 ? 150 : 2 * above;
  const scale = chooseScale(Math.min(Math.max(width - 2 * beside, 1) * ratio / canvas.width,
                                     Math.max(height - below, 1) * ratio / canvas.height), small);
  const shownWidth = Math.round(canvas.width * scale) / ratio;
  const shownHeight = Math.round(canvas.height * scale) / ratio;
  canvas.style.width = shownWidth + 'px';
  canvas.style.height = shownHeight + 'px';
  const stageWidth = onDevicePixels(shownWidth, ratio);
  stage.style.width = stageWidth + 'px';
  stage.style.height = onDevicePixels(shownHeight, ratio) + 'px';
  const main = stage.parentElement.getBoundingClientRect();
  const left = onDevicePixels(Math.max(beside, (width - stageWidth) / 2), ratio);
  stage.style.marginLeft = (left - main.left - beside) + 'px';
  stage.style.marginTop = (onDevicePixels(above, ratio) - above) + 'px';
  page.scale = scale;
  paintScreen();
}

// The screen canvas lies over the window's canvas, as large, and takes no input: its backing store
// is exactly the device pixels it covers (the browser's device-pixel box where it reports one), so
// the browser never resamples it, and the window is drawn onto it unsmoothed at page.scale. The
// window's canvas under it keeps the window's own pixels, and the input.
const screenSize = {width: 0, height: 0};

function paintScreen() {
  const screen = $('screen');
  const canvas = $('window');
  if (!screenSize.width || !screenSize.height) return;
  if (screen.width !== screenSize.width || screen.height !== screenSize.height) {
    screen.width = screenSize.width;
    screen.height = screenSize.height;
  }
  const context = screen.getContext('2d');
  context.imageSmoothingEnabled = false;
  context.clearRect(0, 0, screen.width, screen.height);
  context.drawImage(canvas, 0, 0, canvas.width, canvas.height, 0, 0,
                    Math.round(canvas.width * page.scale), Math.round(canvas.height * page.scale));
}

// A present puts only its part again where the scale is whole; a fractional scale draws it all, so
// that every window pixel keeps one size across presents.
function presentOnScreen(image, x, y) {
  const scale = page.scale;
  if (!Number.isInteger(scale) || !screenSize.width) return paintScreen();
  const context = $('screen').getContext('2d');
  context.imageSmoothingEnabled = false;
  context.drawImage($('window'), x, y, image.width, image.height, x * scale, y * scale,
                    image.width * scale, image.height * scale);
}

function watchScreen() {
  const screen = $('screen');
  const ratio = () => window.devicePixelRatio || 1;
  if (typeof ResizeObserver === 'undefined') {
    const measure = () => {
      const box = screen.getBoundingClientRect();
      screenSize.width = Math.round(box.width * ratio());
      screenSize.height = Math.round(box.height * ratio());
      paintScreen();
    };
    window.addEventListener('resize', measure);
    return measure();
  }
  // The device-pixel box is the browser's own rounding of the box; where it strays from the box
  // times the ratio by more than that (an emulated ratio), the product is the truth.
  const device = (reported, css) =>
      reported && Math.abs(reported - css * ratio()) <= 1 ? reported : Math.round(css * ratio());
  const observer = new ResizeObserver(entries => {
    const entry = entries[entries.length - 1];
    const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    screenSize.width = device(box && box.inlineSize, entry.contentRect.width);
    screenSize.height = device(box && box.blockSize, entry.contentRect.height);
    paintScreen();
  });
  // Only an observer of the device-pixel box hears of a change of ratio alone (a zoom).
  try {
    observer.observe(screen, {box: 'device-pixel-content-box'});
  } catch (e) {
    observer.observe(screen);
  }
}

// While an on-screen keyboard is up the visible part is smaller: the window shrinks to fit it and
// stays in view.
function keepInView() {
  fitCanvas();
  const visible = window.visualViewport;
  if (visible && visible.height < window.innerHeight - 1) $('stage').scrollIntoView({block: 'start'});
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
  onAccessRun(run);
  onBandRun(run);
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
  $('access').hidden = true;
  $('box').hidden = true;
  const message = $('message');
  // A start that failed says why, in the program's own words.
  message.textContent = status === 0 || page.printed.length === 0
      ? 'Tarnwick has ended. Reload the page to start it again.'
      : page.printed.join('\n');
  message.hidden = false;
}

async function startTarnwick() {
  performance.mark('tarnwick-start');
  watchScreen();
  fitCanvas();
  window.addEventListener('resize', fitCanvas);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', keepInView);
  $('download-csv').addEventListener('click', () => {
    const r = page.lastRun;
    download(`tarnwick-rate-${r.rateText}-seed-${r.seed}.csv`, new Blob([r.csv], {type: 'text/csv'}));
  });
  $('download-png').addEventListener('click', () => {
    const r = page.lastRun;
    graphCanvas().toBlob(blob => download(`tarnwick-rate-${r.rateText}-seed-${r.seed}.png`, blob), 'image/png');
  });
  wireBand();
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
  const module = {
    canvas: $('window'),
    keyboardElement: keys,
    preRun: [module => { if (picture) module.FS.writeFile('/BKGND.BMP', picture); }],
    print: text => console.log(text),
    printErr: text => { page.printed.push(text); console.warn(text); },
    onStageResize: fitCanvas,
    // Each present brings the part of the canvas that changed; the first one is the whole window.
    onPresent: (image, x, y) => {
      presentOnScreen(image, x, y);
      if (page.firstFrame) return;
      page.firstFrame = image;
      performance.mark('tarnwick-first-frame');
    },
    onRun: showRun,
    onMirror: onMirror,
    onEnded: ended,
  };
  wireAccess(module);
  Tarnwick(module);
}

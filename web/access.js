// The page's accessible layer: a labelled rate field, Plot and Close buttons in the page's Tab order,
// the "Range Error" box as an alert dialog, and a live region that says "Please Wait" and each run's
// result. It mirrors the window (the program tells it what changed, through onMirror) and works it
// as a user would, by clicks and typed text, so its Plot does exactly what a click on the window's
// Plot does; the window's own rules (Enter does not press Plot, Tab does not move its focus) stay.
'use strict';

const access = {
  module: null,    // the program's module, whose windowInput the display gives once it runs
  mirror: null,    // the window as last mirrored
  focusBeforeBox: null,
  announcedRun: 0,
  run: null,       // the page's report of the last run (seed, rate, percentage)
  saying: {},      // per live region, the count of texts given it: only the latest is said
};

function accessElement(id) { return document.getElementById(id); }

function centre(box) { return [box.x + Math.floor(box.width / 2), box.y + Math.floor(box.height / 2)]; }

// The same text twice is still said twice: the region is emptied first. A text given while the one
// before is still waiting replaces it, so a region never ends on an older run's words.
function say(id, text) {
  const region = accessElement(id);
  region.textContent = '';
  const turn = access.saying[id] = (access.saying[id] || 0) + 1;
  if (text) setTimeout(() => { if (access.saying[id] === turn) region.textContent = text; }, 50);
}

function announce(text) { say('announce', text); }

// The band's sentence has a region of its own, so that it never cuts the run's result short.
function announceBand(text) { say('band-announce', text); }

// The field's text becomes the entry's: a click into the entry, Ctrl+A, then the text typed, so the
// entry's own rules apply (what would not fit is refused, and the mirror then puts the field right).
function windowInput() { return access.module && access.module.windowInput; }

function typeIntoEntry(text) {
  const input = windowInput();
  const m = access.mirror;
  if (!input || !m) return;
  input.click(...centre(m.rate));
  input.hold(0x11);
  input.key(0x41);
  input.release(0x11);
  if (text === '') input.key(0x2E);
  else input.type(text);
}

// A click in the middle of a box of the window (a control, the box's OK), as the pointer would.
function clickCentre(box) {
  const input = windowInput();
  if (input && box) input.click(...centre(box));
}

function press(which) {
  if (access.mirror) clickCentre(access.mirror[which]);
}

function showBox(shown) {
  const box = accessElement('box');
  const up = shown !== null;
  if (up) accessElement('box-text').textContent = shown.text;
  if (up && box.hidden) {
    access.focusBeforeBox = document.activeElement;
    box.hidden = false;
    accessElement('box-ok').focus();
  } else if (!up && !box.hidden) {
    const hadFocus = box.contains(document.activeElement);
    box.hidden = true;
    if (hadFocus && access.focusBeforeBox) access.focusBeforeBox.focus({preventScroll: true});
  }
}

// The program's word of what the window shows now.
function onMirror(m) {
  access.mirror = m;
  window.tarnwickPage.entryText = m.entryText;
  const field = accessElement('rate');
  if (field.value !== m.entryText) field.value = m.entryText;
  showBox(m.box);
  if (m.revealed && m.runCount !== access.announcedRun && access.run) {
    access.announcedRun = m.runCount;
    const r = access.run;
    const load = m.finalLoad.toPrecision(3);
    accessElement('run-final').textContent = m.finalLoad.toPrecision(9);
    announce(`Seed ${r.seed}, rate ${r.rateText}, mutation ${r.mutationPercent} percent: ` +
             `the load after 100 generations is ${load}.`);
    showBand(window.tarnwickPage.lastRun, announceBand);
  }
}

// A new run: its curve is being drawn.
function onAccessRun(run) {
  access.run = run;
  accessElement('run-final').textContent = '…';
  announceBand('');  // the band said last was another run's
  announce('Please Wait');
}

function wireAccess(module) {
  access.module = module;
  const field = accessElement('rate');
  field.addEventListener('input', () => typeIntoEntry(field.value));
  accessElement('access').addEventListener('submit', e => {
    e.preventDefault();
    press('plot');
  });
  accessElement('close').addEventListener('click', () => press('close'));
  accessElement('box-ok').addEventListener('click', () => {
    if (access.mirror && access.mirror.box) clickCentre(access.mirror.box.ok);
  });
}

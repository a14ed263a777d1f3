// What the browser measurements share (bench/web_run_chromium.js, bench/web_run_firefox.js): the
// median of a series and the run timed in a blank page. Both drivers' pages have the same calls.
'use strict';
const fs = require('node:fs');

const pause = ms => new Promise(resolve => setTimeout(resolve, ms));

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Runs tarnwick_web_run_timing.js in a blank page and gives the lines it logs, once its plain run's
// line is there (five minutes at the most).
async function timeRuns(browser, timingScript) {
  const page = await browser.newPage();
  const lines = [];
  page.on('console', message => lines.push(message.text()));
  await page.goto('about:blank');
  await page.addScriptTag({content: fs.readFileSync(timingScript, 'utf8')});
  const deadline = Date.now() + 300000;
  while (!lines.some(line => line.startsWith('plain run')) && Date.now() < deadline) await pause(200);
  await page.close();
  return lines;
}

module.exports = {median, pause, timeRuns};

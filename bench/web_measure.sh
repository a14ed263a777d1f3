#!/usr/bin/env bash
# Measures the browser build in Debian's chromium and firefox-esr (headless) and prints the
# figures: the site's size, plain and compressed; one run with performance.now() (the fast form and
# the plain model), the page's first frame after navigation on localhost, its processor time over
# 5 idle seconds, and when the band of all runs is there after a Plot (in chromium also with the
# processor slowed four times); then the native tarnwick_bench_sim figures to set beside them,
# measured right after. Not a test: nothing here passes or fails on a
# figure. Needs the native build in build/release (scripts/test.sh makes it).
# With --runs-only it measures one run alone, in node, both browsers and natively, which suits a
# measurement on one core (taskset -c N bench/web_measure.sh --runs-only): the band's workers
# would share it. --timing FILE times FILE (a tarnwick_web_run_timing.js of another build) instead.
# Usage: bench/web_measure.sh [--runs-only] [--timing FILE]
set -euo pipefail
cd "$(dirname "$0")/.."
runs_only=0
timing=build/web/bench/tarnwick_web_run_timing.js
while [[ $# -gt 0 ]]; do
  case "$1" in
    --runs-only) runs_only=1 ;;
    --timing)
      [[ $# -ge 2 && -f "$2" ]] || { echo "bench/web_measure.sh: --timing takes a file" >&2; exit 2; }
      timing=$2
      shift
      ;;
    *) echo "usage: bench/web_measure.sh [--runs-only] [--timing FILE]" >&2; exit 2 ;;
  esac
  shift
done
export TARNWICK_RUNS_ONLY=$runs_only
scripts/web.sh --build-only >/dev/null
export NODE_PATH=/usr/share/nodejs
cmake --build build/web --target tarnwick_web_run_timing >/dev/null
if [[ ! -d web/node_modules/playwright-core || ! -d web/node_modules/puppeteer-core ]]; then
  (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund >/dev/null)
fi

echo "== the site (build/web/site), every file the page and its workers load"
plain=0
packed=0
for file in build/web/site/*; do
  plain=$((plain + $(stat -c %s "$file")))
  packed=$((packed + $(gzip -9c "$file" | wc -c)))
done
echo "$(ls build/web/site | wc -l) files: $((plain / 1024)) KB, $((packed / 1024)) KB compressed (gzip -9, file by file)"

echo "== in node $(node --version)"
node "$timing"
echo "== in chromium"
NODE_PATH=$PWD/web/node_modules CHROMIUM=${CHROMIUM:-$(command -v chromium)} \
  node bench/web_run_chromium.js "$timing" build/web/site
echo "== in firefox-esr"
NODE_PATH=$PWD/web/node_modules FIREFOX=${FIREFOX:-/usr/bin/firefox-esr} \
  node bench/web_run_firefox.js "$timing" build/web/site build/web/firefox
echo "== native (tarnwick_bench_sim, medians of 5)"
cmake --build build/release --target tarnwick_bench_sim >/dev/null
build/release/bench/tarnwick_bench_sim --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_filter='BaselineManySeeds|BaselineCrossover37|Avx2ManySeeds|Plain$' 2>/dev/null |
  sed 's/\x1b\[[0-9;]*m//g' | grep -E '_median'

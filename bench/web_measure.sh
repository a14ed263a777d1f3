#!/usr/bin/env bash
# Measures the browser build in Debian's chromium (headless) and prints the figures: one run with
# performance.now() (the fast form and the plain model), the page's first frame after navigation
# on localhost, and its processor time over 5 idle seconds; then the native tarnwick_bench_sim
# figures to set beside them, measured right after. Not a test: nothing here passes or fails on a
# figure. Needs the native build in build/release (scripts/test.sh makes it).
# Usage: bench/web_measure.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh --build-only >/dev/null
export NODE_PATH=/usr/share/nodejs
cmake --build build/web --target tarnwick_web_run_timing >/dev/null
if [[ ! -d web/node_modules/playwright-core ]]; then
  (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund >/dev/null)
fi

echo "== in node $(node --version)"
node build/web/bench/tarnwick_web_run_timing.js
echo "== in chromium"
NODE_PATH=$PWD/web/node_modules CHROMIUM=${CHROMIUM:-$(command -v chromium)} \
  node bench/web_run_chromium.js build/web/bench/tarnwick_web_run_timing.js build/web/site
echo "== native (tarnwick_bench_sim, medians of 5)"
cmake --build build/release --target tarnwick_bench_sim >/dev/null
build/release/bench/tarnwick_bench_sim --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_filter='BaselineManySeeds|BaselineCrossover37|Avx2ManySeeds|Plain$' 2>/dev/null |
  sed 's/\x1b\[[0-9;]*m//g' | grep -E '_median'

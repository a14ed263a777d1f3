#!/usr/bin/env bash
# The browser build's tests: the golden series in WebAssembly under Node, and the page in Debian's
# chromium driven by playwright-core and in Debian's firefox-esr driven by puppeteer-core, against
# the native build's pictures and tarnwick-sim. Needs the native build in build/release
# (scripts/test.sh makes it first). Screenshots are kept in build/web/artefacts/, Firefox's profile
# in build/web/firefox/.
set -euo pipefail
cd "$(dirname "$0")/.."
# web.sh checks the browser build's packages; chromium and the rest are the test packages.
scripts/deps.sh scripts/packages-test.txt
scripts/web.sh --build-only

# playwright-core and puppeteer-core, from the lock file; they drive the system's chromium and
# firefox-esr and download no browser.
if ! node -e "const lock = require('./web/package-lock.json').packages;
               const same = name => require('./web/node_modules/' + name + '/package.json').version ===
                                    lock['node_modules/' + name].version;
               process.exit(same('playwright-core') && same('puppeteer-core') ? 0 : 1)" \
     2>/dev/null; then
  (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund >/dev/null)
fi

cmake --build build/release --target tarnwick-page-reference tarnwick-sim >/dev/null
mkdir -p build/web/reference build/web/artefacts
build/release/app/tarnwick-page-reference build/web/reference

export TARNWICK_SITE=$PWD/build/web/site
export TARNWICK_SIM=$PWD/build/release/tools/batch/tarnwick-sim
export TARNWICK_REFERENCE=$PWD/build/web/reference
export TARNWICK_ARTEFACTS=$PWD/build/web/artefacts
export TARNWICK_GOLDEN_CHECK=$PWD/build/web/sim/tarnwick_golden_check.js
export CHROMIUM=${CHROMIUM:-$(command -v chromium)}
export FIREFOX=${FIREFOX:-/usr/bin/firefox-esr}
# Firefox's fresh profile and its downloads stay in the build tree.
export TARNWICK_FIREFOX_HOME=$PWD/build/web/firefox
(cd web && timeout 600 node --test tests/)

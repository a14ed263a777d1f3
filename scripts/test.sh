#!/usr/bin/env bash
# Installs what is missing, checks the C++ sources' formatting (scripts/check_format.sh), then builds
# and runs the whole test suite twice, in the build trees of CMakePresets.json: a g++ build with
# warnings as errors (unit tests, end-to-end tests under Xvfb, the Python module's tests and
# notebook), and a clang build with AddressSanitizer and UndefinedBehaviorSanitizer (unit tests,
# the Python module's tests, fuzz targets over their saved corpus, the program's main road under
# Xvfb); then the browser build and its tests in chromium and firefox (scripts/test_web.sh).
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh scripts/packages-run.txt scripts/packages-test.txt
jobs=$(nproc)

# Configures, builds and tests one of the build trees of CMakePresets.json.
build_and_test() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j"$jobs"
  ctest --preset "$1" -j"$jobs"
}

echo "== formatting: every tracked C++ source as clang-format lays it out"
scripts/check_format.sh

echo "== g++ build: unit and end-to-end tests"
build_and_test release

echo "== browser build: the golden series in WebAssembly, the page in chromium"
scripts/test_web.sh

echo "== clang build with address and undefined-behaviour sanitizers: unit tests and fuzz corpora"
# With the sanitizers' options (CMakePresets.json): leaks of system libraries alone are passed over
# (scripts/lsan-suppressions.txt says which); any other leak fails.
build_and_test sanitize

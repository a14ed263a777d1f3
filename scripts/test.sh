#!/usr/bin/env bash
# Installs what is missing, checks the C++ sources' formatting (scripts/check_format.sh), then builds
# and runs the whole test suite twice: a g++ build with warnings as errors (unit tests, end-to-end
# tests under Xvfb, the Python module's tests and notebook), and a clang build with AddressSanitizer
# and UndefinedBehaviorSanitizer (unit tests, the Python module's tests, fuzz targets over their
# saved corpus, the program's main road under Xvfb); then the browser build and its tests in
# chromium and firefox (scripts/test_web.sh).
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh scripts/packages-run.txt scripts/packages-test.txt
jobs=$(nproc)

echo "== formatting: every tracked C++ source as clang-format lays it out"
scripts/check_format.sh

echo "== g++ build: unit and end-to-end tests"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_WERROR=ON >/dev/null
cmake --build build/release -j"$jobs"
ctest --test-dir build/release --output-on-failure -j"$jobs"

echo "== browser build: the golden series in WebAssembly, the page in chromium"
scripts/test_web.sh

echo "== clang build with address and undefined-behaviour sanitizers: unit tests and fuzz corpora"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTARNWICK_SANITIZE=ON -DTARNWICK_FUZZ=ON -DTARNWICK_WERROR=ON \
  -DTARNWICK_BENCH=OFF -DTARNWICK_E2E=OFF >/dev/null
cmake --build build/sanitize -j"$jobs"
# Leaks of system libraries alone are passed over (the file says which); any other leak fails.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0 \
  ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

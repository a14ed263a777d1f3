#!/usr/bin/env bash
# Renews docs/screenshot.png: the program in the middle of a reveal, drawn on the headless display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh scripts/packages-run.txt scripts/packages-test.txt
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target tarnwick-screenshot
build/release/app/tarnwick-screenshot docs/screenshot.png
echo "wrote docs/screenshot.png"

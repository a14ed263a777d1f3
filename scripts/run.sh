#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the current display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh scripts/packages-run.txt
cmake --preset app >/dev/null
cmake --build --preset app -j"$(nproc)"

program=build/app/app/tarnwick
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "tarnwick: no display; run it in a graphical session, or try: xvfb-run -a $program" >&2
  exit 1
fi
exec "$program"

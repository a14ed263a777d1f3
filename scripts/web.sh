#!/usr/bin/env bash
# Builds Tarnwick for the browser into build/web/site/ and serves it on http://localhost:8080/
# (Python's http.server; Ctrl+C stops it). --port N serves on port N instead; with --build-only it
# builds and stops there.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
build_only=false
while [[ $# -gt 0 ]]; do
  case "$1" in
    --build-only) build_only=true ;;
    --port)
      [[ $# -ge 2 && "$2" =~ ^[0-9]+$ && "$2" -ge 1 && "$2" -le 65535 ]] ||
        { echo "scripts/web.sh: --port takes a port number from 1 to 65535" >&2; exit 2; }
      port=$2
      shift
      ;;
    *) echo "usage: scripts/web.sh [--port N] [--build-only]" >&2; exit 2 ;;
  esac
  shift
done
scripts/deps.sh scripts/packages-web.txt
# emcc's JavaScript passes need Debian's acorn, whichever node is first on PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

cmake --preset web >/dev/null  # emscripten's toolchain, as emcmake would give it
cmake --build --preset web -j"$(nproc)"
echo "tarnwick: the page is in build/web/site/"
$build_only && exit 0

echo "tarnwick: serving it on http://localhost:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site

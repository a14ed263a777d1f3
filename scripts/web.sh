#!/usr/bin/env bash
# Builds Tarnwick for the browser into build/web/site/ and serves it on http://localhost:8080/
# (Python's http.server; Ctrl+C stops it). With --build-only it builds and stops there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh scripts/packages-web.txt
# emcc's JavaScript passes need Debian's acorn, whichever node is first on PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/web -j"$(nproc)"
echo "tarnwick: the page is in build/web/site/"
[[ "${1:-}" == "--build-only" ]] && exit 0

echo "tarnwick: serving it on http://localhost:8080/ (Ctrl+C stops)"
exec python3 -m http.server 8080 --bind 127.0.0.1 --directory build/web/site

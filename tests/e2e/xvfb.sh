#!/usr/bin/env bash
# Runs a command on a private X server of its own (server.sh), as every end-to-end test does:
#   xvfb.sh [--wm WM] COMMAND ARGS...
# With --wm, a window manager runs on the server before the command starts; the command finds its
# name in E2E_WM (empty on a bare server). The command's status is this script's.
set -euo pipefail
source "$(dirname "$0")/server.sh"
export E2E_WM=
if [[ ${1:-} == --wm ]]; then
  E2E_WM=$2
  shift 2
fi
trap e2e_server_stop EXIT
e2e_server_start "$E2E_WM"
status=0
"$@" || status=$?
exit "$status"

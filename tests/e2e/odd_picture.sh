#!/usr/bin/env bash
# A BKGND.BMP that is no regular file (a FIFO nobody writes into, a character device) beside a
# copy of the program: it says the file is not a picture it can read and ends with status 1
# within a second, showing no window.
# Usage: odd_picture.sh PROGRAM ARTEFACT_DIR (inside tests/e2e/xvfb.sh)
source "$(dirname "$0")/lib.sh"
e2e_begin odd_picture "$1" "$2"

for kind in fifo device; do
  dir=$E2E_DIR/$kind
  mkdir -p "$dir"
  cp "$E2E_PROGRAM" "$dir/tarnwick"
  case $kind in
    fifo) mkfifo "$dir/BKGND.BMP" ;;
    # A device node of our own where we may make one (root), else a link to one.
    device) mknod "$dir/BKGND.BMP" c 1 5 2>/dev/null || ln -s /dev/zero "$dir/BKGND.BMP" ;;
  esac
  start=$(date +%s%N)
  "$dir/tarnwick" >"$E2E_DIR/$kind.stdout" 2>"$E2E_DIR/$kind.stderr" &
  pid=$!
  E2E_PIDS+=("$pid")
  e2e_wait_exit_ms "$pid" "$start" 1000
  ((E2E_STATUS == 1)) || e2e_fail "$kind: ended with status $E2E_STATUS"
  want="tarnwick: cannot load the background picture $dir/BKGND.BMP: not a picture this program can read"
  [[ $(cat "$E2E_DIR/$kind.stderr") == "$want" ]] ||
    e2e_fail "$kind: said \"$(cat "$E2E_DIR/$kind.stderr")\""
  (($(e2e_window_count Tarnwick) == 0)) || e2e_fail "$kind: a window was shown"
  e2e_note "$kind as BKGND.BMP: status 1 in $((($(date +%s%N) - start) / 1000000)) ms"
done

#!/usr/bin/env bash
# A second copy while one runs: it opens no window, raises the running copy's window above another
# program's, and ends with status 0; the first runs on until Close, which ends it with status 0.
# Usage: second_instance.sh PROGRAM ARTEFACT_DIR (inside tests/e2e/xvfb.sh)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_checks.sh"
e2e_begin second_instance "$1" "$2"

start_main first
wid=$MAIN_WINDOW

# The picture and the prompts on the screen (they never change, unlike the entry with its caret),
# as they look uncovered.
region() { e2e_pixels "$1" 202 228 532 393 | md5sum | cut -d' ' -f1; }
e2e_grab root uncovered
uncovered=$(region "$E2E_DIR/uncovered.ppm")

# Another program's window over ours (started again if the server turned it away).
for attempt in 1 2 3; do
  xmessage -bg "#208020" -geometry 700x400+150+200 "a window over Tarnwick" >/dev/null 2>&1 &
  cover=$!
  E2E_PIDS+=("$cover")
  e2e_x timeout 5 xdotool search --sync --onlyvisible --class xmessage >/dev/null && break
  ! kill -0 "$cover" 2>/dev/null || e2e_fail "the other window does not show"
done
covered() { [[ $(region "$1") != "$uncovered" ]]; }
e2e_poll 10 "the other window over ours" root covered
e2e_keep covered root

e2e_start second
second=$E2E_LAST_PID
e2e_wait_exit "$second" 10
((E2E_STATUS == 0)) || e2e_fail "the second copy ended with status $E2E_STATUS"
[[ ! -s $E2E_DIR/second.stderr ]] || e2e_fail "the second copy wrote: $(cat "$E2E_DIR/second.stderr")"
raised() { [[ $(region "$1") == "$uncovered" ]]; }
e2e_poll 10 "our window raised above the other" root raised
e2e_keep raised root
kill -0 "$MAIN_PID" || e2e_fail "the first copy ended"
(($(e2e_window_count Tarnwick) == 1)) || e2e_fail "more than one Tarnwick window"

close_main
e2e_note "second copy ended with 0, first raised, then closed with 0"

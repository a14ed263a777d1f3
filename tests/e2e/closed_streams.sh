#!/usr/bin/env bash
# The real program started with stdin, stdout and stderr closed (`<&- >&- 2>&-`): all three are
# /dev/null while it runs, so that neither its lock file, its one-copy socket nor the display's
# connection takes their place and receives what the program or a library prints.
# Usage: closed_streams.sh PROGRAM ARTEFACT_DIR (inside tests/e2e/xvfb.sh)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_checks.sh"
e2e_begin closed_streams "$1" "$2"

"$E2E_PROGRAM" <&- >&- 2>&- &
MAIN_PID=$!
E2E_PIDS+=("$MAIN_PID")
MAIN_WINDOW=$(e2e_find_window Tarnwick)
e2e_poll 10 "the first frame" "$MAIN_WINDOW" graph_is_white
for fd in 0 1 2; do
  target=$(readlink "/proc/$MAIN_PID/fd/$fd") || e2e_fail "descriptor $fd is closed"
  [[ $target == /dev/null ]] || e2e_fail "descriptor $fd is $target, not /dev/null"
done
e2e_note "descriptors 0, 1 and 2 are /dev/null"
close_main

#!/usr/bin/env bash
# A lost display ends the program promptly: when its X server goes away, or another client kills
# its connection (xdotool windowkill), it writes exactly "tarnwick: lost the connection to the
# display" on stderr and ends with status 1 within a few seconds, never hanging or spinning.
# Tried many times in each state (idle, during the reveal, with the box up), because the end races
# whatever the program is doing; each try on a server of its own (server.sh), with the window
# manager E2E_WM names, if any. The three states run side by side, each on its own servers.
# Usage: lost_display.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_checks.sh"
source "$(dirname "$0")/server.sh"

readonly TRIES=${E2E_LOST_DISPLAY_TRIES:-10}
readonly MESSAGE="tarnwick: lost the connection to the display"
E2E_NAME=lost_display
E2E_PROGRAM=$1
BASE_DIR=$2/lost_display
rm -rf "$BASE_DIR"
mkdir -p "$BASE_DIR"
[[ -x $E2E_PROGRAM ]] || e2e_fail "no program at $E2E_PROGRAM"

# Brings the program on the current server into `state`.
enter_state() {
  case $1 in
    idle) ;;
    reveal)
      e2e_click "$MAIN_WINDOW" $(e2e_centre RATE)
      e2e_type "0.5"
      e2e_click "$MAIN_WINDOW" $(e2e_centre PLOT)
      e2e_poll 10 "the reveal" "$MAIN_WINDOW" axes_drawn
      ;;
    box)
      e2e_click "$MAIN_WINDOW" $(e2e_centre RATE)
      e2e_type "2"
      e2e_click "$MAIN_WINDOW" $(e2e_centre PLOT)
      e2e_find_window "Range Error" >/dev/null
      ;;
  esac
}

try_once() {
  local state=$1 method=$2 try=$3
  local tag=$state-$method-$try
  e2e_server_start "${E2E_WM:-}" || e2e_fail "no server for $tag"
  e2e_x xdotool mousemove 0 0
  start_main "$tag"
  enter_state "$state"
  ((try > 1)) || e2e_keep "$state-$method" root
  case $method in
    server)
      # Half the tries end the server politely, half kill it outright.
      kill "-$( ((try % 2)) && echo TERM || echo KILL)" "$E2E_SERVER_PID"
      ;;
    windowkill) e2e_x xdotool windowkill "$MAIN_WINDOW" ;;
  esac
  e2e_wait_exit "$MAIN_PID" 5
  ((E2E_STATUS == 1)) || e2e_fail "$tag: status $E2E_STATUS, not 1"
  [[ $(cat "$E2E_DIR/$tag.stderr") == "$MESSAGE" ]] ||
    e2e_fail "$tag: stderr is not the one line: $(cat "$E2E_DIR/$tag.stderr")"
  e2e_server_stop
  rm -f "$E2E_DIR/$tag.stdout" "$E2E_DIR/$tag.stderr"
}

# Ends the lane's program and servers, keeping the lane's exit status.
lane_exit() {
  local status=$?
  e2e_server_stop
  (exit "$status")
  e2e_cleanup
}

lane() {
  local state=$1 try
  E2E_DIR=$BASE_DIR/$state
  mkdir -p "$E2E_DIR"
  # A runtime directory of the lane's own: a display number another lane or test has just given
  # up may still have its old program ending, whose instance socket would turn ours away.
  trap lane_exit EXIT
  e2e_runtime_dir "$E2E_DIR"
  for ((try = 1; try <= TRIES; ++try)); do
    try_once "$state" server "$try"
    try_once "$state" windowkill "$try"
  done
}

lanes=()
first=$((1000 + ($$ * 7 + RANDOM) % 3000))
for state in idle reveal box; do
  E2E_DISPLAY_FROM=$first lane "$state" &
  first=$((first + 50))
  lanes+=($!)
done
failed=0
for p in "${lanes[@]}"; do
  wait "$p" || failed=1
done
((failed == 0)) || e2e_fail "a lost display did not end the program as it should (above)"
e2e_note "$TRIES tries of each of idle, reveal and box, by server end and by windowkill: status 1 and the one line each time"

#!/usr/bin/env bash
# Later copies while the first one is stopped (SIGSTOP): each ends within two seconds with status 1
# and says the running copy does not answer, more of them than the first copy's socket queues;
# once continued, the first runs on and closes with status 0.
# Usage: stopped_copy.sh PROGRAM ARTEFACT_DIR (inside tests/e2e/xvfb.sh)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_checks.sh"
e2e_begin stopped_copy "$1" "$2"

start_main first
kill -STOP "$MAIN_PID"
# kill only sends the stop: wait until the first copy is stopped, or it may still answer.
for _ in $(seq 100); do
  [[ $(e2e_proc_state "$MAIN_PID") == T ]] && break
  sleep 0.02
done
[[ $(e2e_proc_state "$MAIN_PID") == T ]] || e2e_fail "the first copy did not stop"
# However the test ends: a stopped process would never act on the cleanup's SIGTERM.
trap 'status=$?; kill -CONT "$MAIN_PID" 2>/dev/null || true; (exit $status); e2e_cleanup' EXIT

for copy in 1 2 3 4 5 6; do
  start=$(date +%s%N)
  e2e_start "later$copy"
  e2e_wait_exit_ms "$E2E_LAST_PID" "$start" 2000
  ((E2E_STATUS == 1)) || e2e_fail "copy $copy ended with status $E2E_STATUS"
  said=$(cat "$E2E_DIR/later$copy.stderr")
  [[ $said == "tarnwick: another copy is running but does not answer" ]] ||
    e2e_fail "copy $copy said \"$said\""
  e2e_note "copy $copy: status 1 in $((($(date +%s%N) - start) / 1000000)) ms"
done

kill -CONT "$MAIN_PID"
e2e_poll 10 "the first copy drawing again" "$MAIN_WINDOW" graph_is_white
(($(e2e_window_count Tarnwick) == 1)) || e2e_fail "more than one Tarnwick window"
close_main

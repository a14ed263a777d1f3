#!/usr/bin/env bash
# One display under three spellings (":N", ":N.0", "unix:N"): the copies started under the other two
# find the first one, raise it and end with status 0, and one window is all the server shows.
# Usage: display_spellings.sh PROGRAM ARTEFACT_DIR (inside tests/e2e/xvfb.sh)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_checks.sh"
e2e_begin display_spellings "$1" "$2"

number=${DISPLAY#*:}
number=${number%%.*}
DISPLAY=:$number start_main first

for spelling in ":$number.0" "unix:$number"; do
  tag=later-${spelling//[:.]/_}
  DISPLAY=$spelling e2e_start "$tag"
  e2e_wait_exit "$E2E_LAST_PID" 10
  ((E2E_STATUS == 0)) || e2e_fail "DISPLAY=$spelling: ended with status $E2E_STATUS: $(cat "$E2E_DIR/$tag.stderr")"
  [[ ! -s $E2E_DIR/$tag.stderr ]] || e2e_fail "DISPLAY=$spelling wrote: $(cat "$E2E_DIR/$tag.stderr")"
  (($(e2e_window_count Tarnwick) == 1)) || e2e_fail "DISPLAY=$spelling: a second window"
  e2e_note "DISPLAY=$spelling found the first copy"
done
close_main

#!/usr/bin/env bash
# Under every address-space limit from 16 to 64 MB (prlimit --as) the program either runs right
# (its first frame with both prompts drawn, then status 0 after a click on Close) or ends with
# status 1 and exactly one line on stderr; never a signal, an abort, a black window or a hang.
# Below what the system's loader needs to map the program's libraries, none of our code runs:
# those rows take the loader's own one line and status 127.
# Usage: memory_limits.sh PROGRAM ARTEFACT_DIR (inside tests/e2e/xvfb.sh)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_checks.sh"
e2e_begin memory_limits "$1" "$2"

readonly LOADER="error while loading shared libraries"

# The white graph and both prompts' black text: a window that shows its picture and its fonts.
first_frame() {
  graph_is_white "$1" || return 1
  local first second
  first=$(e2e_count "$1" $LAYOUT_FIRST_PROMPT_LEFT $LAYOUT_FIRST_PROMPT_TOP $LAYOUT_FIRST_PROMPT_RIGHT \
    $LAYOUT_FIRST_PROMPT_BOTTOM 0 0 0)
  second=$(e2e_count "$1" $LAYOUT_SECOND_PROMPT_LEFT $LAYOUT_SECOND_PROMPT_TOP $LAYOUT_SECOND_PROMPT_RIGHT \
    $LAYOUT_SECOND_PROMPT_BOTTOM 0 0 0)
  ((first >= 100 && second >= 100))
}

ran=0 refused=0 unloaded=0
for ((mb = 16; mb <= 64; mb += 2)); do
  tag=as-$mb
  prlimit --as=$((mb * 1000 * 1000)) "$E2E_PROGRAM" >"$E2E_DIR/$tag.stdout" 2>"$E2E_DIR/$tag.stderr" &
  pid=$!
  E2E_PIDS+=("$pid")
  # Either it ends, or its window shows its first frame, within the deadline.
  deadline=$((SECONDS + 30))
  window=
  while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || e2e_fail "$tag: neither ended nor showed its window in 30 s"
    # Bounded, as the window may go while it is looked at.
    window=$(e2e_x timeout 10 xdotool search --onlyvisible --name '^Tarnwick$' 2>/dev/null | head -1) || true
    if [[ -n $window ]] && e2e_x timeout 10 import -window "$window" -depth 8 "ppm:$E2E_DIR/$tag.ppm" &&
      first_frame "$E2E_DIR/$tag.ppm"; then
      break
    fi
    window=
    sleep 0.1
  done
  if [[ -n $window ]]; then
    MAIN_PID=$pid MAIN_WINDOW=$window
    close_main
    ran=$((ran + 1))
    continue
  fi
  e2e_wait_exit "$pid" 5
  lines=$(wc -l <"$E2E_DIR/$tag.stderr")
  err=$(cat "$E2E_DIR/$tag.stderr")
  if ((E2E_STATUS == 127)) && [[ $err == *"$LOADER"* ]] && ((lines == 1)); then
    unloaded=$((unloaded + 1))
    continue
  fi
  ((E2E_STATUS == 1)) || e2e_fail "$tag: status $E2E_STATUS, stderr: $err"
  ((lines == 1)) || e2e_fail "$tag: $lines lines on stderr, not one: $err"
  [[ $err == tarnwick:* ]] || e2e_fail "$tag: the line is not the program's: $err"
  refused=$((refused + 1))
done
# The limits above what the program needs must run it; below, most must reach its own message.
((ran >= 5)) || e2e_fail "only $ran of the limits ran the program"
((refused >= 1)) || e2e_fail "none of the limits reached the program's own message"
e2e_note "address-space limits 16-64 MB: $ran ran and closed, $refused ended with one line, $unloaded stopped by the loader"

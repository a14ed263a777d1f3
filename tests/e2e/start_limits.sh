#!/usr/bin/env bash
# Starts the program where the world does not give it what it needs, and expects a plain answer:
# - one process allowed to its user (prlimit --nproc=1; as root the program runs as nobody, whose
#   limit root's would not be): no thread to listen for a second copy, so it says it runs on its
#   own, runs, and ends with status 0 after a click on Close;
# - a stack limit of 64 KB: it runs, plots and closes as without one; the same with one process
#   allowed too;
# - 7 or 8 open files (prlimit --nofile): too few for the display's connections: status 1 and one
#   line that names too many open files;
# - an X server that takes the connection and never answers (a listener of this test's own on
#   an unused display's abstract socket): status 1 within seconds of the time limit, one line.
# Usage: start_limits.sh PROGRAM ARTEFACT_DIR (inside tests/e2e/xvfb.sh)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_checks.sh"
readonly OPEN_SECONDS=10  # the program's time limit for a display to answer
# Built beside the layout (tests/e2e/CMakeLists.txt).
readonly SILENT_SERVER=$(dirname "$E2E_LAYOUT")/tarnwick-e2e-silent-server
[[ -x $SILENT_SERVER ]] || { echo "no $SILENT_SERVER (the tarnwick-e2e-silent-server target builds it)" >&2; exit 1; }
e2e_begin start_limits "$1" "$2"

SCRATCH=
LISTENER=
start_limits_cleanup() {
  local status=$?
  [[ -z $LISTENER ]] || { kill "$LISTENER" 2>/dev/null; wait "$LISTENER" 2>/dev/null; } || true
  [[ -z $SCRATCH ]] || rm -rf "$SCRATCH"
  (exit "$status")
  e2e_cleanup
}
trap start_limits_cleanup EXIT

# Starts PROGRAM ARGS... in the background with no descriptor open past 2, as a fresh login's
# program would have: what is left of the open-file limit is then known.
start_bare() {
  local tag=$1
  shift
  (
    for fd in /proc/$BASHPID/fd/*; do
      fd=${fd##*/}
      ((fd > 2)) && eval "exec $fd>&-"
    done
    exec "$@"
  ) >"$E2E_DIR/$tag.stdout" 2>"$E2E_DIR/$tag.stderr" &
  E2E_LAST_PID=$!
  E2E_PIDS+=("$E2E_LAST_PID")
}

# The program just started: its first frame, a plot of 0.5 until the axes show, then Close.
plot_and_close() {
  MAIN_PID=$E2E_LAST_PID
  MAIN_WINDOW=$(e2e_find_window Tarnwick)
  e2e_poll 10 "the first frame" "$MAIN_WINDOW" graph_is_white
  check_prompts "$E2E_DIR/poll.ppm"
  e2e_click "$MAIN_WINDOW" $(e2e_centre RATE)
  e2e_type "0.5"
  e2e_click "$MAIN_WINDOW" $(e2e_centre PLOT)
  e2e_poll 20 "the reveal" "$MAIN_WINDOW" axes_drawn
  close_main
}

# --- one process: no listening thread
# A folder nobody may enter, whatever the clone's own parents allow.
SCRATCH=$(mktemp -d /tmp/tarnwick-nproc.XXXXXX)
chmod 755 "$SCRATCH"
cp "$E2E_PROGRAM" "$(dirname "$E2E_PROGRAM")/BKGND.BMP" "$SCRATCH/"
as_user=()
runtime=$XDG_RUNTIME_DIR
if ((EUID == 0)); then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  runtime=$SCRATCH/run
  mkdir -m 700 "$runtime"
  chown 65534:65534 "$runtime"
fi
start_bare nproc env XDG_RUNTIME_DIR="$runtime" "${as_user[@]}" prlimit --nproc=1 "$SCRATCH/tarnwick"
MAIN_PID=$E2E_LAST_PID
MAIN_WINDOW=$(e2e_find_window Tarnwick)
e2e_poll 10 "the first frame" "$MAIN_WINDOW" graph_is_white
check_prompts "$E2E_DIR/poll.ppm"
close_main
[[ $(cat "$E2E_DIR/nproc.stderr") == "tarnwick: cannot look for another copy; this copy runs on its own" ]] ||
  e2e_fail "one process: stderr is $(cat "$E2E_DIR/nproc.stderr")"
e2e_note "one process allowed: ran on its own and closed with status 0"

# --- a stack limit of 64 KB (ulimit -s 64): the font library's start needs more, and gets it
start_bare stack bash -c 'ulimit -s 64 && exec "$0"' "$E2E_PROGRAM"
plot_and_close
[[ ! -s $E2E_DIR/stack.stderr ]] || e2e_fail "64 KB stack: stderr is $(cat "$E2E_DIR/stack.stderr")"
e2e_note "64 KB stack limit: drew, plotted and closed with status 0"

# --- both: one process and a 64 KB stack, so the font library's start has no thread to take
start_bare nproc-stack env XDG_RUNTIME_DIR="$runtime" "${as_user[@]}" \
  bash -c 'ulimit -s 64 && exec prlimit --nproc=1 "$0"' "$SCRATCH/tarnwick"
plot_and_close
[[ $(cat "$E2E_DIR/nproc-stack.stderr") == "tarnwick: cannot look for another copy; this copy runs on its own" ]] ||
  e2e_fail "one process and a 64 KB stack: stderr is $(cat "$E2E_DIR/nproc-stack.stderr")"
e2e_note "one process and a 64 KB stack limit: ran on its own, plotted and closed with status 0"

# --- too few descriptors for the display
for files in 7 8; do
  start_bare "nofile-$files" prlimit --nofile="$files" "$E2E_PROGRAM"
  e2e_wait_exit "$E2E_LAST_PID" 20
  err=$(cat "$E2E_DIR/nofile-$files.stderr")
  ((E2E_STATUS == 1)) || e2e_fail "--nofile=$files: status $E2E_STATUS: $err"
  (($(wc -l <"$E2E_DIR/nofile-$files.stderr") == 1)) || e2e_fail "--nofile=$files: not one line: $err"
  [[ $err == "tarnwick: "*"too many open files (the limit is $files)"* ]] ||
    e2e_fail "--nofile=$files: does not name the open-file limit: $err"
  e2e_note "--nofile=$files: $err"
done

# --- a server that takes the connection and says nothing
silent=
for ((n = 3000 + RANDOM % 2000, tries = 0; tries < 50; ++n, ++tries)); do
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
  rm -f "$E2E_DIR/listening"
  # Holds every connection it takes and never writes; ends by itself after a minute.
  "$SILENT_SERVER" "$n" "$E2E_DIR/listening" "$E2E_DIR/accepted" 60 &
  LISTENER=$!
  for _ in $(seq 100); do
    [[ -e $E2E_DIR/listening ]] && break
    kill -0 "$LISTENER" 2>/dev/null || break
    sleep 0.05
  done
  if [[ -e $E2E_DIR/listening ]]; then
    silent=$n
    break
  fi
  wait "$LISTENER" 2>/dev/null || true
  LISTENER=
done
[[ -n $silent ]] || e2e_fail "no display number free for the silent server"
DISPLAY=:$silent e2e_start silent
e2e_wait_exit "$E2E_LAST_PID" $((OPEN_SECONDS + 15))
err=$(cat "$E2E_DIR/silent.stderr")
((E2E_STATUS == 1)) || e2e_fail "silent server: status $E2E_STATUS: $err"
[[ -s $E2E_DIR/accepted ]] || e2e_fail "silent server: the program never connected"
[[ $err == "tarnwick: cannot open a display (the display :$silent did not answer within $OPEN_SECONDS s)" ]] ||
  e2e_fail "silent server: stderr is $err"
e2e_note "a server that never answers: $err"

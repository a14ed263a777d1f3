# Shared by the end-to-end tests of the real program (sourced, not run). Each test runs inside its
# own Xvfb (tests/e2e/xvfb.sh), starts the program itself and ends only what it started. Waits poll
# screenshots of the window for the state they expect, with a deadline, never a fixed sleep.
#
# A test calls e2e_begin NAME PROGRAM ARTEFACTS first; the screenshots it takes stay in
# ARTEFACTS/NAME as PNG files for a person to look at.

set -euo pipefail

# The main window's layout (LAYOUT_...), written by the build from the program's own header:
# E2E_LAYOUT, or layout.sh in the build tree that holds the program (BUILD/app/tarnwick).
E2E_LAYOUT=${E2E_LAYOUT:-$(dirname "$(dirname "$(readlink -f "$1")")")/tests/e2e/layout.sh}
[[ -r $E2E_LAYOUT ]] || { echo "no layout at $E2E_LAYOUT (the tarnwick_e2e_layout target writes it)" >&2; exit 1; }
# shellcheck source=/dev/null
source "$E2E_LAYOUT"
E2E_PIDS=()
E2E_SHOT=0
E2E_SCRATCH=()

# Runs an X client (xdotool, import) again when the server turned its connection away, as a server
# resetting after its last client left does (xvfb.sh asks Xvfb not to reset; this is the backstop).
e2e_x() {
  local attempt err status
  for attempt in 1 2 3 4; do
    err=$("$@" 2>&1 >&3) && return 0
    status=$?
    if [[ $err != *"open display"* && $err != *"unable to open X server"* ]]; then
      [[ -z $err ]] || echo "$err" >&2
      return "$status"
    fi
    sleep 0.05
  done 3>&1
  echo "$err" >&2  # the last refusal: giving up is never silent
  return "$status"
}

e2e_begin() {
  E2E_NAME=$1
  E2E_PROGRAM=$2
  E2E_DIR=$3/$1
  rm -rf "$E2E_DIR"
  mkdir -p "$E2E_DIR"
  [[ -x $E2E_PROGRAM ]] || e2e_fail "no program at $E2E_PROGRAM"
  [[ -n ${DISPLAY:-} ]] || e2e_fail "no DISPLAY: run under tests/e2e/xvfb.sh"
  trap e2e_cleanup EXIT
  e2e_runtime_dir "$E2E_DIR"
  # A pointer left over a window would hover its controls.
  e2e_x xdotool mousemove 0 0
}

# The program's single-instance socket goes in a runtime directory of this test's own, so that a
# program still ending on a display number given up by another test cannot turn ours away: FOLDER/run,
# or a private folder in /tmp (removed at the end) where FOLDER is too deep for a socket's path,
# which holds 108 bytes.
e2e_runtime_dir() {
  export XDG_RUNTIME_DIR=$1/run
  if ((${#XDG_RUNTIME_DIR} > 80)); then
    XDG_RUNTIME_DIR=$(mktemp -d /tmp/tarnwick-e2e-XXXXXX)
    E2E_SCRATCH+=("$XDG_RUNTIME_DIR")
  else
    mkdir -m 700 "$XDG_RUNTIME_DIR"
  fi
}

# The middle of a box of the layout (RATE, PLOT, CLOSE, ...), as "x y" in window coordinates.
e2e_centre() {
  local l=LAYOUT_$1_LEFT t=LAYOUT_$1_TOP r=LAYOUT_$1_RIGHT b=LAYOUT_$1_BOTTOM
  echo $(((${!l} + ${!r}) / 2)) $(((${!t} + ${!b}) / 2))
}

e2e_fail() {
  echo "FAIL ($E2E_NAME): $*" >&2
  exit 1
}

e2e_note() { echo "-- $*"; }

# Ends the processes this test started that are still running, and nothing else.
e2e_cleanup() {
  local status=$?
  local p
  for p in "${E2E_PIDS[@]}"; do
    if kill -0 "$p" 2>/dev/null; then
      kill "$p" 2>/dev/null || true
      wait "$p" 2>/dev/null || true
    fi
  done
  rm -rf "${E2E_SCRATCH[@]}"
  exit "$status"
}

# Starts the program in the background; its pid in E2E_LAST_PID. In this shell, not a subshell,
# so that `wait` can reap it and tell its status.
e2e_start() {
  local tag=$1
  "$E2E_PROGRAM" >"$E2E_DIR/$tag.stdout" 2>"$E2E_DIR/$tag.stderr" &
  E2E_LAST_PID=$!
  E2E_PIDS+=("$E2E_LAST_PID")
}

# Waits for `pid` to end within `seconds`; its exit status in E2E_STATUS.
e2e_wait_exit() {
  local pid=$1 seconds=$2
  local deadline=$((SECONDS + seconds))
  while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || e2e_fail "process $pid still runs after ${seconds}s"
    sleep 0.05
  done
  E2E_STATUS=0
  wait "$pid" || E2E_STATUS=$?
}

# Like e2e_wait_exit, to the millisecond: fails when `pid` still runs `ms` after `since_ns`
# (a `date +%s%N` taken before it started).
e2e_wait_exit_ms() {
  local pid=$1 since_ns=$2 ms=$3
  while kill -0 "$pid" 2>/dev/null; do
    (( ($(date +%s%N) - since_ns) / 1000000 < ms )) || e2e_fail "process $pid still runs after ${ms} ms"
    sleep 0.02
  done
  E2E_STATUS=0
  wait "$pid" || E2E_STATUS=$?
}

# The id of a visible window with exactly this title, waiting up to 30 s (E2E_FIND_SECONDS) for it:
# on a loaded machine a program and its window manager can take a while.
e2e_find_window() {
  local title=$1 seconds=${E2E_FIND_SECONDS:-30}
  local id unshown
  id=$(e2e_x timeout "$seconds" xdotool search --sync --onlyvisible --name "^${title}\$" | head -1) || true
  if [[ -z $id ]]; then
    # One that exists unmapped was made by the program but never shown by the window manager.
    unshown=$(e2e_x xdotool search --name "^${title}\$" 2>/dev/null | head -1) || true
    e2e_fail "no window titled \"$title\" within $seconds s${unshown:+ (window $unshown has the title but is not mapped)}"
  fi
  echo "$id"
}

e2e_window_count() {
  { e2e_x xdotool search --onlyvisible --name "^$1\$" || true; } | wc -l
}

# Screenshot of a window (or "root") as raw 8-bit PPM in $E2E_DIR/NAME.ppm; true when taken.
e2e_grab() {
  local id=$1 name=$2
  e2e_x import -window "$id" -depth 8 "ppm:$E2E_DIR/$name.ppm"
}

# Keeps a screenshot as PNG for people to look at.
e2e_keep() {
  local name=$1
  E2E_SHOT=$((E2E_SHOT + 1))
  local png
  png=$(printf '%s/%02d-%s.png' "$E2E_DIR" "$E2E_SHOT" "$name")
  e2e_x import -window "$2" "$png" || true
  e2e_note "screenshot $png"
}

# Prints one line per pixel of rectangle [x0,x1) x [y0,y1) of a PPM: "x y r g b".
e2e_pixels() {
  local file=$1 x0=$2 y0=$3 x1=$4 y1=$5
  local width height header
  read -r width height < <(head -c 64 "$file" | tr -s ' \n' ' ' | cut -d' ' -f2,3)
  header=$(($(stat -c %s "$file") - width * height * 3))
  tail -c +$((header + 1)) "$file" | od -An -v -tu1 -w3 |
    awk -v W="$width" -v x0="$x0" -v y0="$y0" -v x1="$x1" -v y1="$y1" \
      '{ i = NR - 1; x = i % W; y = int(i / W);
         if (x >= x0 && x < x1 && y >= y0 && y < y1) print x, y, $1, $2, $3 }'
}

# How many pixels of the rectangle have exactly colour r g b.
e2e_count() {
  local file=$1 x0=$2 y0=$3 x1=$4 y1=$5 r=$6 g=$7 b=$8
  e2e_pixels "$file" "$x0" "$y0" "$x1" "$y1" |
    awk -v r="$r" -v g="$g" -v b="$b" '$3 == r && $4 == g && $5 == b { n++ } END { print n + 0 }'
}

# "r g b" of one pixel.
e2e_pixel() {
  e2e_pixels "$1" "$2" "$3" $(($2 + 1)) $(($3 + 1)) | awk '{ print $3, $4, $5 }'
}

# Polls until the shell condition (a function name plus arguments, given the grabbed file as its
# last argument) holds for a fresh screenshot of window `id`, or fails after `seconds`.
e2e_poll() {
  local seconds=$1 what=$2 id=$3
  shift 3
  local deadline=$((SECONDS + seconds))
  local file="$E2E_DIR/poll.ppm"
  while :; do
    if e2e_grab "$id" poll && "$@" "$file"; then
      return 0
    fi
    ((SECONDS < deadline)) || e2e_fail "timed out after ${seconds}s waiting for $what"
    sleep 0.1
  done
}

# The processor time (user and system, in clock ticks) process `pid` has used so far.
e2e_cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

# Process `pid`'s state letter (R, S, T, Z, ...), read past its name, which may hold spaces.
e2e_proc_state() { awk '{ sub(/^.*\) /, ""); print $1 }' "/proc/$1/stat"; }

# Fails unless process `pid` uses under a tenth of a processor over two seconds: it sleeps while
# it waits for input instead of spinning.
e2e_check_idle() {
  local pid=$1 what=$2
  local before after hz
  hz=$(getconf CLK_TCK)
  before=$(e2e_cpu_ticks "$pid") || e2e_fail "process $pid is gone while $what"
  sleep 2
  after=$(e2e_cpu_ticks "$pid") || e2e_fail "process $pid is gone while $what"
  (((after - before) * 10 < 2 * hz)) ||
    e2e_fail "the program used $((after - before)) ticks of $hz a second in 2 s while $what"
  e2e_note "$((after - before)) clock ticks used in 2 s while $what"
}

# Clicks at (x, y) of the window; types text; presses keys.
e2e_click() {
  e2e_x xdotool mousemove --window "$1" "$2" "$3" click 1
}

e2e_type() { e2e_x xdotool type --delay 40 "$1"; }
e2e_keys() { e2e_x xdotool key --delay 40 "$@"; }

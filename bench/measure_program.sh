#!/usr/bin/env bash
# Measures the real program on a private Xvfb and prints the figures: time from its start to the
# first presented frame (needs a build configured with -DTARNWICK_FIRST_FRAME_LOG=ON), peak
# memory over a whole session, processor time while idle for 10 s and during one reveal.
# Not a test: nothing here passes or fails on a figure.
# Usage: bench/measure_program.sh PROGRAM [RUNS] [WORKDIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ ${1:-} != --inside ]]; then
  exec "$here/../tests/e2e/xvfb.sh" "$0" --inside "$@"
fi
shift
program=$(realpath "$1")
runs=${2:-10}
work=${3:-$(dirname "$program")/measure}
source "$here/../tests/e2e/lib.sh"
source "$here/../tests/e2e/window_checks.sh"
e2e_begin measure "$program" "$work"

# Processor time of a process so far (all its threads), in milliseconds: the scheduler's own
# nanosecond count, finer than the 10 ms clock ticks of /proc/PID/stat.
cpu_ms() {
  cat /proc/"$1"/task/*/schedstat | awk '{ ns += $1 } END { printf "%.2f", ns / 1e6 }'
}

echo "== time from start to the first frame ($runs runs)"
times=()
for ((i = 0; i < runs; i++)); do
  log=$E2E_DIR/first-frame-$i.log
  start=$EPOCHREALTIME
  "$program" 2>"$log" &
  pid=$!
  E2E_PIDS+=("$pid")
  deadline=$((SECONDS + 10))
  until grep -q "first frame at" "$log"; do
    ((SECONDS < deadline)) || e2e_fail "no first-frame line (build with -DTARNWICK_FIRST_FRAME_LOG=ON)"
    sleep 0.01
  done
  shown=$(sed -n 's/.*first frame at \([0-9.]*\).*/\1/p' "$log")
  times+=("$(awk -v a="$start" -v b="$shown" 'BEGIN { printf "%.1f", (b - a) * 1000 }')")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
printf '%s\n' "${times[@]}" | sort -n |
  awk '{ v[NR] = $1 } END { printf "first frame: min %.1f ms, median %.1f ms, max %.1f ms\n", v[1], v[int((NR + 1) / 2)], v[NR] }'

echo "== one session: idle 10 s, a reveal, Close"
/usr/bin/time -f "%M" -o "$E2E_DIR/peak-kb.txt" "$program" 2>"$E2E_DIR/session.stderr" &
timer=$!
E2E_PIDS+=("$timer")
wid=$(e2e_find_window Tarnwick)
pid=$(pgrep -P "$timer")
e2e_poll 10 "the first frame" "$wid" graph_is_white
before=$(cpu_ms "$pid")
sleep 10
idle=$(awk -v a="$before" -v b="$(cpu_ms "$pid")" 'BEGIN { printf "%.2f", b - a }')
echo "idle for 10 s: ${idle} ms of processor time"

e2e_click "$wid" 151 182
e2e_type "0.1"
e2e_poll 10 "the typed rate" "$wid" entry_has_text
before=$(cpu_ms "$pid")
began=$EPOCHREALTIME
e2e_click "$wid" 101 250
wait_reveal_end "$wid" 20
# wait_reveal_end returns a second after the last segment appeared.
lasted=$(awk -v a="$began" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a - 1 }')
spent=$(awk -v a="$before" -v b="$(cpu_ms "$pid")" 'BEGIN { printf "%.2f", b - a }')
echo "one reveal (Plot to the last segment, about ${lasted} s): ${spent} ms of processor time"
e2e_keep measured "$wid"

e2e_click "$wid" 211 250
e2e_wait_exit "$timer" 10
echo "peak memory (maximum resident set): $(cat "$E2E_DIR/peak-kb.txt") kB"

# shellcheck shell=bash disable=SC2034
# Shared by the batch command's whole-process scripts (sourced, not run): one process timed by the
# kernel's rusage through /usr/bin/time, the load average beside it, and the median of figures.

[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }
# What /usr/bin/time writes, in the order timed_read reads it.
timed_format='%U %S %e %M %R %c %w'

# Runs the command with its stdout to $timed_out (default /dev/null) and stderr to $timed_err
# (default /dev/null), and sets: timed_cpu (user + system seconds), timed_wall (seconds), timed_kb
# (maximum resident set), timed_faults (minor page faults), timed_switches (involuntary context
# switches), timed_waits (voluntary ones) and timed_load (the 1-minute load average just before).
# A command that fails ends the script with its stderr shown.
timed() {
  local log
  log=$(mktemp)
  timed_load=$(cut -d' ' -f1 /proc/loadavg)
  local status=0
  /usr/bin/time -f "$timed_format" -o "$log" "$@" >"${timed_out:-/dev/null}" \
    2>"${timed_err:-/dev/null}" || status=$?
  timed_read "$status" "$log" "$@"
}

# Reads what /usr/bin/time wrote to LOG into the timed_ figures and removes LOG; with a STATUS other
# than 0, says COMMAND failed, shows its stderr and ends the script.
# Usage: timed_read STATUS LOG COMMAND...
timed_read() {
  local status=$1 log=$2
  shift 2
  if ((status != 0)); then
    echo "failed: $*" >&2
    [[ -z ${timed_err:-} ]] || cat "$timed_err" >&2
    rm -f "$log"
    exit 1
  fi
  local user system
  read -r user system timed_wall timed_kb timed_faults timed_switches timed_waits <"$log"
  rm -f "$log"
  timed_cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
}

# The median of the numbers given.
median() {
  printf '%s\n' "$@" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The smallest and the largest of the numbers given, as "MIN-MAX".
span() {
  printf '%s\n' "$@" | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo "-" hi }'
}

# As timed, and also sets timed_delay: the seconds its threads spent ready to run but waiting for
# a processor (the kernel's schedstat, read from every thread every 20 ms while it runs by the shell
# itself, so that the reading takes next to no processor; a thread's last moments may be missed).
# What is left of wall time x threads after the processor time and this delay is time the threads
# had nothing to run.
timed_waiting() {
  local log
  log=$(mktemp)
  timed_load=$(cut -d' ' -f1 /proc/loadavg)
  /usr/bin/time -f "$timed_format" -o "$log" "$@" >"${timed_out:-/dev/null}" \
    2>"${timed_err:-/dev/null}" &
  local timer=$! pid=
  until [[ -n $pid ]] || ! kill -0 "$timer" 2>/dev/null; do pid=$(pgrep -P "$timer" || true); done
  local -A delay=()
  local file tid run waited rest
  while [[ -n $pid && -d /proc/$pid ]]; do
    for file in /proc/"$pid"/task/*/schedstat; do
      tid=${file%/schedstat}
      tid=${tid##*/}
      read -r run waited rest 2>/dev/null <"$file" && delay[$tid]=$waited
    done
    sleep 0.02
  done
  local status=0
  wait "$timer" || status=$?
  timed_read "$status" "$log" "$@"
  local total=0
  for waited in "${delay[@]}"; do total=$((total + waited)); done
  timed_delay=$(awk -v ns="$total" 'BEGIN { printf "%.3f", ns / 1e9 }')
}

# shellcheck shell=bash disable=SC2034
# Shared by the batch command's whole-process scripts (sourced, not run): one process timed by the
# kernel's rusage through /usr/bin/time, the load average beside it, and the median of figures.

[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }

# Runs the command with its stdout to $timed_out (default /dev/null) and stderr to $timed_err
# (default /dev/null), and sets: timed_cpu (user + system seconds), timed_wall (seconds), timed_kb
# (maximum resident set), timed_faults (minor page faults), timed_switches (involuntary context
# switches), timed_waits (voluntary ones) and timed_load (the 1-minute load average just before).
# A command that fails ends the script with its stderr shown.
timed() {
  local log
  log=$(mktemp)
  timed_load=$(cut -d' ' -f1 /proc/loadavg)
  if ! /usr/bin/time -f '%U %S %e %M %R %c %w' -o "$log" "$@" >"${timed_out:-/dev/null}" \
    2>"${timed_err:-/dev/null}"; then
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

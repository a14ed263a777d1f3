#!/usr/bin/env bash
# Peak memory (maximum resident set, from the kernel's rusage via /usr/bin/time) of tarnwick-sim's
# many-run commands at several thread counts: it should not grow with --threads. Prints one line
# per run with the peak, the wall time and a checksum of the table (equal across thread counts);
# for the atlas, of the file it writes.
# Not a test: nothing here passes or fails on a figure.
# Usage: bench/batch_memory.sh [TARNWICK_SIM] [SEEDS]   (default: the release build, 0-65535)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sim=${1:-$here/../build/release/tools/batch/tarnwick-sim}
seeds=${2:-0-65535}
# shellcheck source-path=SCRIPTDIR source=batch_lib.sh
source "$here/batch_lib.sh"

measure() {
  timed_out=$(mktemp)
  timed "$sim" "$@"
  local sum shown="$*"
  sum=$(md5sum <"$timed_out" | cut -c1-8)
  rm -f "$timed_out"
  timed_out=
  [[ -z ${table:-} ]] || { sum=$(md5sum <"$table" | cut -c1-8); rm -f "$table"; shown=${shown/ --out $table/}; }
  printf '%-58s %8.1f MB %8.1f s  table %s  (load %s)\n' "$shown" "$(awk -v kb="$timed_kb" 'BEGIN { print kb / 1024 }')" \
    "$timed_wall" "$sum" "$timed_load"
}

for threads in default 1024; do
  flag=()
  [[ $threads == default ]] || flag=(--threads "$threads")
  measure balance --seeds "$seeds" "${flag[@]}"
  measure balance --seeds "$seeds" --from-generation 0 "${flag[@]}"
  measure sweep --rate 0.1 --seeds "$seeds" "${flag[@]}"
  # A slice of 42 cells, two crossovers of 21 percentages each.
  for from in 50 0; do
    table=$(mktemp)
    measure atlas --cull 20 --crossover 99-100 --mutation 0-20 --seeds "$seeds" --from-generation "$from" \
      "${flag[@]}" --out "$table"
    table=
  done
done

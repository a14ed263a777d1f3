#!/usr/bin/env bash
# Counts the instructions of one fast run on each build this processor and valgrind can execute
# (valgrind has no AVX-512), crossover 100 and 37, seed 1: callgrind counts only inside
# RunSimulationFast, so the figure is the same on a busy machine as on an idle one.
# Usage: bench/count_instructions.sh BUILD_DIR   (a build with TARNWICK_BENCH, e.g. build/release)
set -euo pipefail
program="${1:?usage: $0 BUILD_DIR}/bench/tarnwick_run_once"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%-8s %-10s %s\n' build crossover instructions
for build in sse2 avx2; do
  for crossover in 100 37; do
    status=0
    "$program" "$build" "$crossover" >/dev/null 2>&1 || status=$?
    if [ "$status" -eq 3 ]; then
      printf '%-8s %-10s %s\n' "$build" "$crossover" "not on this processor"
      continue
    elif [ "$status" -ne 0 ]; then
      echo "$program failed with status $status" >&2
      exit 1
    fi
    valgrind --tool=callgrind --callgrind-out-file="$out/cg" --toggle-collect='RunSimulationFast*' \
      "$program" "$build" "$crossover" >/dev/null 2>"$out/log"
    count=$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$out/log")
    printf '%-8s %-10s %s\n' "$build" "$crossover" "$count"
  done
done

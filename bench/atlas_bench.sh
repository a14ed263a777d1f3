#!/usr/bin/env bash
# The atlas's hand-out measured: the same cells by one process of T threads and by mpirun with R
# ranks of T/R threads each on this machine, taken in turn, PAIRS times; prints each run's runs/s
# (from the command's own summary) and the ratio of the medians.
# Usage: bench/atlas_bench.sh TARNWICK_SIM [PAIRS] [RANKS] [THREADS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=batch_lib.sh
source "$here/batch_lib.sh"
sim=$1
pairs=${2:-3}
ranks=${3:-3}
threads=${4:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cells=(atlas --cull 20 --crossover 98-100 --mutation 0-100 --seeds 0-4095)
launch=(--oversubscribe --bind-to none)
[[ $(id -u) -eq 0 ]] && launch+=(--allow-run-as-root)
export OMPI_MCA_btl=self,vader OMPI_MCA_btl_vader_single_copy_mechanism=none
# hwloc's look for graphics cards through the X displays :0 to :9 would make mpirun wait on a
# stopped X server, or end with status 1 when one ends meanwhile.
export HWLOC_COMPONENTS=-gl

rate() { sed -n 's/.* \([0-9]*\) runs\/s$/\1/p' "$1" | head -n 1; }
one=()
many=()
for ((i = 0; i < pairs; ++i)); do
  "$sim" "${cells[@]}" --threads "$threads" --out "$work/one.csv" >"$work/one.out"
  mpirun "${launch[@]}" -n "$ranks" "$sim" "${cells[@]}" --threads $((threads / ranks)) \
    --out "$work/many.csv" >"$work/many.out"
  cmp -s "$work/one.csv" "$work/many.csv" || { echo "the files differ" >&2; exit 1; }
  one+=("$(rate "$work/one.out")")
  many+=("$(rate "$work/many.out")")
  echo "pair $((i + 1)): 1 x $threads threads ${one[-1]} runs/s, $ranks x $((threads / ranks)) threads ${many[-1]} runs/s"
done
m1=$(median "${one[@]}")
m2=$(median "${many[@]}")
echo "median runs/s: one process $m1, $ranks ranks $m2, ratio $(awk -v a="$m2" -v b="$m1" 'BEGIN {printf "%.3f", a / b}')"
tail -n 1 "$work/one.out"

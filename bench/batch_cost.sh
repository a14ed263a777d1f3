#!/usr/bin/env bash
# What a run costs the batch command, whole processes timed by the kernel (rusage):
#  1. balance and an atlas slice, the same work at 1 thread, at N threads, and as N processes of
#     1 thread each over a share of the seeds (what the machine alone does to a run when every
#     core is busy), in turn, REPEAT times: processor time per run, wall time x threads per run,
#     and their ratios to the 1-thread figures. The tables must be the same at 1 and N threads.
#  2. the atlas's cost table: a sample of cells (several crossovers, among them 100 and 0, several
#     culls, every mutation percentage) at 1 and at N threads, and from it the core-hours of the
#     whole atlas, of a coarse grid and of one cell, as a Markdown table.
# Processor time is the figure to read on a shared machine; wall time x threads also counts time
# the threads wait, and other work's load moves it most. Each line gives the 1-minute load average
# read just before. Not a test: nothing here passes or fails on a figure.
# Usage: bench/batch_cost.sh [--quick] [--threads N] [--repeat R] [TARNWICK_SIM]
#   N defaults to the processors this process may run on (taskset narrows them), R to 3 (1 quick).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=batch_lib.sh
source "$here/batch_lib.sh"

quick=0
threads=$(nproc)
repeat=
sim=$here/../build/release/tools/batch/tarnwick-sim
while (($#)); do
  case $1 in
    --quick) quick=1 ;;
    --threads) threads=$2; shift ;;
    --repeat) repeat=$2; shift ;;
    -h | --help) sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) sim=$1 ;;
  esac
  shift
done
[[ -x $sim ]] || { echo "no tarnwick-sim at $sim (build the release tree first)" >&2; exit 2; }
if ((quick)); then
  repeat=${repeat:-1}
  balance_seeds=511
  slice_seeds=255
  sample_seeds=31
  sample_crossovers=(0 1 37 99 100)
  sample_culls=(0 20 99)
else
  repeat=${repeat:-3}
  balance_seeds=1023
  slice_seeds=511
  sample_seeds=63
  sample_crossovers=(0 1 10 37 50 90 99 100)
  sample_culls=(0 20 50 99)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
timed_err=$work/stderr

us() { awk -v s="$1" -v n="$2" 'BEGIN { printf "%.1f", s / n * 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

echo "tarnwick-sim: $sim"
echo "cores: $(nproc) of $(nproc --all) to run on, N = $threads threads; load average now $(cut -d' ' -f1-3 /proc/loadavg)"

# --- 1. the same work at 1 thread, N threads and N processes ------------------------------------

# Runs a job (a command with SEEDS where its seed range goes, and OUT where its table file goes or
# nothing) as N processes of 1 thread over consecutive shares of seeds 0..last at once; sets
# group_cpu (their processor time summed), group_wall, group_load.
group() {
  local last=$1
  shift
  local pids=() k
  group_load=$(cut -d' ' -f1 /proc/loadavg)
  local began=$EPOCHREALTIME
  for ((k = 0; k < threads; ++k)); do
    local from=$(((last + 1) * k / threads)) to=$(((last + 1) * (k + 1) / threads - 1))
    ((from <= to)) || continue
    local args=("${@//SEEDS/$from-$to}")
    args=("${args[@]//OUT/$work/share-$k.csv}")
    /usr/bin/time -f '%U %S' -o "$work/share-$k.time" "$sim" "${args[@]}" --threads 1 >/dev/null 2>&1 &
    pids+=($!)
  done
  for k in "${pids[@]}"; do wait "$k" || { echo "a share failed: $*" >&2; exit 1; }; done
  group_wall=$(awk -v a="$began" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
  group_cpu=$(cat "$work"/share-*.time | awk '{ s += $1 + $2 } END { printf "%.2f", s }')
  rm -f "$work"/share-*
}

efficiency() {
  local name=$1 last=$2 runs=$3
  shift 3
  local args=("${@//SEEDS/0-$last}")
  echo
  echo "== $name ($runs runs): 1 thread, $threads threads, $threads processes of 1 thread, in turn"
  local cpu_ratios=() wall_ratios=() gcpu_ratios=() gwall_ratios=() i
  for ((i = 1; i <= repeat; ++i)); do
    timed_out=$work/one.out timed "$sim" "${args[@]//OUT/$work/one.csv}" --threads 1
    local c1=$timed_cpu w1=$timed_wall l1=$timed_load f1=$timed_faults
    timed_out=$work/many.out timed_waiting "$sim" "${args[@]//OUT/$work/many.csv}" --threads "$threads"
    local cn=$timed_cpu wn=$timed_wall ln=$timed_load fn=$timed_faults sn=$timed_switches vn=$timed_waits
    local dn=$timed_delay
    if [[ -e $work/one.csv ]]; then
      cmp -s "$work/one.csv" "$work/many.csv" || { echo "the tables differ" >&2; exit 1; }
      rm -f "$work/one.csv" "$work/many.csv"
    else
      cmp -s "$work/one.out" "$work/many.out" || { echo "the tables differ" >&2; exit 1; }
    fi
    group "$last" "$@"
    local wxn wgn
    wxn=$(awk -v w="$wn" -v t="$threads" 'BEGIN { print w * t }')
    wgn=$(awk -v w="$group_wall" -v t="$threads" 'BEGIN { print w * t }')
    cpu_ratios+=("$(ratio "$cn" "$c1")")
    wall_ratios+=("$(ratio "$wxn" "$w1")")
    gcpu_ratios+=("$(ratio "$group_cpu" "$c1")")
    gwall_ratios+=("$(ratio "$wgn" "$w1")")
    printf '  %d: 1 thread %s us cpu, %s us wall (load %s)\n' "$i" "$(us "$c1" "$runs")" "$(us "$w1" "$runs")" "$l1"
    printf '     %d threads %s us cpu (%s), %s us wall x %d (%s) (load %s)\n' \
      "$threads" "$(us "$cn" "$runs")" "${cpu_ratios[-1]}" "$(us "$wxn" "$runs")" "$threads" "${wall_ratios[-1]}" "$ln"
    printf '       wall x %d: %s\n' "$threads" "$(awk -v w="$wxn" -v c="$cn" -v d="$dn" -v f1="$f1" -v fn="$fn" \
      -v vn="$vn" -v sn="$sn" 'BEGIN { printf "%.1f%% running, %.1f%% ready but without a processor, %.1f%% with nothing to run; page faults %d (1 thread %d), context switches %d waiting + %d taken off", 100 * c / w, 100 * d / w, 100 * (w - c - d) / w, fn, f1, vn, sn }')"
    printf '     %d processes %s us cpu (%s), %s us wall x %d (%s) (load %s)\n' "$threads" \
      "$(us "$group_cpu" "$runs")" "${gcpu_ratios[-1]}" "$(us "$wgn" "$runs")" "$threads" "${gwall_ratios[-1]}" \
      "$group_load"
  done
  printf '  median of %d, against 1 thread: %d threads %s cpu, %s wall x threads; %d processes %s cpu, %s wall x processes\n' \
    "$repeat" "$threads" "$(median "${cpu_ratios[@]}")" "$(median "${wall_ratios[@]}")" "$threads" \
    "$(median "${gcpu_ratios[@]}")" "$(median "${gwall_ratios[@]}")"
}

efficiency "balance --seeds 0-$balance_seeds" "$balance_seeds" $((101 * (balance_seeds + 1))) \
  balance --seeds SEEDS
efficiency "atlas --cull 20 --crossover 99-100 --mutation 0-100 --seeds 0-$slice_seeds" "$slice_seeds" \
  $((202 * (slice_seeds + 1))) atlas --cull 20 --crossover 99-100 --mutation 0-100 --seeds SEEDS --out OUT

# --- 2. the atlas's cost table ------------------------------------------------------------------

echo
echo "== the atlas's cost: crossovers ${sample_crossovers[*]} x culls ${sample_culls[*]}, every mutation"
echo "   percentage, seeds 0-$sample_seeds: $((${#sample_crossovers[@]} * ${#sample_culls[@]} * 101)) cells at 1 and at $threads threads, $repeat times"
cell_runs=$((101 * (sample_seeds + 1)))
# costs[crossover threads] = the cpu seconds of each repeat, summed over the culls.
declare -A costs loads
for ((i = 1; i <= repeat; ++i)); do
  for t in 1 "$threads"; do
    first_load=
    for x in "${sample_crossovers[@]}"; do
      total=0
      for c in "${sample_culls[@]}"; do
        timed "$sim" atlas --cull "$c" --crossover "$x" --mutation 0-100 --seeds "0-$sample_seeds" \
          --threads "$t" --out "$work/sample.csv"
        first_load=${first_load:-$timed_load}
        total=$(awk -v a="$total" -v b="$timed_cpu" 'BEGIN { print a + b }')
      done
      costs[$x $t]+="$total "
    done
    loads[$t]+="$first_load "
  done
done
runs_per_crossover=$((cell_runs * ${#sample_culls[@]}))
# The median over the repeats of a crossover's processor time per run, in microseconds.
cost() {
  # shellcheck disable=SC2086
  awk -v s="$(median ${costs[$1 $2]})" -v n="$runs_per_crossover" 'BEGIN { printf "%.2f", s / n * 1e6 }'
}
printf '  %-9s %14s %14s\n' crossover "1 thread" "$threads threads"
for x in "${sample_crossovers[@]}"; do
  printf '  %-9s %11s us %11s us\n' "$x" "$(cost "$x" 1)" "$(cost "$x" "$threads")"
done
# shellcheck disable=SC2086
echo "  (processor time per run, medians of $repeat; load average at the start of each pass: 1 thread $(span ${loads[1]}), $threads threads $(span ${loads[$threads]}))"

# Per run: crossover 100, crossover 0, and the mean of the sampled decision crossovers (1 to 99).
classes() {
  local t=$1 sum=0 n=0 x
  for x in "${sample_crossovers[@]}"; do
    ((x > 0 && x < 100)) || continue
    sum=$(awk -v a="$sum" -v b="$(cost "$x" "$t")" 'BEGIN { print a + b }')
    ((++n))
  done
  echo "$(cost 100 "$t") $(cost 0 "$t") $(awk -v s="$sum" -v n="$n" 'BEGIN { printf "%.2f", s / n }')"
}
read -r crossed1 none1 decision1 < <(classes 1)
read -r crossedn nonen decisionn < <(classes "$threads")
# Core-hours (processor time) of N100 runs at crossover 100, N0 at crossover 0 and ND at the others,
# each at its measured cost a run (C100, C0, CD microseconds); a small figure also in core-seconds.
hours() {
  awk -v c100="$1" -v c0="$2" -v cd="$3" -v n100="$4" -v n0="$5" -v nd="$6" \
    'BEGIN { s = (c100 * n100 + c0 * n0 + cd * nd) / 1e6; h = s / 3600
             if (h >= 10) printf "%.0f", h; else if (h >= 0.1) printf "%.2f", h; else printf "%.4f (%.1f core-seconds)", h, s }'
}
# Runs as the README writes them: 65536, 7.93e7, 6.69e10.
runs() { awk -v n="$1" 'BEGIN { if (n < 1e6) print n; else { e = int(log(n) / log(10)); printf "%.2fe%d", n / 10 ^ e, e } }'; }
row() {
  local n=$(($2 + $3 + $4))
  printf '| %s | %s | %s | %s |\n' "$1" "$(runs "$n")" "$(hours "$crossed1" "$none1" "$decision1" "${@:2}")" \
    "$(hours "$crossedn" "$nonen" "$decisionn" "${@:2}")"
}
seeds=65536
whole=$((100 * 101 * seeds)) # the runs of one crossover value: 100 culls x 101 percentages
coarse=$((10 * 11 * seeds))  # the same on the coarse grid: 10 culls x 11 percentages
echo
echo "| cells of 65536 seeds | runs | core-hours, 1 thread | core-hours, $threads threads |"
echo "|---|---|---|---|"
row "the whole atlas: 100 culls x 101 crossovers x 101 mutation percentages" "$whole" "$whole" $((99 * whole))
row "a coarse grid, every tenth value: culls 0-90, crossovers 0-100, mutations 0-100 (1210 cells)" \
  "$coarse" "$coarse" $((9 * coarse))
row "one cell, crossover 100" "$seeds" 0 0
row "one cell, a crossover from 1 to 99" 0 0 "$seeds"
row "one cell, crossover 0" 0 "$seeds" 0
printf '\nper run: crossover 100 %s / %s us, 1 to 99 (mean of the sampled) %s / %s us, 0 %s / %s us (1 / %d threads)\n' \
  "$crossed1" "$crossedn" "$decision1" "$decisionn" "$none1" "$nonen" "$threads"
awk -v h="$(hours "$crossedn" "$nonen" "$decisionn" "$whole" "$whole" $((99 * whole)))" -v t="$threads" \
  'BEGIN { printf "the whole atlas at the %d-thread cost: %.1f hours on 1000 cores, %.1f days on %d\n", t, h / 1000, h / t / 24, t }'

#!/usr/bin/env bash
# The atlas as a cluster user meets it, under the real mpirun and, where one can be started here, a
# real one-node Slurm (tests/slurm/start.sh):
#   launch  tasks that MPI sees alone (srun --mpi=none, or a launcher's count without MPI) are
#           refused with status 2 naming --mpi=pmix, and write nothing;
#   silent  a rank that falls silent (stopped) ends the job within a bounded time, rank 0 naming
#           it; a stopped rank 0 ends the others too; the table resumes to the single process's bytes;
#   cores   ranks on one node that share its cores divide them (the layout printed says so), a rank
#           bound to fewer cores than its threads says so once, the cost counts cores, not threads;
#   progress  a progress line every --progress-every seconds without a terminal, and --status;
#   parts   --part K/N tables merged equal the single process's bytes, a missing, doubled, foreign,
#           unfinished part is refused and nothing written; --resume --picture on the merged table;
#   slurm   the README's batch script on a one-node Slurm gives the single process's bytes; a rank
#           SIGKILLed under it ends the job within a minute; a second job on its table is refused.
# Usage: atlas_cluster_test.sh MODE TARNWICK_SIM MPIRUN SOURCE_DIR
# Exits 77 (a skip) where the mode cannot run here, saying why.
set -euo pipefail
mode=$1
sim=$2
mpirun=$3
source_dir=$4
work=$(mktemp -d)
slurm_dir=""
cleanup() {
  kill -KILL $(jobs -p) 2>/dev/null || true
  if [[ -n $slurm_dir ]]; then
    "$source_dir/tests/slurm/stop.sh" "$slurm_dir"
    rm -rf "$slurm_dir"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*" >&2; exit 77; }

source "$(dirname "$0")/mpi_test_env.sh"
# Whether process PID's environment holds NAME=VALUE exactly, read by grep itself, entry by entry.
# Usage: has_env PID NAME=VALUE
has_env() { grep -qxzF -- "$2" "/proc/$1/environ" 2>/dev/null; }

# A rank of an mpirun job (started under timeout) by its number, from its environment.
rank_pid() {
  local parent=$1 rank=$2 pid
  for pid in $(pgrep -P "$(pgrep -P "$parent" | tr '\n' ',' | sed 's/,$//')"); do
    if has_env "$pid" "OMPI_COMM_WORLD_RANK=$rank"; then
      echo "$pid"
      return
    fi
  done
}
now() { date +%s.%N; }
# Runs a batch job to its end (up to two minutes); false, with Slurm's account of it, otherwise.
batch_job() {
  local job state
  job=$(sbatch --parsable "$@") || return 1
  for _ in $(seq 1 1200); do
    state=$(scontrol show job "$job" 2>/dev/null | sed -n 's/.*JobState=\([A-Z_]*\).*/\1/p')
    [[ $state == COMPLETED ]] && return 0
    [[ $state == PENDING || $state == RUNNING || $state == COMPLETING || $state == CONFIGURING ]] || break
    sleep 0.1
  done
  scontrol show job "$job" >&2
  scancel "$job" 2>/dev/null
  return 1
}
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }

small=(atlas --cull 19-20 --crossover 99-100 --mutation 26-33 --seeds 100-159)
"$sim" "${small[@]}" --threads 2 --out "$work/one.csv" >/dev/null

case $mode in
launch)
  # A launcher's count of 3 tasks without MPI behind it: srun --mpi=none leaves exactly this.
  for variable in SLURM_STEP_NUM_TASKS; do
    status=0
    env "$variable=3" SLURM_PROCID=0 "$sim" "${small[@]}" --out "$work/alone.csv" >"$work/out" 2>"$work/err" ||
      status=$?
    [[ $status -eq 2 ]] || fail "$variable=3: status $status"
    grep -q -- "--mpi=pmix" "$work/err" || fail "$variable=3: the fix is not named: $(cat "$work/err")"
    grep -q "one of 3 tasks ($variable=3)" "$work/err" || fail "$variable=3: $(cat "$work/err")"
    [[ ! -e $work/alone.csv && ! -s $work/out ]] || fail "$variable=3: something was written"
  done
  # Only the first task says why.
  SLURM_STEP_NUM_TASKS=3 SLURM_PROCID=1 "$sim" "${small[@]}" --out "$work/alone.csv" 2>"$work/err" && fail "task 1 ran"
  [[ ! -s $work/err ]] || fail "task 1 spoke: $(cat "$work/err")"
  # A batch script's own shell holds SLURM_NTASKS but no step: it runs as one process.
  SLURM_NTASKS=3 SLURM_JOB_ID=1 "$sim" "${small[@]}" --out "$work/batch.csv" >/dev/null
  cmp "$work/one.csv" "$work/batch.csv" || fail "the batch shell's run differs"
  SLURM_STEP_NUM_TASKS=1 "$sim" "${small[@]}" --out "$work/batch.csv" >/dev/null || fail "one task refused"
  echo "atlas launch tests passed"
  ;;

silent)
  long=(atlas --cull 0-13 --crossover 100 --mutation 0-29 --seeds 0-399)
  "$sim" "${long[@]}" --threads 4 --out "$work/whole.csv" >/dev/null
  for stopped in 1 0; do
    file="$work/silent-$stopped.csv"
    timeout 120 "$mpirun" "${launch[@]}" -n 3 "$sim" "${long[@]}" --threads 1 --out "$file" >"$work/out" \
      2>"$work/err" &
    pid=$!
    await_rows "$file" 20
    victim=""
    for _ in $(seq 1 100); do
      victim=$(rank_pid "$pid" "$stopped")
      [[ -n $victim ]] && break
      sleep 0.05
    done
    [[ -n $victim ]] || fail "rank $stopped not found"
    mapfile -t ranks < <(pgrep -P "$(pgrep -P "$pid")")
    # Stopped, a rank says nothing and never ends by itself, as a hung or lost node.
    kill -STOP "$victim"
    start=$(now)
    # The job has ended when its ranks have. OpenMPI's mpirun has been seen to stay on after an
    # abort with its ranks ended and never reaped; it is given ten seconds more, then ended.
    while running "${ranks[@]}" && (($(elapsed "$start" | cut -d. -f1) < 120)); do sleep 0.05; done
    took=$(elapsed "$start")
    for _ in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    pkill -KILL -P "$pid" 2>/dev/null || true
    status=0
    wait "$pid" || status=$?
    kill -KILL "$victim" 2>/dev/null || true
    [[ $status -ne 0 && $status -ne 124 ]] || fail "rank $stopped stopped: the job ended with $status after $took s"
    # The measured cells take well under a second here: the ten-second floor decides.
    awk -v t="$took" 'BEGIN { exit !(t < 60) }' || fail "rank $stopped stopped: the job took $took s to end"
    if [[ $stopped == 1 ]]; then
      grep -q "rank 1 has said nothing since [0-9:]* UTC" "$work/err" || fail "rank 0 did not say: $(cat "$work/err")"
    else
      grep -q "rank [12]: rank 0 has not answered since [0-9:]* UTC" "$work/err" ||
        fail "no rank said rank 0 is gone: $(cat "$work/err")"
    fi
    echo "rank $stopped stopped: the job ended after $took s"
    kept=$(wc -l <"$file")
    ((kept >= 20 && kept < $(wc -l <"$work/whole.csv"))) || fail "rank $stopped stopped: $kept lines"
    mpi 2 "$sim" "${long[@]}" --threads 2 --out "$file" --resume >/dev/null
    cmp "$work/whole.csv" "$file" || fail "rank $stopped stopped: the resumed table differs"
  done
  echo "atlas silent rank tests passed"
  ;;

cores)
  cores=$(nproc)
  ((cores >= 3)) || skip "3 ranks need 3 cores to share, this machine gives $cores"
  # Unbound ranks (OpenMPI leaves 3 or more unbound) share every core: each takes its part.
  mpi 3 --bind-to none "$sim" "${small[@]}" --out "$work/mpi.csv" >"$work/out" 2>"$work/err"
  cmp "$work/one.csv" "$work/mpi.csv" || fail "3 unbound ranks: the table differs"
  a=$((cores / 3)) b=$((cores * 2 / 3 - cores / 3)) c=$((cores - cores * 2 / 3))
  # The cores this test may use, as the kernel lists them (not 0 to N-1 under taskset).
  allowed=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
  grep -qF ": ranks 0-2 share $cores cores ($allowed): $a + $b + $c threads" "$work/err" ||
    fail "the layout does not divide $cores cores: $(cat "$work/err")"
  grep -q "on $cores threads over 3 ranks ($cores cores)" "$work/out" || fail "3 ranks: $(cat "$work/out")"
  # Asked for more threads than cores, the cost counts the cores they share.
  mpi 3 --bind-to none "$sim" "${small[@]}" --threads "$cores" --out "$work/mpi.csv" >"$work/out" 2>"$work/err"
  grep -q "on $((3 * cores)) threads over 3 ranks ($cores cores)" "$work/out" || fail "threads counted: $(cat "$work/out")"
  # Each rank bound to one core (OpenMPI's way with 2 ranks): 3 threads each are said to be too many, once.
  mpi 2 --bind-to core "$sim" "${small[@]}" --threads 3 --out "$work/mpi.csv" >"$work/out" 2>"$work/err"
  cmp "$work/one.csv" "$work/mpi.csv" || fail "2 bound ranks: the table differs"
  for rank in 0 1; do
    [[ $(grep -c "rank $rank runs 3 threads on 1 core" "$work/err") -eq 1 ]] ||
      fail "rank $rank: not said once: $(cat "$work/err")"
    grep -q ": rank $rank on 1 core ([0-9]*): 3 threads$" "$work/err" || fail "layout: $(cat "$work/err")"
  done
  grep -q "on 6 threads over 2 ranks (2 cores)" "$work/out" || fail "2 bound ranks: $(cat "$work/out")"
  # Left to the default, a bound rank runs one thread a core and says nothing of it.
  mpi 2 --bind-to core "$sim" "${small[@]}" --out "$work/mpi.csv" >"$work/out" 2>"$work/err"
  grep -q "threads on" "$work/err" && fail "the default was said to be too many: $(cat "$work/err")"
  grep -q "on 2 threads over 2 ranks (2 cores)" "$work/out" || fail "2 bound ranks, default: $(cat "$work/out")"
  echo "atlas core sharing tests passed"
  ;;

progress)
  slow=(atlas --cull 10-13 --crossover 100 --mutation 0-29 --seeds 0-399)
  mpi 2 "$sim" "${slow[@]}" --threads 1 --progress-every 1 --out "$work/p.csv" >/dev/null 2>"$work/err"
  grep -Eq "^tarnwick-sim atlas: cells [0-9]+/120 \([0-9]+%\), [0-9]+/48000 runs, [0-9]+ runs/s, [0-9]+:[0-9]{2}:[0-9]{2} left$" \
    "$work/err" || fail "no progress line: $(cat "$work/err")"
  grep -q $'\r' "$work/err" && fail "a terminal's bar went to a file"
  # --status from the file alone: a table cut part way, one finished.
  head -n 40 "$work/p.csv" >"$work/cut.csv"
  printf '13,100,9,0.1' >>"$work/cut.csv"
  "$sim" atlas --status "$work/cut.csv" >"$work/status" || fail "--status failed"
  grep -q "38 of 120 cells (31.7%), 15200 of 48000 runs" "$work/status" || fail "$(cat "$work/status")"
  grep -q "a torn last line of 12 bytes" "$work/status" || fail "torn: $(cat "$work/status")"
  grep -q "to go on: tarnwick-sim atlas --cull 10-13 .* --out $work/cut.csv --resume" "$work/status" ||
    fail "no command to go on: $(cat "$work/status")"
  "$sim" atlas --status "$work/p.csv" | grep -qx "complete" || fail "the whole table is not complete"
  echo "not a table" >"$work/other.csv"
  status=0
  "$sim" atlas --status "$work/other.csv" >/dev/null 2>&1 || status=$?
  [[ $status -eq 2 ]] || fail "--status of another file: $status"
  # A job that runs: its writer is named.
  "$sim" "${slow[@]}" --threads 1 --out "$work/running.csv" >/dev/null 2>&1 &
  pid=$!
  await_rows "$work/running.csv"
  kill -STOP "$pid"
  "$sim" atlas --status "$work/running.csv" >"$work/status"
  kill -CONT "$pid"
  grep -q "being written: process $pid holds its lock" "$work/status" || fail "writer: $(cat "$work/status")"
  wait "$pid"
  echo "atlas progress tests passed"
  ;;

parts)
  for n in 1 3 5; do
    rm -f "$work"/part-*.csv "$work/merged.csv"
    parts=()
    for k in $(seq 1 "$n"); do
      # Parts as a job array runs them: each alone, some under mpirun.
      if ((k % 2 == 0)); then
        mpi 2 "$sim" "${small[@]}" --threads 1 --part "$k/$n" --out "$work/part-$k.csv" >/dev/null
      else
        "$sim" "${small[@]}" --threads 2 --part "$k/$n" --out "$work/part-$k.csv" >/dev/null
      fi
      parts+=("$work/part-$k.csv")
    done
    if ((n == 1)); then
      cmp "$work/one.csv" "$work/part-1.csv" || fail "--part 1/1 is not the whole table"
      continue
    fi
    # Any order of the files on the command line.
    "$sim" atlas --merge --out "$work/merged.csv" $(printf '%s\n' "${parts[@]}" | sort -r) >/dev/null
    cmp "$work/one.csv" "$work/merged.csv" || fail "$n parts merged differ"
  done
  # The merged table is a table like any other: --resume keeps it whole, --picture draws it.
  "$sim" "${small[@]}" --out "$work/one.csv" --picture "$work/one.png" >/dev/null
  "$sim" "${small[@]}" --out "$work/merged.csv" --resume --picture "$work/merged.png" >/dev/null
  cmp "$work/one.csv" "$work/merged.csv" || fail "the resumed merged table changed"
  cmp "$work/one.png" "$work/merged.png" || fail "the merged table's picture differs"
  # A part resumed after a cut ends as the uncut one.
  cp "$work/part-4.csv" "$work/part-4.whole"
  truncate -s -30 "$work/part-4.csv"
  "$sim" "${small[@]}" --part 4/5 --out "$work/part-4.csv" --resume >/dev/null
  cmp "$work/part-4.whole" "$work/part-4.csv" || fail "the resumed part differs"

  "$sim" atlas --cull 19-20 --crossover 99-100 --mutation 26-33 --seeds 100-158 --part 3/5 \
    --out "$work/foreign.csv" >/dev/null
  "$sim" "${small[@]}" --part 3/4 --out "$work/other-n.csv" >/dev/null
  head -n 4 "$work/part-3.csv" >"$work/short.csv"
  p=("$work"/part-{1,2,3,4,5}.csv)
  refuse() {
    local what=$1 expect=$2
    shift 2
    rm -f "$work/refused.csv"
    status=0
    "$sim" atlas --merge --out "$work/refused.csv" "$@" >"$work/out" 2>"$work/err" || status=$?
    [[ $status -eq 2 ]] || fail "$what: status $status"
    grep -q -- "$expect" "$work/err" || fail "$what: $(cat "$work/err")"
    [[ ! -e $work/refused.csv && ! -s $work/out ]] || fail "$what: something was written"
  }
  refuse "a missing part" "part 3 of 5 is missing" "${p[0]}" "${p[1]}" "${p[3]}" "${p[4]}"
  refuse "two missing parts" "parts 1, 5 of 5 are missing" "${p[1]}" "${p[2]}" "${p[3]}"
  refuse "a doubled part" "part 2/5 is given twice" "${p[@]}" "${p[1]}"
  refuse "a foreign part" "is not a part of the same job" "${p[0]}" "${p[1]}" "$work/foreign.csv" "${p[3]}" "${p[4]}"
  refuse "a part of another split" "is not a part of the same job" "${p[@]}" "$work/other-n.csv"
  refuse "an unfinished part" "holds 2 of its 7 rows" "${p[0]}" "${p[1]}" "$work/short.csv" "${p[3]}" "${p[4]}"
  refuse "a whole table" "is a whole table, not a part" "$work/one.csv"
  refuse "no table" "is not a table of tarnwick-sim atlas" "${p[@]}" "$work/out"
  # The output that is one of the parts.
  cp "${p[0]}" "$work/keep.csv"
  status=0
  "$sim" atlas --merge --out "${p[0]}" "${p[@]}" >/dev/null 2>&1 || status=$?
  [[ $status -eq 2 ]] || fail "--out onto a part: $status"
  cmp "$work/keep.csv" "${p[0]}" || fail "--out onto a part changed it"
  echo "atlas part tests passed"
  ;;

slurm)
  command -v srun >/dev/null || skip "no Slurm here (Debian: slurm-wlm slurmctld slurmd slurm-client munge)"
  # slurmd's sockets need a short path (tests/slurm/start.sh), and munged, as its own user, must
  # pass through every parent: beside the test's folder where both hold, else a private folder of
  # /tmp (a clone may sit deep, or under a home no other user may enter).
  base=$(dirname "$(dirname "$work")")
  # "/slurm.XXXXXX" adds 13 characters, a step's socket 40 more.
  if ((${#base} + 13 + 40 > 107)) || ! runuser -u munge -- test -x "$base" 2>/dev/null; then
    base=/tmp
  fi
  slurm_dir=$(mktemp -d "$base/slurm.XXXXXX")
  # munged runs as its own user, which must pass through the scratch folder to its socket.
  chmod go+x "$slurm_dir"
  status=0
  started=$("$source_dir/tests/slurm/start.sh" "$slurm_dir" 2>"$work/slurm.err") || status=$?
  ((status == 77)) && skip "$(cat "$work/slurm.err")"
  ((status == 0)) || fail "tests/slurm/start.sh: $status: $(cat "$work/slurm.err")"
  eval "$started"
  # srun --mpi=none starts each task alone: refused at once, nothing written.
  status=0
  timeout 60 srun -n 3 -c 1 --mpi=none "$sim" "${small[@]}" --out "$work/none.csv" >"$work/out" 2>"$work/err" ||
    status=$?
  [[ $status -eq 2 ]] || fail "srun --mpi=none: status $status: $(cat "$work/err")"
  [[ $(grep -c -- "give --mpi=pmix" "$work/err") -eq 1 ]] || fail "srun --mpi=none: $(cat "$work/err")"
  [[ ! -e $work/none.csv ]] || fail "srun --mpi=none wrote the table"

  # The README's script as written: the node's size given to sbatch, the grid and the table through
  # the variables at its top.
  script="$work/atlas.sh"
  awk '/^    #!\/bin\/bash$/ { n++ } n == 1 && /^$/ { exit } n == 1 { sub(/^    /, ""); print }' \
    "$source_dir/README.md" >"$script"
  grep -q "^srun .*--kill-on-bad-exit=1" "$script" || fail "the README's script: $(cat "$script")"
  cores=$(nproc)
  per=$((cores >= 6 ? 2 : 1))
  size=(--nodes=1 --ntasks-per-node=3 --cpus-per-task="$per" --time=5)
  long=(atlas --cull 10-13 --crossover 100 --mutation 0-29 --seeds 0-399)
  export GRID="${long[*]:1}" OUT="$work/slurm.csv" PATH="$(dirname "$sim"):$PATH"
  "$sim" "${long[@]}" --threads 4 --out "$work/whole.csv" >/dev/null
  batch_job "${size[@]}" -o "$work/job.out" "$script" || fail "the README's job failed: $(cat "$work/job.out")"
  cmp "$work/whole.csv" "$work/slurm.csv" || fail "the README's job differs: $(cat "$work/job.out")"
  grep -q "on $((3 * per)) threads over 3 ranks ($((3 * per)) cores)" "$work/job.out" ||
    fail "the README's job: $(cat "$work/job.out")"

  # A rank SIGKILLed under the README's script: the job ends within a minute and resumes. The job
  # is held (SIGSTOP) while a second job tries its table, so that it cannot end first.
  # A job of a few seconds, so that it runs when its ranks are looked for.
  long=(atlas --cull 10-13 --crossover 100 --mutation 0-29 --seeds 0-1599)
  export GRID="${long[*]:1}" OUT="$work/slurm.csv"
  "$sim" "${long[@]}" --threads 6 --out "$work/whole.csv" >/dev/null
  rm -f "$work/slurm.csv"
  job=$(sbatch --parsable "${size[@]}" -o "$work/job.out" "$script")
  await_rows "$work/slurm.csv" 20
  # Its three ranks, looked for again for a few seconds while the job runs: on a loaded machine
  # one look once found two of them.
  deadline=$((SECONDS + 10))
  while :; do
    victim=""
    ranks=()
    for pid in $(pgrep -x tarnwick-sim); do
      has_env "$pid" "SLURM_JOB_ID=$job" || continue
      ranks+=("$pid")
      has_env "$pid" "PMIX_RANK=1" && victim=$pid
    done
    [[ -n $victim && ${#ranks[@]} -eq 3 ]] && break
    if ((SECONDS >= deadline)) || [[ -z $(squeue -h -j "$job" 2>/dev/null) ]]; then
      fail "the ranks of job $job not found (${ranks[*]}): $(squeue -h -j "$job" 2>/dev/null), $(cat "$work/job.out")"
    fi
    sleep 0.1
  done
  kill -STOP "${ranks[@]}"
  cp "$work/slurm.csv" "$work/snapshot.csv"
  # A second job on the table while the first writes it: refused, the table left alone.
  status=0
  timeout 60 srun -n 1 -c 1 --mpi=pmix "$sim" "${long[@]}" --out "$work/slurm.csv" --resume >/dev/null 2>"$work/err" ||
    status=$?
  [[ $status -eq 2 ]] && grep -q "is writing it (it holds the file's lock)" "$work/err" ||
    fail "a second job on the table: $status: $(cat "$work/err")"
  cmp "$work/snapshot.csv" "$work/slurm.csv" || fail "the second job changed the table"
  kill -CONT "${ranks[@]}"
  kill -KILL "$victim"
  start=$(now)
  for _ in $(seq 1 600); do
    [[ -z $(squeue -h -j "$job" 2>/dev/null) ]] && break
    sleep 0.1
  done
  took=$(elapsed "$start")
  [[ -z $(squeue -h -j "$job" 2>/dev/null) ]] || fail "a rank killed: job $job still runs after $took s"
  echo "rank 1 killed under the README's script: job ended after $took s"
  batch_job "${size[@]}" -o "$work/job.out" "$script" || fail "the resumed job failed: $(cat "$work/job.out")"
  cmp "$work/whole.csv" "$work/slurm.csv" || fail "the resumed job differs"
  echo "atlas slurm tests passed"
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac

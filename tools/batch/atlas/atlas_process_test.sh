#!/usr/bin/env bash
# The built tarnwick-sim atlas as a user runs it: under mpirun with 1, 3 and 4 ranks of 1 and 2
# threads each the file is the single process's to the byte; a job killed mid-way (the single
# process, or one rank of an mpirun job, with SIGKILL) and resumed gives the same file; SIGTERM or
# SIGINT to mpirun, as a time limit or Ctrl+C sends it, ends mpirun and every rank, and the
# file resumes to the same bytes; a resume under mpirun against other arguments is refused with
# status 2 and leaves the file alone, whichever rank ends first and with a stopped X server beside
# it. One writer a table: a second job on a table that a job writes (under mpirun too) is refused
# with status 2, names the writer's process and leaves the table alone, which ends as an
# uninterrupted job's; a table removed, replaced or cut while the job runs ends it with status 1
# and a message, and gets no hole of zero bytes.
# Usage: atlas_process_test.sh ranks|signalled|interrupted|table TARNWICK_SIM [MPIRUN]
set -euo pipefail
mode=$1
sim=$2
mpirun=${3:-}
work=$(mktemp -d)
# A failed check leaves no job behind, stopped or running; an X server of ours ends as a server
# should, leaving no lock of a display behind.
ranks=()
xserver=
cleanup() {
  if [[ -n $xserver ]]; then
    kill -CONT "$xserver" 2>/dev/null || true
    kill "$xserver" 2>/dev/null || true
    wait "$xserver" 2>/dev/null || true
  fi
  kill -KILL $(jobs -p) "${ranks[@]}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "$0")/mpi_test_env.sh"

small=(atlas --cull 19-20 --crossover 99-100 --mutation 26-33 --seeds 100-159)
"$sim" "${small[@]}" --threads 2 --out "$work/one.csv" >/dev/null
[[ $(wc -l <"$work/one.csv") -eq 34 ]] || fail "the single process wrote $(wc -l <"$work/one.csv") lines"

if [[ $mode == ranks ]]; then
  [[ -n "$mpirun" ]] || fail "no mpirun given"
  # The rank count is not `ranks`, which holds the rank processes that the exit trap ends.
  for count in 1 3 4; do
    for threads in 1 2; do
      mpi "$count" "$sim" "${small[@]}" --threads "$threads" --out "$work/mpi.csv" >"$work/mpi.out"
      cmp "$work/one.csv" "$work/mpi.csv" || fail "$count ranks x $threads threads differ"
      grep -q "over $count rank" "$work/mpi.out" || fail "$count ranks: $(cat "$work/mpi.out")"
    done
  done

  # The refusal's status is mpirun's whichever rank ends first: each rank in turn is held back a
  # moment after the program has ended (sh stands between mpirun and the rank), and none.
  cp "$work/one.csv" "$work/before.csv"
  held=(sh -c '"$@"; status=$?; [ "$OMPI_COMM_WORLD_RANK" = "$HELD_RANK" ] && sleep 0.5; exit $status' sh)
  for held_rank in none 0 1 2 none; do
    status=0
    HELD_RANK=$held_rank mpi 3 -x HELD_RANK "${held[@]}" "$sim" "${small[@]}" --from-generation 60 \
      --out "$work/one.csv" --resume >"$work/refused.out" 2>"$work/refused.err" || status=$?
    [[ $status -eq 2 ]] ||
      fail "a resume of other arguments under mpirun (rank $held_rank last) ended with $status: $(cat "$work/refused.err")"
    grep -q "holds other arguments" "$work/refused.err" || fail "no reason given: $(cat "$work/refused.err")"
    [[ $(grep -c "holds other arguments" "$work/refused.err") -eq 1 ]] || fail "more than one rank said why"
    cmp "$work/before.csv" "$work/one.csv" || fail "the refused resume changed the file"
  done

  # A stopped X server on a display that hwloc would look at: mpirun does not wait for it.
  display=
  for n in 9 8 7 6 5 4 3 2 1 0; do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || { display=$n; break; }
  done
  if ! command -v Xvfb >/dev/null || [[ -z $display ]]; then
    echo "-- no stopped X server tried: no Xvfb, or no free display from :0 to :9"
  else
    Xvfb ":$display" -nolisten tcp -screen 0 64x64x24 >/dev/null 2>&1 &
    xserver=$!
    for _ in $(seq 1 200); do
      [[ -S /tmp/.X11-unix/X$display ]] && break
      sleep 0.05
    done
    if ! kill -0 "$xserver" 2>/dev/null || [[ ! -S /tmp/.X11-unix/X$display ]]; then
      echo "-- no stopped X server tried: Xvfb did not start on :$display"
    else
      kill -STOP "$xserver"
      status=0
      timeout -k 5 30 "$mpirun" "${launch[@]}" -n 3 "$sim" "${small[@]}" --from-generation 60 --out "$work/one.csv" \
        --resume >"$work/refused.out" 2>"$work/refused.err" || status=$?
      [[ $status -eq 2 ]] ||
        fail "beside a stopped X server on :$display, the refused resume under mpirun ended with $status: $(cat "$work/refused.err")"
    fi
    kill -CONT "$xserver" 2>/dev/null || true
    kill "$xserver" 2>/dev/null || true
    wait "$xserver" 2>/dev/null || true
    xserver=
  fi
  echo "atlas rank tests passed"
  exit 0
fi

if [[ $mode == signalled ]]; then
  [[ -n "$mpirun" ]] || fail "no mpirun given"
  # A signal to mpirun: OpenMPI passes SIGTERM to the ranks a second later, so this job of two
  # one-thread ranks runs for several seconds (about five here), to be stopped before it ends by
  # itself.
  slow=(atlas --cull 10-13 --crossover 100 --mutation 0-29 --seeds 0-1599)
  "$sim" "${slow[@]}" --threads 3 --out "$work/slow.csv" >/dev/null
  for signal in TERM INT; do
    file="$work/mpi-$signal.csv"
    # With a picture, rank 0 has the handlers that clear its unfinished picture away.
    picture=()
    [[ $signal == INT ]] && picture=(--picture "$work/mpi.png")
    "$mpirun" "${launch[@]}" -n 2 "$sim" "${slow[@]}" --threads 1 --out "$file" "${picture[@]}" \
      >/dev/null 2>&1 &
    pid=$!
    await_rows "$file"
    mapfile -t ranks < <(pgrep -P "$pid")
    ((${#ranks[@]} == 2)) || fail "SIG$signal: mpirun runs ${#ranks[@]} ranks"
    kill -"$signal" "$pid"
    # A hang check: OpenMPI's own sequence (SIGTERM, then SIGKILL) takes a few seconds at most.
    for _ in $(seq 1 600); do
      running "$pid" "${ranks[@]}" || break
      sleep 0.1
    done
    if running "$pid" "${ranks[@]}"; then
      kill -KILL "$pid" "${ranks[@]}" 2>/dev/null || true
      fail "SIG$signal to mpirun: still running a minute later"
    fi
    wait "$pid" && fail "SIG$signal: the job ended by itself before it was stopped"
    kept=$(wc -l <"$file")
    ((kept >= 12 && kept < $(wc -l <"$work/slow.csv"))) || fail "SIG$signal: stopped with $kept lines"
    # Whole rows only, the first ones of the whole job: what a resume continues.
    [[ $(tail -c 1 "$file") == "" ]] || fail "SIG$signal: the last row is torn"
    head -n "$kept" "$work/slow.csv" | cmp - "$file" || fail "SIG$signal: the rows kept are not the job's"
    [[ -e $work/mpi.png ]] && fail "SIG$signal: a picture of the unfinished job"
  done
  # One resume of such a file is enough (it costs the rest of the job under the sanitizers).
  mpi 3 "$sim" "${slow[@]}" --threads 2 --out "$work/mpi-TERM.csv" --resume >/dev/null
  cmp "$work/slow.csv" "$work/mpi-TERM.csv" || fail "SIGTERM: the resumed mpirun job differs"
  echo "atlas signal tests passed"
  exit 0
fi

# Long enough on one thread to be stopped part way: 120 cells of 150 runs.
long=(atlas --cull 10-13 --crossover 100 --mutation 0-29 --seeds 0-149)
"$sim" "${long[@]}" --threads 3 --out "$work/whole.csv" >/dev/null
lines=$(wc -l <"$work/whole.csv")

if [[ $mode == table ]]; then
  # The job is stopped (SIGSTOP) while the second writer tries, or while its table is changed, so
  # that the test does not depend on how fast either runs.
  nul_bytes() { tr -cd '\0' <"$1" | wc -c; }
  # Waits until every thread of each process has stopped: SIGSTOP takes hold a moment after kill
  # returns, and a row written in that moment would differ from the snapshot.
  await_stopped() {
    local pid task state settled
    for pid in "$@"; do
      for _ in $(seq 400); do
        settled=1
        for task in /proc/"$pid"/task/*/stat; do
          state=$(sed 's/.*) //' "$task" 2>/dev/null | cut -c1)
          [[ -z $state || $state == T || $state == t ]] || settled=0
        done
        ((settled)) && break
        sleep 0.05
      done
      ((settled)) || fail "process $pid did not stop"
    done
  }
  start_stopped() {
    local file=$1
    shift
    "$@" >"$work/first.out" 2>"$work/first.err" &
    pid=$!
    await_rows "$file"
    kill -STOP "$pid" || fail "the job ended before it was stopped"
    await_stopped "$pid"
  }
  finish() {
    kill -CONT "$pid"
    status=0
    wait "$pid" || status=$?
  }

  start_stopped "$work/t.csv" "$sim" "${long[@]}" --threads 1 --out "$work/t.csv"
  cp "$work/t.csv" "$work/snapshot.csv"
  for second in "" "--resume" "--from-generation 60" "--from-generation 60 --resume"; do
    status=0
    # shellcheck disable=SC2086 # the words of $second are separate arguments
    "$sim" "${long[@]}" --threads 1 --out "$work/t.csv" $second >"$work/second.out" 2>"$work/second.err" ||
      status=$?
    [[ $status -eq 2 ]] || fail "a second job ($second) on a table being written ended with $status"
    grep -q "process $pid is writing it" "$work/second.err" || fail "($second) $(cat "$work/second.err")"
    cmp "$work/snapshot.csv" "$work/t.csv" || fail "the second job ($second) changed the first's table"
  done
  finish
  [[ $status -eq 0 ]] || fail "the first job ended with $status: $(cat "$work/first.err")"
  cmp "$work/whole.csv" "$work/t.csv" || fail "the first job's table is not an uninterrupted job's"

  for change in remove replace cut; do
    rm -f "$work/t.csv"
    start_stopped "$work/t.csv" "$sim" "${long[@]}" --threads 1 --out "$work/t.csv"
    case $change in
      remove) rm "$work/t.csv" ;;
      replace)
        echo "another file" >"$work/new.csv"
        mv "$work/new.csv" "$work/t.csv"
        ;;
      cut) : >"$work/t.csv" ;;
    esac
    finish
    [[ $status -eq 1 ]] || fail "$change the table while the job runs: status $status"
    grep -q "tarnwick-sim atlas: --out \"$work/t.csv\": was" "$work/first.err" ||
      fail "$change: $(cat "$work/first.err")"
    case $change in
      remove) [[ ! -e $work/t.csv ]] || fail "remove: a table came back" ;;
      replace) [[ $(cat "$work/t.csv") == "another file" ]] || fail "replace: the new file was written" ;;
      cut) (($(nul_bytes "$work/t.csv") == 0)) || fail "cut: $(nul_bytes "$work/t.csv") zero bytes in the table" ;;
    esac
  done

  if [[ -n "$mpirun" ]]; then
    # Under mpirun, rank 0 writes and holds the lock.
    rm -f "$work/t.csv"
    "$mpirun" "${launch[@]}" -n 2 "$sim" "${long[@]}" --threads 1 --out "$work/t.csv" >/dev/null 2>&1 &
    pid=$!
    await_rows "$work/t.csv"
    mapfile -t ranks < <(pgrep -P "$pid")
    kill -STOP "${ranks[@]}"
    await_stopped "${ranks[@]}"
    cp "$work/t.csv" "$work/snapshot.csv"
    status=0
    "$sim" "${long[@]}" --threads 1 --out "$work/t.csv" >/dev/null 2>"$work/second.err" || status=$?
    # Compared while the ranks are still stopped: once they go on, rank 0 writes more rows.
    cmp "$work/snapshot.csv" "$work/t.csv" || fail "the second job changed the mpirun job's table"
    kill -CONT "${ranks[@]}"
    [[ $status -eq 2 ]] || fail "a second job on an mpirun job's table ended with $status"
    holder=$(sed -n 's/.*process \([0-9]*\) is writing it.*/\1/p' "$work/second.err")
    [[ -n $holder && " ${ranks[*]} " == *" $holder "* ]] || fail "not a rank named: $(cat "$work/second.err")"
    wait "$pid" || fail "the mpirun job failed"
    cmp "$work/whole.csv" "$work/t.csv" || fail "the mpirun job's table is not an uninterrupted job's"
  fi
  echo "atlas table tests passed"
  exit 0
fi

# Waits until the file holds a few rows but not all, then kills `victim` (the job's process, or
# one of its children) and waits for the job to end.
stop_midway() {
  local pid=$1 victim=$2 file=$3
  await_rows "$file"
  [[ $victim == child ]] && victim=$(pgrep -P "$pid" | tail -n 1)
  kill -KILL "$victim"
  wait "$pid" && fail "the job ended by itself before it was stopped"
  local kept
  kept=$(wc -l <"$file")
  ((kept >= 12 && kept < lines)) || fail "stopped with $kept of $lines lines"
}

"$sim" "${long[@]}" --threads 1 --out "$work/killed.csv" >/dev/null 2>&1 &
stop_midway $! $! "$work/killed.csv"
# And the file cut in the middle of a line, as a crash of the machine may leave it.
truncate -s -7 "$work/killed.csv"
"$sim" "${long[@]}" --threads 2 --out "$work/killed.csv" --resume >/dev/null
cmp "$work/whole.csv" "$work/killed.csv" || fail "the killed and resumed job differs"

if [[ -n "$mpirun" ]]; then
  # One rank dies: mpirun ends the others.
  "$mpirun" "${launch[@]}" -n 3 "$sim" "${long[@]}" --threads 1 --out "$work/mpi-stopped.csv" >/dev/null 2>&1 &
  stop_midway $! child "$work/mpi-stopped.csv"
  mpi 4 "$sim" "${long[@]}" --threads 2 --out "$work/mpi-stopped.csv" --resume >/dev/null
  cmp "$work/whole.csv" "$work/mpi-stopped.csv" || fail "the stopped and resumed mpirun job differs"
fi
echo "atlas interruption tests passed"

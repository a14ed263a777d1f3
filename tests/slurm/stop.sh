#!/usr/bin/env bash
# Ends the cluster that tests/slurm/start.sh started in FOLDER: every job, slurmd, slurmctld, munged.
# Usage: tests/slurm/stop.sh FOLDER
set -uo pipefail
dir=$1
export SLURM_CONF=$dir/slurm.conf
[[ -f $SLURM_CONF ]] && scancel --full -u root >/dev/null 2>&1
for pidfile in "$dir/slurmd.pid" "$dir/slurmctld.pid" "$dir/munge/munged.pid"; do
  [[ -f $pidfile ]] || continue
  pid=$(cat "$pidfile")
  kill "$pid" 2>/dev/null || continue
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
done
exit 0

#!/usr/bin/env bash
# Starts a one-node Slurm cluster on this machine for a test, all of it in a scratch folder: munged
# (as user munge, its key and socket there), slurmctld and slurmd on free loopback ports. Prints the
# lines to eval (SLURM_CONF and the folder); tests/slurm/stop.sh FOLDER ends it again.
# Exits 77 with the reason on stderr where Slurm cannot start here (not installed, not root, ...).
# Usage: eval "$(tests/slurm/start.sh FOLDER)"
set -euo pipefail
dir=$1
skip() { echo "slurm cannot start here: $*" >&2; exit 77; }
for tool in munged slurmctld slurmd srun; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (Debian: slurm-wlm slurmctld slurmd munge)"
done
[[ $(id -u) -eq 0 ]] || skip "slurmd must run as root to start tasks"
id munge >/dev/null 2>&1 || skip "there is no user munge"

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
# munged's socket and slurmd's socket for each job step live here, and a Unix socket's address holds
# at most 108 bytes: "spool/localhost_JOB.STEP" of a batch step alone takes 40.
((${#dir} + 40 <= 107)) || skip "the folder's path ($dir) is too long for slurmd's step sockets"
# munged runs as munge, which must reach the folder through every parent.
probe=$dir
while [[ $probe != / ]]; do
  [[ $(stat -c %A "$probe") == *[xt] || $(stat -c %U "$probe") == munge ]] ||
    skip "user munge cannot enter $probe"
  probe=$(dirname "$probe")
done
mkdir -p "$dir/munge" "$dir/state" "$dir/spool" "$dir/log"
chown munge:munge "$dir/munge"
chmod 0700 "$dir/munge"
dd if=/dev/urandom of="$dir/munge/munge.key" bs=1024 count=1 status=none
chown munge:munge "$dir/munge/munge.key"
chmod 0400 "$dir/munge/munge.key"
runuser -u munge -- munged --key-file="$dir/munge/munge.key" --socket="$dir/munge/munge.socket" \
  --pid-file="$dir/munge/munged.pid" --log-file="$dir/munge/munged.log" --seed-file="$dir/munge/seed" \
  --force 2>"$dir/log/munged.err" || skip "munged did not start: $(cat "$dir/log/munged.err")"

# Two free ports on the loopback, one for each daemon.
read -r ctld_port slurmd_port < <(python3 - <<'PY'
import socket
ports = []
held = []
for _ in range(2):
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    held.append(s)
    ports.append(s.getsockname()[1])
print(*ports)
PY
)
node=$(slurmd -C | sed -n 's/^NodeName=[^ ]* \(.*\) UpTime.*/\1/p;s/^NodeName=[^ ]* \(CPUs.*\)$/\1/p' | head -n 1)
[[ -n $node ]] || skip "slurmd -C did not describe this node"
cat >"$dir/slurm.conf" <<CONF
ClusterName=tarnwick-test
SlurmctldHost=localhost
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$dir/munge/munge.socket
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/log/slurmctld.log
SlurmdLogFile=$dir/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/affinity
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
MpiDefault=none
ReturnToService=2
SlurmdTimeout=30
InactiveLimit=0
KillWait=5
NodeName=localhost NodeAddr=127.0.0.1 $node State=UNKNOWN
PartitionName=test Nodes=localhost Default=YES MaxTime=INFINITE State=UP OverSubscribe=NO
CONF
cat >"$dir/mpi.conf" <<CONF
PMIxCliTmpDirBase=$dir/pmix
CONF
mkdir -p "$dir/pmix"
export SLURM_CONF=$dir/slurm.conf
slurmctld -f "$SLURM_CONF" -i 2>"$dir/log/slurmctld.err" || skip "slurmctld did not start: $(cat "$dir/log/slurmctld.err")"
slurmd -f "$SLURM_CONF" -N localhost 2>"$dir/log/slurmd.err" || skip "slurmd did not start: $(cat "$dir/log/slurmd.err")"
# The node is up once the controller has heard from slurmd (a few seconds).
for _ in $(seq 1 100); do
  state=$(sinfo -h -n localhost -o %t 2>/dev/null || true)
  [[ $state == idle ]] && break
  sleep 0.2
done
[[ $state == idle ]] || skip "the node did not come up (state \"$state\"): $(tail -n 5 "$dir/log/slurmctld.log" 2>/dev/null)"
echo "export SLURM_CONF=$dir/slurm.conf"

#!/usr/bin/python3
"""The Python module's cost beside tarnwick-sim's, in one run on one machine:

- a full sweep (65536 seeds) by tarnwick.sweep() in a running interpreter against the process
  `tarnwick-sim sweep` (start, runs, table, printing), in alternating pairs, with the median of
  the pairs' ratios; the two tables are checked equal first;
- the peak memory that tarnwick.runs() adds for the (65536, 100) matrix (26.2 MB when numpy
  takes the block over without a copy; a copy would double it);
- the time `import tarnwick` takes in a fresh interpreter (numpy and pandas load only when a call
  needs them).

Not a test: nothing here passes or fails on a figure.
Usage: /usr/bin/python3 bench/python_sweep.py [BUILD_DIR] [PAIRS] [THREADS]
       (default: build/release, 5 pairs, the processors this process may use)
"""

import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

here = Path(__file__).resolve().parent
build = Path(sys.argv[1] if len(sys.argv) > 1 else here.parent / "build" / "release").resolve()
pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
sim = build / "tools" / "batch" / "tarnwick-sim"
package = build / "python"
sys.path.insert(0, str(package))

import tarnwick  # noqa: E402

threads = int(sys.argv[3]) if len(sys.argv) > 3 else tarnwick.default_threads()
command = [str(sim), "sweep", "--rate", "0.1", "--threads", str(threads)]


def command_seconds():
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def module_seconds():
    start = time.perf_counter()
    tarnwick.sweep("0.1", threads=threads, progress=False)
    return time.perf_counter() - start


table = subprocess.run(command, capture_output=True, text=True, check=True).stdout
assert tarnwick.sweep("0.1", threads=threads, progress=False).to_csv(float_format="%.9g") == table

print(f"full sweep at rate 0.1, 65536 seeds, {threads} threads, {pairs} pairs (load {os.getloadavg()[0]:.1f})")
ratios = []
for pair in range(pairs):
    # Alternating which goes first, so that a drift in the machine's load falls on both.
    if pair % 2 == 0:
        c, m = command_seconds(), module_seconds()
    else:
        m, c = module_seconds(), command_seconds()
    ratios.append(m / c)
    print(f"  tarnwick-sim sweep {c:6.3f} s   tarnwick.sweep() {m:6.3f} s   ratio {m / c:.3f}")
print(f"median ratio (Python / command): {statistics.median(ratios):.3f}")

# The peak from the kernel's VmHWM, which starts afresh in the new program (ru_maxrss would carry
# this process's own peak over the fork).
probe = (
    "import sys; sys.path.insert(0, sys.argv[1]); import tarnwick, numpy\n"
    "peak = lambda: int(open('/proc/self/status').read().split('VmHWM:')[1].split()[0])\n"
    "tarnwick.series('0.1', 0); before = peak()\n"
    "m = tarnwick.runs('0.1', progress=False)\n"
    "print((peak() - before) / 1024, m.nbytes / 2**20, m.flags.owndata)"
)
grown, size, owns = subprocess.run([sys.executable, "-c", probe, str(package)], capture_output=True, text=True,
                                   check=True).stdout.split()
print(f"runs(): the matrix is {float(size):.1f} MiB, peak memory grew {float(grown):.1f} MiB, array owns its data: {owns}")

timer = "import sys, time; sys.path.insert(0, sys.argv[1]); t = time.perf_counter(); import tarnwick; print(time.perf_counter() - t)"
imports = [float(subprocess.run([sys.executable, "-c", timer, str(package)], capture_output=True, text=True,
                                check=True).stdout) for _ in range(9)]
print(f"import tarnwick: median {statistics.median(imports) * 1000:.1f} ms of 9 (min {min(imports) * 1000:.1f} ms)")

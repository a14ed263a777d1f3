"""What the module refuses, and how: every bad argument raises ValueError or TypeError with a clear
message, never a crash. Where the command takes the same argument, the module refuses the same
values with the command's own message, the flag spelt as the keyword ("--from-generation" as
"from_generation")."""

from __future__ import annotations

import numpy as np
import pandas as pd
import pytest

import tarnwick

# The call, and the command line that must refuse the same value with the same words.
SAME_AS_THE_COMMAND = [
    (lambda: tarnwick.sweep(rate="1.01"), ["sweep", "--rate", "1.01"]),
    (lambda: tarnwick.sweep(rate="0.123456789"), ["sweep", "--rate", "0.123456789"]),
    (lambda: tarnwick.sweep(rate="1e-3"), ["sweep", "--rate", "1e-3"]),
    (lambda: tarnwick.runs(rate=" 0.1"), ["sweep", "--rate", " 0.1"]),
    (lambda: tarnwick.series(rate="0.1x", seed=0), ["plot", "--rate", "0.1x", "--seed", "0", "--out", "x.png"]),
    (lambda: tarnwick.sweep(rate="0.1", cull=100), ["sweep", "--rate", "0.1", "--cull", "100"]),
    (lambda: tarnwick.sweep(rate="0.1", cull=-1), ["sweep", "--rate", "0.1", "--cull", "-1"]),
    (lambda: tarnwick.sweep(rate="0.1", cull=10**30), ["sweep", "--rate", "0.1", "--cull", str(10**30)]),
    (lambda: tarnwick.runs(rate="0.1", crossover=101), ["sweep", "--rate", "0.1", "--crossover", "101"]),
    (lambda: tarnwick.sweep(rate="0.1", threads=0), ["sweep", "--rate", "0.1", "--threads", "0"]),
    (lambda: tarnwick.balance(threads=1025), ["balance", "--threads", "1025"]),
    (lambda: tarnwick.balance(from_generation=100), ["balance", "--from-generation", "100"]),
    (lambda: tarnwick.balance(cull=99, crossover=-3), ["balance", "--cull", "99", "--crossover", "-3"]),
    (lambda: tarnwick.series(rate="0.1", seed=65536), ["series", "--rate", "0.1", "--seed", "65536"]),
    (lambda: tarnwick.series(rate="0.1", seed=-5), ["series", "--rate", "0.1", "--seed", "-5"]),
    (lambda: tarnwick.series(rate="0.1", seed=5, cull=100), ["series", "--rate", "0.1", "--seed", "5", "--cull", "100"]),
    (lambda: tarnwick.atlas(from_generation=-1, seeds=0), ["atlas", "--from-generation", "-1", "--out", "a.csv"]),
    (lambda: tarnwick.atlas(threads=2000, seeds=0), ["atlas", "--threads", "2000", "--out", "a.csv"]),
]


@pytest.mark.parametrize("call,command", SAME_AS_THE_COMMAND)
def test_refused_as_the_command_refuses(sim, tmp_path, call, command):
    with pytest.raises(ValueError) as refused:
        call()
    done = sim.run(*[str(tmp_path / a) if a.endswith((".png", ".csv")) else a for a in command], status=2)
    said = done.stderr.decode().splitlines()[0]
    prefix = f"tarnwick-sim {command[0]}: --"
    assert said.startswith(prefix), said
    flag, rest = said[len(prefix) :].split(" ", 1)
    assert str(refused.value) == flag.replace("-", "_") + " " + rest


def test_a_refused_rate_gives_the_programs_own_words(sim):
    for text in ["abc", "1.5", "0.123456789", "-0.1", "0,5"]:
        with pytest.raises(ValueError) as refused:
            tarnwick.mutation_percent(text)
        assert str(refused.value) == tarnwick.RANGE_ERROR
        with pytest.raises(ValueError, match=f"^{tarnwick.RANGE_ERROR}$"):
            tarnwick.stored_rate(text)
        done = sim.run("series", "--rate", text, "--seed", "0", status=2)
        assert done.stderr.decode() == tarnwick.RANGE_ERROR + "\n"


# The call, the exception and a part of its message.
PYTHONS_OWN = [
    (lambda: tarnwick.sweep("0.1", seeds=range(0, 10, 2)), ValueError, "seeds must be a range with step 1"),
    (lambda: tarnwick.sweep("0.1", seeds=range(5, 5)), ValueError, "seeds must not be empty"),
    (lambda: tarnwick.runs("0.1", seeds=range(0, 65537)), ValueError, "seeds must lie within range(0, 65536)"),
    (lambda: tarnwick.runs("0.1", seeds=65536), ValueError, "seeds must lie within range(0, 65536), not 65536"),
    (lambda: tarnwick.balance(seeds=-1), ValueError, "seeds must lie within"),
    (lambda: tarnwick.atlas(cull=100), ValueError, "cull must lie within range(0, 100), not 100"),
    (lambda: tarnwick.atlas(crossover=range(90, 102)), ValueError, "crossover must lie within range(0, 101)"),
    (lambda: tarnwick.atlas(mutation=range(3, 1)), ValueError, "mutation must not be empty"),
    (lambda: tarnwick.plot(np.zeros(99, np.float32)), ValueError, "the series must be 100 loads, not 99"),
    (lambda: tarnwick.plot(np.full(100, np.nan)), ValueError, "loads from 0 to 1"),
    (lambda: tarnwick.plot(np.full(100, 2.0)), ValueError, "loads from 0 to 1"),
    (lambda: tarnwick.plot(np.full(100, -1e30)), ValueError, "loads from 0 to 1"),
    (lambda: tarnwick.plot(np.zeros((2, 100))), ValueError, "one row of loads"),
    (lambda: tarnwick.sweep(rate=0.1), TypeError, "a str such as '0.1', not float"),
    (lambda: tarnwick.series(rate=b"0.1", seed=0), TypeError, "not bytes"),
    (lambda: tarnwick.mutation_percent(0.29), TypeError, "not float"),
    (lambda: tarnwick.series("0.1", seed="5"), TypeError, "seed must be a whole number (int), not str"),
    (lambda: tarnwick.series("0.1", seed=5.0), TypeError, "seed must be a whole number (int), not float"),
    (lambda: tarnwick.sweep("0.1", cull=True), TypeError, "cull must be a whole number (int), not bool"),
    (lambda: tarnwick.sweep("0.1", threads=2.5), TypeError, "threads must be a whole number (int), not float"),
    (lambda: tarnwick.sweep("0.1", seeds="0-10"), TypeError, "seeds must be an int or a range, not str"),
    (lambda: tarnwick.sweep("0.1", seeds=[1, 2]), TypeError, "seeds must be an int or a range, not list"),
    (lambda: tarnwick.atlas(cull=20.0), TypeError, "cull must be an int or a range, not float"),
    (lambda: tarnwick.balance(from_generation=None), TypeError, "from_generation must be a whole number"),
    (lambda: tarnwick.plot("0.1"), TypeError, "plot takes a series of loads"),
    (lambda: tarnwick.plot(["a"] * 100), TypeError, "plot takes a series of loads"),
    (lambda: tarnwick.plot(pd.DataFrame({"x": [1.0]})), TypeError, "a sweep table or a balance table"),
]


@pytest.mark.parametrize("call,kind,words", PYTHONS_OWN)
def test_refused_with_a_clear_message(call, kind, words):
    with pytest.raises(kind) as refused:
        call()
    assert words in str(refused.value)


def test_whole_numbers_of_other_kinds_are_taken():
    # numpy's integers are whole numbers as Python's are.
    assert np.array_equal(tarnwick.series("0.1", np.uint16(5), cull=np.int64(20)), tarnwick.series("0.1", 5))
    assert tarnwick.sweep("0.1", seeds=np.int32(7)).equals(tarnwick.sweep("0.1", seeds=range(7, 8)))


def test_a_python_without_numpy_or_pandas_is_told_which_debian_package_gives_them():
    import subprocess
    import sys

    for package, call in [("numpy", "tarnwick.series('0.1', 5)"), ("pandas", "tarnwick.sweep('0.1', 5)")]:
        script = f"import sys; sys.modules['{package}'] = None\nimport tarnwick\n{call}"
        done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
        assert done.returncode == 1
        assert f"ImportError: tarnwick needs {package} for this call: Debian's python3-{package}" in done.stderr

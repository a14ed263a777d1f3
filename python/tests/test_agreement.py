"""The module's arrays, tables and pictures against tarnwick-sim's output, for a table of argument
sets that takes every path of the model: crossover 0, 37 and 100, cull 0 and 99, rates 0 and 1,
single seeds and ranges up to the last seed, several first generations and thread counts. The
tables are compared as the text the command prints (%.9g), which names each statistic exactly."""

from __future__ import annotations

import io
import json

import numpy as np
import pytest

import tarnwick
from conftest import seeds_flag

# rate, seed, cull, crossover
SERIES = [
    ("0.1", 5, 20, 100),
    ("0.29", 1234, 20, 100),
    ("0", 7, 20, 100),
    ("1", 7, 20, 100),
    ("0.37", 3, 0, 37),
    ("0.5", 65535, 99, 0),
    ("00.05", 0, 50, 100),
]


@pytest.mark.parametrize("rate,seed,cull,crossover", SERIES)
def test_series_is_the_commands_bit_for_bit(sim, rate, seed, cull, crossover):
    loads = tarnwick.series(rate=rate, seed=seed, cull=cull, crossover=crossover)
    assert loads.dtype == np.float32 and loads.shape == (tarnwick.GENERATIONS,)
    csv = sim.text("series", "--rate", rate, "--seed", str(seed), "--cull", str(cull), "--crossover", str(crossover))
    bits = [int(line.split(",")[2], 16) for line in csv.splitlines()[1:]]
    assert loads.view(np.uint32).tolist() == bits


def test_defaults_are_the_programs(sim):
    assert np.array_equal(tarnwick.series("0.29", 9), tarnwick.series("0.29", 9, cull=20, crossover=100))
    assert tarnwick.series("0.29", 9).tobytes() == tarnwick.series("0.29", 9, tarnwick.DEFAULT_CULL).tobytes()
    # The command's defaults, whatever they are, give the module's.
    csv = sim.text("series", "--rate", "0.29", "--seed", "9")
    loads = np.array([line.split(",")[1] for line in csv.splitlines()[1:]], dtype=np.float32)
    assert loads.tobytes() == tarnwick.series("0.29", 9).tobytes()


def test_the_constants_are_the_models(sim):
    assert (tarnwick.POPULATION, tarnwick.GENES, tarnwick.GENERATIONS) == (100, 16, 100)
    assert len(tarnwick.series("0.1", 0)) == tarnwick.GENERATIONS
    sim.run("series", "--rate", "0.1", "--seed", str(tarnwick.SEEDS - 1))
    sim.run("series", "--rate", "0.1", "--seed", str(tarnwick.SEEDS), status=2)
    assert tarnwick.mutation_percent("0.29") == 28 and tarnwick.mutation_percent("0.01") == 0
    assert np.float32(tarnwick.stored_rate("0.29")).view(np.uint32) == 0x3E947AE1


# rate, seeds, cull, crossover, threads
SWEEPS = [
    ("0.1", range(0, 256), 20, 100, None),
    ("0", range(0, 64), 20, 100, 2),
    ("1", range(100, 164), 99, 0, 3),
    ("0.37", range(65500, 65536), 0, 37, 1),
    ("0.29", range(1234, 1235), 20, 100, None),
]


@pytest.mark.parametrize("rate,seeds,cull,crossover,threads", SWEEPS)
def test_runs_rows_are_the_seeds_series(sim, rate, seeds, cull, crossover, threads):
    matrix = tarnwick.runs(rate=rate, seeds=seeds, cull=cull, crossover=crossover, threads=threads)
    assert matrix.shape == (len(seeds), tarnwick.GENERATIONS) and matrix.dtype == np.float32
    for i, seed in enumerate(seeds):
        assert matrix[i].tobytes() == tarnwick.series(rate, seed, cull, crossover).tobytes(), seed
    # The last row against the command itself, too.
    csv = sim.text("series", "--rate", rate, "--seed", str(seeds[-1]), "--cull", str(cull), "--crossover", str(crossover))
    assert matrix[-1].view(np.uint32).tolist() == [int(line.split(",")[2], 16) for line in csv.splitlines()[1:]]


def threads_flag(threads):
    return [] if threads is None else ["--threads", str(threads)]


@pytest.mark.parametrize("rate,seeds,cull,crossover,threads", SWEEPS)
def test_sweep_is_the_commands_table(sim, rate, seeds, cull, crossover, threads):
    table = tarnwick.sweep(rate=rate, seeds=seeds, cull=cull, crossover=crossover, threads=threads, progress=False)
    args = ["sweep", "--rate", rate, *seeds_flag(seeds), "--cull", str(cull), "--crossover", str(crossover)]
    assert table.to_csv(float_format="%.9g") == sim.text(*args, *threads_flag(threads))
    described = json.loads(sim.text(*args, "--format", "json"))
    del described["generations"]
    # The JSON prints the stored rate with 9 digits, which name the float.
    assert np.float32(table.attrs.pop("rate")) == np.float32(described.pop("rate"))
    assert table.attrs == described


# seeds, from_generation, cull, crossover, threads
BALANCES = [
    (range(0, 16), 50, 20, 100, None),
    (range(3, 11), 0, 99, 0, 2),
    (range(65528, 65536), 99, 0, 37, 1),
]


@pytest.mark.parametrize("seeds,from_generation,cull,crossover,threads", BALANCES)
def test_balance_is_the_commands_table(sim, seeds, from_generation, cull, crossover, threads):
    table = tarnwick.balance(
        seeds=seeds, from_generation=from_generation, cull=cull, crossover=crossover, threads=threads, progress=False
    )
    args = ["balance", *seeds_flag(seeds), "--from-generation", str(from_generation)]
    args += ["--cull", str(cull), "--crossover", str(crossover)]
    assert table.to_csv(float_format="%.9g") == sim.text(*args, *threads_flag(threads))
    described = json.loads(sim.text(*args, "--format", "json"))
    del described["percentages"]
    assert table.attrs == described


# cull, crossover, mutation, seeds, from_generation
ATLASES = [
    (range(19, 21), range(99, 101), range(0, 3), range(0, 8), 50),
    (0, range(36, 38), range(98, 101), range(65530, 65536), 0),
    (99, 0, 100, range(5, 6), 99),
]


def span_flag(value):
    return f"{value.start}-{value.stop - 1}" if isinstance(value, range) else str(value)


@pytest.mark.parametrize("cull,crossover,mutation,seeds,from_generation", ATLASES)
def test_atlas_is_the_commands_file(sim, tmp_path, cull, crossover, mutation, seeds, from_generation):
    table = tarnwick.atlas(
        cull=cull, crossover=crossover, mutation=mutation, seeds=seeds, from_generation=from_generation, threads=3
    )
    out = tmp_path / "atlas.csv"
    sim.run("atlas", "--cull", span_flag(cull), "--crossover", span_flag(crossover), "--mutation", span_flag(mutation),
            "--seeds", span_flag(seeds), "--from-generation", str(from_generation), "--out", str(out))
    # The first line records the arguments; the rest is the table.
    assert table.to_csv(float_format="%.9g") == out.read_text().split("\n", 1)[1]


def test_the_atlas_slice_of_the_programs_cull_and_crossover_is_the_balance():
    seeds = range(40, 52)
    atlas = tarnwick.atlas(cull=20, crossover=100, seeds=seeds, from_generation=70)
    balance = tarnwick.balance(seeds=seeds, from_generation=70)
    assert atlas.loc[(20, 100)][["mean", "p5", "p95"]].equals(balance)


def decoded(png: bytes) -> np.ndarray:
    import matplotlib.image

    return np.rint(matplotlib.image.imread(io.BytesIO(png), format="png")[:, :, :3] * 255).astype(np.uint8)


@pytest.mark.parametrize("rate,seed,cull,crossover", [SERIES[0], SERIES[1], SERIES[3], SERIES[4]])
def test_plot_is_the_commands_picture(sim, tmp_path, rate, seed, cull, crossover):
    picture = tarnwick.plot(tarnwick.series(rate, seed, cull, crossover))
    out = tmp_path / "run.png"
    sim.run("plot", "--rate", rate, "--seed", str(seed), "--cull", str(cull), "--crossover", str(crossover),
            "--out", str(out))
    assert picture.png == out.read_bytes() == picture._repr_png_()
    pixels = picture.to_numpy()
    assert pixels.shape == (220, 256, 3) and pixels.dtype == np.uint8
    assert np.array_equal(pixels, decoded(out.read_bytes()))
    saved = tmp_path / "saved.png"
    picture.save(saved)
    assert saved.read_bytes() == out.read_bytes()
    # A row of the matrix is a series too.
    assert tarnwick.plot(tarnwick.runs(rate, range(seed, seed + 1), cull, crossover)[0]).png == picture.png


def test_plot_of_a_sweep_and_a_balance_is_the_commands_picture(sim, tmp_path):
    seeds = range(0, 128)
    out = tmp_path / "sweep.png"
    sim.run("sweep", "--rate", "0.29", *seeds_flag(seeds), "--out", str(out))
    assert tarnwick.plot(tarnwick.sweep("0.29", seeds)).png == out.read_bytes()
    out = tmp_path / "balance.png"
    sim.run("balance", *seeds_flag(range(0, 4)), "--out", str(out))
    assert tarnwick.plot(tarnwick.balance(range(0, 4))).png == out.read_bytes()

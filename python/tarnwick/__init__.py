"""Tarnwick's model in Python: the runs, tables and pictures of ``tarnwick-sim``, bit for bit.

Tarnwick simulates a population of 100 genomes of 16 genes for 100 generations and plots its
genetic load. This module runs the program's own compiled model, statistics and graph code (the
same libraries as ``tarnwick-sim``), so every number and picture equals the command's::

    import tarnwick
    tarnwick.mutation_percent("0.29")        # 28: the stored rate, times 100, truncated
    s = tarnwick.series(rate="0.1", seed=5)  # numpy float32 array of the 100 loads
    m = tarnwick.runs(rate="0.1")            # (65536, 100) float32: every run the program can make
    t = tarnwick.sweep(rate="0.1")           # DataFrame: `tarnwick-sim sweep --rate 0.1`
    b = tarnwick.balance()                   # DataFrame: `tarnwick-sim balance`
    a = tarnwick.atlas(cull=20, crossover=range(98, 101), seeds=range(4096))
    tarnwick.plot(s)                         # the program's graph of the run

Rates are given as the text typed into the program's rate field ("0.1", not 0.1). The program
seeds each run from the low 16 bits of its millisecond clock, so seeds 0 to 65535 are every run it
can show. Long work runs on every processor the process may use (``threads``), releases the GIL,
stops at Ctrl-C (KeyboardInterrupt, within a second) and shows a progress bar when it takes more
than a second (``progress=False`` turns it off). Bad arguments raise ValueError or TypeError with
the command's own message.
"""

from __future__ import annotations

import sys
from typing import TYPE_CHECKING, Optional, Union

from . import _tarnwick
from ._arguments import Span, batch_flags, rate_text, span, whole
from ._picture import Picture
from ._progress import reporter
from ._tables import atlas_frame, balance_frame, sweep_frame

if TYPE_CHECKING:
    import numpy
    import pandas

__all__ = [
    "ATLAS_CROSSOVERS",
    "ATLAS_CULLS",
    "ATLAS_MUTATIONS",
    "DEFAULT_CROSSOVER",
    "DEFAULT_CULL",
    "DEFAULT_FROM_GENERATION",
    "GENERATIONS",
    "GENES",
    "MAX_THREADS",
    "POPULATION",
    "RANGE_ERROR",
    "SEEDS",
    "Picture",
    "atlas",
    "balance",
    "default_threads",
    "mutation_percent",
    "plot",
    "runs",
    "series",
    "stored_rate",
    "sweep",
]

#: Genomes in the population.
POPULATION: int = _tarnwick.POPULATION
#: Genes in a genome.
GENES: int = _tarnwick.GENES
#: Generations in a run: a series holds one load for each.
GENERATIONS: int = _tarnwick.GENERATIONS
#: Seeds a run can have (0 to SEEDS - 1): every run the program can show for a rate.
SEEDS: int = _tarnwick.SEEDS
#: The program's cull: how many of the least fit never breed.
DEFAULT_CULL: int = _tarnwick.DEFAULT_CULL
#: The program's crossover: the chance in percent that a child is crossed.
DEFAULT_CROSSOVER: int = _tarnwick.DEFAULT_CROSSOVER
#: The first generation whose loads balance and atlas pool, unless told otherwise.
DEFAULT_FROM_GENERATION: int = _tarnwick.DEFAULT_FROM_GENERATION
#: The most threads a call may be given.
MAX_THREADS: int = _tarnwick.MAX_THREADS
#: The program's answer to a rate it refuses.
RANGE_ERROR: str = _tarnwick.RANGE_ERROR
#: The atlas's whole space, its default: every cull, crossover and mutation percentage.
ATLAS_CULLS: range = range(_tarnwick.ATLAS_CULLS[0], _tarnwick.ATLAS_CULLS[1] + 1)
ATLAS_CROSSOVERS: range = range(_tarnwick.ATLAS_CROSSOVERS[0], _tarnwick.ATLAS_CROSSOVERS[1] + 1)
ATLAS_MUTATIONS: range = range(_tarnwick.ATLAS_MUTATIONS[0], _tarnwick.ATLAS_MUTATIONS[1] + 1)

Seeds = Span
_EVERY_SEED = range(SEEDS)


def _needs(name: str) -> None:
    """Imports a package the call's result is made of, or says which Debian package gives it."""
    try:
        __import__(name)
    except ImportError as missing:
        raise ImportError(
            f"tarnwick needs {name} for this call: Debian's python3-{name}, for Debian's own /usr/bin/python3 "
            f"(this is {sys.executable})"
        ) from missing


def _table(command: str, frame, flags: dict, progress: bool) -> pandas.DataFrame:
    """Runs one of the batch commands whose result is a table, and makes the table's frame."""
    _needs("pandas")
    return frame(*getattr(_tarnwick, command)(flags, reporter(progress, command)))


def default_threads() -> int:
    """The threads a call runs on when not told: the processors this process may run on."""
    return _tarnwick.default_threads()


def stored_rate(rate: str) -> float:
    """The rate as the program stores it: the single-precision value nearest the typed decimal.

    ``stored_rate("0.29")`` is 0.28999999165534973. A text the rate field refuses (more than 8
    characters, anything but digits and one point, above 1) raises ValueError(RANGE_ERROR).
    """
    return _tarnwick.stored_rate(rate_text(rate))


def mutation_percent(rate: str) -> int:
    """The mutation percentage a typed rate gives: the stored rate times 100, truncated.

    ``mutation_percent("0.29")`` is 28, since 0.29 is stored as 0.289999992; ``"0.01"`` gives 0.
    A refused text raises ValueError with the program's own message, RANGE_ERROR.
    """
    return _tarnwick.mutation_percent(rate_text(rate))


def series(
    rate: str, seed: int, cull: int = DEFAULT_CULL, crossover: int = DEFAULT_CROSSOVER
) -> numpy.ndarray:
    """One run, as the program makes it for the typed ``rate`` and a clock whose low 16 bits are
    ``seed``: a float32 array of the 100 loads, generation 0 to 99 (``tarnwick-sim series``).

    ``seed`` is 0 to 65535; ``cull`` (0 to 99) is how many of the least fit never breed;
    ``crossover`` (0 to 100) is the chance in percent that a child is crossed.
    """
    flags = {
        "--rate": rate_text(rate),
        "--seed": whole("seed", seed),
        "--cull": whole("cull", cull),
        "--crossover": whole("crossover", crossover),
    }
    _needs("numpy")
    return _tarnwick.series(flags)


def runs(
    rate: str,
    seeds: Seeds = _EVERY_SEED,
    cull: int = DEFAULT_CULL,
    crossover: int = DEFAULT_CROSSOVER,
    threads: Optional[int] = None,
    progress: bool = True,
) -> numpy.ndarray:
    """Every run of a range of seeds: a (len(seeds), 100) float32 matrix, row i the series of
    seed ``seeds[i]``, each row equal to ``series(rate, seed, cull, crossover)``.

    ``seeds`` is a range with step 1 within range(0, 65536), or one seed; by default every seed,
    a 26 MB matrix made in one block that numpy takes over without a copy. ``threads`` (1 to
    1024) defaults to the processors this process may run on; the result is the same for any.
    """
    flags = {"--rate": rate_text(rate), **batch_flags(seeds, cull, crossover, threads, SEEDS)}
    _needs("numpy")
    return _tarnwick.runs(flags, reporter(progress, "runs"))


def sweep(
    rate: str,
    seeds: Seeds = _EVERY_SEED,
    cull: int = DEFAULT_CULL,
    crossover: int = DEFAULT_CROSSOVER,
    threads: Optional[int] = None,
    progress: bool = True,
) -> pandas.DataFrame:
    """Per generation, the statistics of the load over every run of the seeds: the table of
    ``tarnwick-sim sweep``, indexed by generation, with the columns mean, sd, min, p5, p25,
    median, p75, p95 and max.

    The mean and the population standard deviation are computed in double precision; the
    percentiles interpolate linearly at position (n - 1) x q. Over every seed (the default) this is
    the exact distribution of every curve the program can show for the rate. ``attrs`` holds what
    the command's JSON tells beside the table (rate_text, rate, mutation_percent, first_seed, ...).
    The arguments are those of :func:`runs`.
    """
    flags = {"--rate": rate_text(rate), **batch_flags(seeds, cull, crossover, threads, SEEDS)}
    return _table("sweep", sweep_frame, flags, progress)


def balance(
    seeds: Seeds = _EVERY_SEED,
    from_generation: int = DEFAULT_FROM_GENERATION,
    cull: int = DEFAULT_CULL,
    crossover: int = DEFAULT_CROSSOVER,
    threads: Optional[int] = None,
    progress: bool = True,
) -> pandas.DataFrame:
    """The mutation-selection balance: for every mutation percentage 0 to 100, the mean and the
    5th and 95th percentiles of the loads of generations ``from_generation`` (0 to 99) to 99 of
    every seed's run, pooled. The table of ``tarnwick-sim balance``, indexed by mutation_percent.

    Over every seed it is 65536 x 101 runs: a few seconds to minutes, with a progress bar.
    """
    flags = batch_flags(seeds, cull, crossover, threads, SEEDS)
    flags["--from-generation"] = whole("from_generation", from_generation)
    return _table("balance", balance_frame, flags, progress)


def atlas(
    cull: Span = ATLAS_CULLS,
    crossover: Span = ATLAS_CROSSOVERS,
    mutation: Span = ATLAS_MUTATIONS,
    seeds: Seeds = _EVERY_SEED,
    from_generation: int = DEFAULT_FROM_GENERATION,
    threads: Optional[int] = None,
    progress: bool = True,
) -> pandas.DataFrame:
    """The balance at every setting of a grid: one row per cell (a cull, a crossover and a
    mutation percentage), the rows of ``tarnwick-sim atlas``'s file, indexed by (cull, crossover,
    mutation_percent), cull outermost, with the columns mean, p5, p95, median and sd.

    ``cull``, ``crossover`` and ``mutation`` are each one value or a range with step 1 within
    ATLAS_CULLS (0 to 99), ATLAS_CROSSOVERS and ATLAS_MUTATIONS (0 to 100). The default is the
    whole space, 100 x 101 x 101 cells of 65536 runs, thousands of core-hours: give a slice.
    The cells of cull 20 and crossover 100 are :func:`balance`'s table.
    """
    flags = {
        "--cull": span("cull", cull, ATLAS_CULLS.start, ATLAS_CULLS.stop - 1),
        "--crossover": span("crossover", crossover, ATLAS_CROSSOVERS.start, ATLAS_CROSSOVERS.stop - 1),
        "--mutation": span("mutation", mutation, ATLAS_MUTATIONS.start, ATLAS_MUTATIONS.stop - 1),
        "--seeds": span("seeds", seeds, 0, SEEDS - 1),
        "--from-generation": whole("from_generation", from_generation),
    }
    if threads is not None:
        flags["--threads"] = whole("threads", threads)
    return _table("atlas", atlas_frame, flags, progress)


def plot(data: Union[numpy.ndarray, pandas.DataFrame, list[float]]) -> Picture:
    """The program's own graph, drawn by its graph code at its size (256 x 220 pixels):

    - a series of 100 loads (from :func:`series`, or a row of :func:`runs`): the graph as the
      program shows it after the whole reveal, the picture of ``tarnwick-sim plot``;
    - a :func:`sweep` table: its median over the shaded band from p5 to p95, as
      ``tarnwick-sim sweep --out`` draws it;
    - a :func:`balance` table: its mean against the mutation percentage over the band from p5
      to p95, as ``tarnwick-sim balance --out`` draws it.

    The result shows itself in a notebook; ``.save(path)`` writes the PNG, the command's bytes;
    ``.to_numpy()`` gives the pixels.
    """
    _needs("numpy")
    import numpy

    def loads(values: object) -> numpy.ndarray:
        return numpy.asarray(values, dtype=numpy.float32)

    if hasattr(data, "columns") and hasattr(data, "index"):
        columns = set(data.columns)
        name = data.index.name
        if name == "generation" and {"p5", "median", "p95"} <= columns:
            made = _tarnwick.band_picture("generation", loads(data["p5"]), loads(data["median"]), loads(data["p95"]))
        elif name == "mutation_percent" and {"mean", "p5", "p95"} <= columns:
            made = _tarnwick.band_picture(
                "mutation_percent", loads(data["p5"]), loads(data["mean"]), loads(data["p95"])
            )
        else:
            raise TypeError("plot takes a series of loads, a sweep table or a balance table")
        return Picture(*made)
    if isinstance(data, (str, bytes)):
        raise TypeError(f"plot takes a series of loads, a sweep table or a balance table, not {type(data).__name__}")
    try:
        values = loads(data)
    except (TypeError, ValueError) as error:
        raise TypeError(f"plot takes a series of loads, a sweep table or a balance table: {error}") from None
    return Picture(*_tarnwick.graph_picture(values))

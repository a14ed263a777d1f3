# The compiled calls under the tarnwick package (python/src/). Each takes the flags of
# tarnwick-sim as text ({"--rate": "0.1", "--seeds": "0-65535"}) and gives numbers; the package's
# functions are the ones to call.
from typing import Callable, Dict, List, Optional, Tuple

import numpy

Flags = Dict[str, str]
Report = Optional[Callable[[int, int, float, bool], None]]

POPULATION: int
GENES: int
GENERATIONS: int
SEEDS: int
DEFAULT_CULL: int
DEFAULT_CROSSOVER: int
DEFAULT_FROM_GENERATION: int
MAX_THREADS: int
MAX_RATE_TEXT_LENGTH: int
RANGE_ERROR: str
ATLAS_CULLS: Tuple[int, int]
ATLAS_CROSSOVERS: Tuple[int, int]
ATLAS_MUTATIONS: Tuple[int, int]
GRAPH_WIDTH: int
GRAPH_HEIGHT: int

def stored_rate(text: str) -> float: ...
def mutation_percent(text: str) -> int: ...
def default_threads() -> int: ...
def series(flags: Flags) -> numpy.ndarray: ...
def runs(flags: Flags, report: Report) -> numpy.ndarray: ...
def sweep(flags: Flags, report: Report) -> Tuple[List[str], numpy.ndarray, Dict[str, object]]: ...
def balance(flags: Flags, report: Report) -> Tuple[List[str], numpy.ndarray, numpy.ndarray, Dict[str, object]]: ...
def atlas(flags: Flags, report: Report) -> Tuple[List[str], numpy.ndarray, numpy.ndarray, Dict[str, object]]: ...
def progress_line(done: int, total: int, seconds: float, finished: bool) -> str: ...
def graph_picture(series: numpy.ndarray) -> Tuple[bytes, numpy.ndarray]: ...
def band_picture(
    axis: str, low: numpy.ndarray, line: numpy.ndarray, high: numpy.ndarray
) -> Tuple[bytes, numpy.ndarray]: ...

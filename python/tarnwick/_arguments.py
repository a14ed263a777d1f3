"""Python's arguments as the flags of tarnwick-sim.

The compiled calls read the flags with the command's own readers, so the defaults, limits and
messages are the command's; what is checked here is only what Python adds: the types, and seeds
and atlas ranges given as Python ranges.
"""

from __future__ import annotations

import operator
from typing import Dict, Optional, Union

Span = Union[int, range]
Flags = Dict[str, str]


def rate_text(rate: object) -> str:
    """The rate as the text the rate field would hold."""
    if not isinstance(rate, str):
        raise TypeError(
            f"rate must be the rate as typed, a str such as '0.1', not {type(rate).__name__} "
            "(the program reads the text, so '0.29' gives 28 percent)"
        )
    return rate


def whole(name: str, value: object) -> str:
    """A whole number as decimal text; its range is the command's to check."""
    if isinstance(value, bool):
        raise TypeError(f"{name} must be a whole number (int), not bool")
    try:
        number = operator.index(value)
    except TypeError:
        raise TypeError(f"{name} must be a whole number (int), not {type(value).__name__}") from None
    return str(number)


def span(name: str, value: object, first: int, last: int) -> str:
    """One number or a range of them with step 1, within first to last, as the flag text A-B."""
    within = f"range({first}, {last + 1})"
    if isinstance(value, range):
        if value.step != 1:
            raise ValueError(f"{name} must be a range with step 1, not {value!r}")
        if len(value) == 0:
            raise ValueError(f"{name} must not be empty: {value!r}")
        if value.start < first or value.stop - 1 > last:
            raise ValueError(f"{name} must lie within {within}, not {value!r}")
        return f"{value.start}-{value.stop - 1}"
    try:
        if isinstance(value, bool):
            raise TypeError
        number = operator.index(value)
    except TypeError:
        raise TypeError(f"{name} must be an int or a range, not {type(value).__name__}") from None
    if not first <= number <= last:
        raise ValueError(f"{name} must lie within {within}, not {number}")
    return str(number)


def batch_flags(
    seeds: Span, cull: object, crossover: object, threads: Optional[object], seed_count: int
) -> Flags:
    """The flags that sweep and balance share."""
    flags = {
        "--seeds": span("seeds", seeds, 0, seed_count - 1),
        "--cull": whole("cull", cull),
        "--crossover": whole("crossover", crossover),
    }
    if threads is not None:
        flags["--threads"] = whole("threads", threads)
    return flags

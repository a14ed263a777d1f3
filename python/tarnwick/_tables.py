"""The compiled calls' numbers as pandas DataFrames, laid out as tarnwick-sim prints them: the
same columns, in the same order, under the command's own header names. pandas is imported only
here, when a table is first made, so that importing tarnwick stays quick."""

from __future__ import annotations

from typing import Dict, List


def _frame(columns: List[str], values, index, about: Dict[str, object]):
    import pandas

    frame = pandas.DataFrame(values, columns=columns, index=index)
    frame.attrs.update(about)
    return frame


def sweep_frame(header: List[str], values, about: Dict[str, object]):
    import pandas

    index = pandas.RangeIndex(len(values), name=header[0])
    return _frame(header[1:], values, index, about)


def balance_frame(header: List[str], percents, values, about: Dict[str, object]):
    import pandas

    index = pandas.Index(percents.astype("int64"), name=header[0])
    return _frame(header[1:], values, index, about)


def atlas_frame(header: List[str], cells, values, about: Dict[str, object]):
    import pandas

    index = pandas.MultiIndex.from_arrays([cells[:, i].astype("int64") for i in range(3)], names=header[:3])
    return _frame(header[3:], values, index, about)

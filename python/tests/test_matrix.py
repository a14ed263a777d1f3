"""The matrix of every run: (65536, 100) float32, made in one block that numpy borrows without a
copy (its base a capsule that owns exactly that block), each row the series of its seed."""

from __future__ import annotations

import ctypes
import gc
import sys

import numpy as np

import tarnwick


def capsule_pointer(capsule: object) -> int:
    get = ctypes.pythonapi.PyCapsule_GetPointer
    get.restype = ctypes.c_void_p
    get.argtypes = [ctypes.py_object, ctypes.c_char_p]
    return get(capsule, b"tarnwick.runs")


def test_every_run_in_one_block_that_numpy_borrows():
    matrix = tarnwick.runs(rate="0.1", seeds=range(tarnwick.SEEDS), progress=False)
    assert matrix.shape == (65536, 100) and matrix.dtype == np.float32
    assert matrix.flags.c_contiguous and not matrix.flags.owndata and matrix.flags.writeable
    assert type(matrix.base).__name__ == "PyCapsule"
    # The capsule holds the block the runs were written into: the array is that block.
    address = matrix.ctypes.data
    assert capsule_pointer(matrix.base) == address
    assert matrix.nbytes == 65536 * 100 * 4
    # Taken on as it is, and still there once the other references have gone.
    assert np.asarray(matrix) is matrix
    view = matrix[100:200]
    assert np.shares_memory(view, matrix) and view.ctypes.data == address + 100 * 400
    base = matrix.base
    del view
    gc.collect()
    assert matrix.ctypes.data == address and matrix.base is base
    assert sys.getrefcount(base) == 3  # the array, `base`, and the call's argument
    for seed in (0, 5, 4096, 65535):
        assert matrix[seed].tobytes() == tarnwick.series("0.1", seed).tobytes()


def test_the_block_outlives_the_array_that_made_it():
    rows = tarnwick.runs(rate="0.29", seeds=range(10, 20))[3:5]
    gc.collect()
    assert rows.base is not None
    assert rows[0].tobytes() == tarnwick.series("0.29", 13).tobytes()
    assert rows[1].tobytes() == tarnwick.series("0.29", 14).tobytes()

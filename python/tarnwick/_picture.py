"""The program's pictures as Python objects: shown inline in a notebook, saved, or read as pixels."""

from __future__ import annotations

import os
from typing import TYPE_CHECKING, Union

if TYPE_CHECKING:
    import numpy


class Picture:
    """A picture drawn by the program's own graph code, as tarnwick-sim writes it.

    In a notebook it shows itself (``_repr_png_``). ``png`` holds the PNG file's bytes, the same
    bytes the command writes; ``save(path)`` writes them; ``to_numpy()`` gives the pixels.
    """

    def __init__(self, png: bytes, pixels: numpy.ndarray) -> None:
        self._png = png
        self._pixels = pixels
        self._pixels.flags.writeable = False

    @property
    def png(self) -> bytes:
        """The PNG file's bytes."""
        return self._png

    @property
    def width(self) -> int:
        """Pixels across."""
        return int(self._pixels.shape[1])

    @property
    def height(self) -> int:
        """Pixels down."""
        return int(self._pixels.shape[0])

    def _repr_png_(self) -> bytes:
        return self._png

    def save(self, path: Union[str, os.PathLike[str]]) -> None:
        """Writes the picture as a PNG file at ``path`` (the bytes of ``png``)."""
        with open(path, "wb") as file:
            file.write(self._png)

    def to_numpy(self) -> numpy.ndarray:
        """The pixels: a (height, width, 3) uint8 array of red, green and blue, rows from the top.
        A copy, free to change."""
        return self._pixels.copy()

    def __repr__(self) -> str:
        return f"<tarnwick.Picture {self.width} x {self.height}>"

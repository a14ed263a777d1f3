"""The progress of long work: a bar in a notebook (ipywidgets, when installed), otherwise the
command's own progress line on stderr. Nothing shows for work done within a second."""

from __future__ import annotations

import sys
from typing import Callable, Optional

from . import _tarnwick

# Work shorter than this shows nothing at all.
_QUIET_SECONDS = 1.0

Report = Callable[[int, int, float, bool], None]


def _in_notebook() -> bool:
    shell = sys.modules.get("IPython")
    if shell is None or "ipykernel" not in sys.modules:
        return False
    ipython = shell.get_ipython()
    return ipython is not None and hasattr(ipython, "kernel")


class _TextBar:
    """The progress line on stderr, redrawn in place: on a terminal as often as it is told, else
    (a notebook's stream, a file) once a second, so as not to pile up output."""

    def __init__(self, what: str) -> None:
        self._what = what
        self._width = 0
        self._shown = None

    def show(self, done: int, total: int, seconds: float, finished: bool) -> None:
        stream = sys.stderr
        terminal = stream.isatty()
        if not (terminal or finished or self._shown is None or seconds - self._shown >= 1.0):
            return
        self._shown = seconds
        line = f"{self._what}: " + _tarnwick.progress_line(done, total, seconds, finished)
        if terminal:
            stream.write("\r" + line + "\x1b[K")
        else:
            stream.write("\r" + line.ljust(self._width))
        self._width = len(line)
        if finished:
            stream.write("\n")
        stream.flush()


class _WidgetBar:
    """An ipywidgets bar with the progress line beside it."""

    def __init__(self, what: str, widgets: object, display: Callable[[object], None]) -> None:
        self._bar = widgets.IntProgress(min=0, max=1, description=what)
        self._label = widgets.Label()
        display(widgets.HBox([self._bar, self._label]))

    def show(self, done: int, total: int, seconds: float, finished: bool) -> None:
        self._bar.max = max(total, 1)
        self._bar.value = done
        self._label.value = _tarnwick.progress_line(done, total, seconds, finished)
        if finished:
            self._bar.bar_style = "success"


def _make_bar(what: str):
    if _in_notebook():
        try:
            import ipywidgets
            from IPython.display import display
        except ImportError:
            pass
        else:
            return _WidgetBar(what, ipywidgets, display)
    return _TextBar(what)


class _Reporter:
    def __init__(self, what: str) -> None:
        self._what = what
        self._bar = None

    def __call__(self, done: int, total: int, seconds: float, finished: bool) -> None:
        if self._bar is None:
            if seconds < _QUIET_SECONDS:
                return
            self._bar = _make_bar(self._what)
        self._bar.show(done, total, seconds, finished)


def reporter(progress: bool, what: str) -> Optional[Report]:
    """What the compiled work calls about ten times a second, or None for no progress at all."""
    return _Reporter(what) if progress else None

"""The progress of long work: nothing for work done within a second, then the command's own
progress line on stderr (without ipywidgets, or outside a notebook), ended when the work is;
nothing at all with progress=False."""

from __future__ import annotations

import pytest

import tarnwick
from tarnwick import _progress


def test_nothing_shows_within_the_first_second(capfd):
    report = _progress.reporter(True, "sweep")
    report(10, 100, 0.2, False)
    report(100, 100, 0.9, True)
    assert capfd.readouterr().err == ""


def test_the_commands_line_after_a_second_then_its_last_line(capfd):
    report = _progress.reporter(True, "sweep")
    report(10, 100, 0.5, False)
    report(40, 100, 1.5, False)
    report(50, 100, 1.9, False)  # not a terminal: a line a second at most
    report(100, 100, 2.0, True)
    err = capfd.readouterr().err
    assert err == (
        "\rsweep: " + tarnwick._tarnwick.progress_line(40, 100, 1.5, False)
        + "\rsweep: " + tarnwick._tarnwick.progress_line(100, 100, 2.0, True) + "\n"
    )
    assert "[############------------------]  40%  40/100 runs" in err


@pytest.mark.parametrize("progress", [True, False])
def test_a_call_reports_or_keeps_quiet(monkeypatch, capfd, progress):
    monkeypatch.setattr(_progress, "_QUIET_SECONDS", 0.0)
    tarnwick.sweep("0.1", seeds=range(0, 512), threads=1, progress=progress)
    err = capfd.readouterr().err
    if progress:
        assert err.endswith("sweep: [##############################] 100%  512/512 runs  " + err.split("runs  ")[-1])
        assert err.endswith(" s\n")
    else:
        assert err == ""

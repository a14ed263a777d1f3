"""Ctrl-C during long work: SIGINT to the process raises KeyboardInterrupt out of the call within a
second or so (the work would take minutes), every thread of the work has ended by then, and the
next call gives the whole right answer."""

from __future__ import annotations

import os
import signal
import threading
import time

import pytest

import tarnwick

# Each takes a minute or more on 2 threads.
LONG_WORK = [
    ("sweep", lambda: tarnwick.sweep("0.1", cull=0, crossover=37, threads=1, progress=False)),
    ("runs", lambda: tarnwick.runs("0.1", cull=0, crossover=37, threads=1, progress=False)),
    ("balance", lambda: tarnwick.balance(threads=2, progress=False)),
    ("atlas", lambda: tarnwick.atlas(cull=range(0, 10), crossover=37, mutation=range(10, 20), threads=2)),
]


def threads_now() -> int:
    return len(os.listdir("/proc/self/task"))


@pytest.mark.parametrize("name,work", LONG_WORK)
def test_ctrl_c_stops_long_work_and_leaves_nothing_running(monkeypatch, name, work):
    before = threads_now()
    sent = []
    timers = []

    def interrupt():
        sent.append(time.monotonic())
        os.kill(os.getpid(), signal.SIGINT)

    # The first report says the compiled work is under way (and not, on a slow build, still
    # importing pandas): the signal comes a moment later, from another thread, as a terminal's would.
    def reporter(progress, what):
        def report(done, total, seconds, finished):
            if not timers:
                timers.append(threading.Timer(0.2, interrupt))
                timers[0].start()

        return report

    monkeypatch.setattr(tarnwick, "reporter", reporter)
    try:
        with pytest.raises(KeyboardInterrupt):
            work()
    finally:
        for timer in timers:
            timer.join()
    assert sent, "the work ended before the signal"
    stopped = time.monotonic() - sent[0]
    # Within a second on a quiet machine; the bound leaves room for a loaded one, and is still far
    # below the minutes the work would take.
    print(f"{name}: stopped {stopped:.3f} s after the signal")
    assert stopped < 5.0, f"{name} ran {stopped:.2f} s past Ctrl-C"
    assert threads_now() == before
    monkeypatch.undo()
    small = tarnwick.sweep("0.1", seeds=range(0, 32), cull=0, crossover=37)
    assert small.equals(tarnwick.sweep("0.1", seeds=range(0, 32), cull=0, crossover=37, threads=1))


def test_an_exception_from_the_progress_report_stops_the_work(monkeypatch):
    from tarnwick import _progress

    class Refusal(Exception):
        pass

    def report(done, total, seconds, finished):
        raise Refusal()

    monkeypatch.setattr(_progress, "reporter", lambda progress, what: report)
    monkeypatch.setattr(tarnwick, "reporter", lambda progress, what: report)
    before = threads_now()
    with pytest.raises(Refusal):
        tarnwick.balance(threads=2)
    assert threads_now() == before


def test_other_python_threads_run_while_the_work_does():
    ticks = []
    done = threading.Event()

    def tick():
        while not done.is_set():
            ticks.append(time.monotonic())
            time.sleep(0.01)

    ticker = threading.Thread(target=tick)
    ticker.start()
    try:
        start = time.monotonic()
        tarnwick.sweep("0.1", seeds=range(0, 2048), cull=0, crossover=37, threads=1, progress=False)
        end = time.monotonic()
    finally:
        done.set()
        ticker.join()
    # The GIL is let go for the whole call: the other thread kept ticking through it.
    during = [t for t in ticks if start < t < end]
    assert end - start > 0.1 and len(during) >= (end - start) / 0.01 / 4, (end - start, len(during))

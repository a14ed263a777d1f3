"""What the module's tests share: the built tarnwick-sim to compare with (TARNWICK_SIM, set by
CTest), and running it."""

from __future__ import annotations

import os
import subprocess
from typing import List

import pytest


@pytest.fixture(scope="session")
def sim_path() -> str:
    path = os.environ.get("TARNWICK_SIM")
    if not path or not os.access(path, os.X_OK):
        pytest.fail("TARNWICK_SIM must name the built tarnwick-sim (ctest sets it)")
    return path


def plain_environment() -> dict:
    """The environment for a program that is not this Python: without the sanitizer runtime that a
    sanitizer build preloads into Python (a sanitized program carries its own)."""
    return {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}


class Sim:
    def __init__(self, path: str) -> None:
        self.path = path

    def run(self, *args: str, status: int = 0) -> subprocess.CompletedProcess:
        done = subprocess.run([self.path, *args], capture_output=True, timeout=600, env=plain_environment())
        assert done.returncode == status, (args, done.returncode, done.stderr.decode(errors="replace"))
        return done

    def text(self, *args: str) -> str:
        return self.run(*args).stdout.decode()


@pytest.fixture(scope="session")
def sim(sim_path: str) -> Sim:
    return Sim(sim_path)


def seeds_flag(seeds: range) -> List[str]:
    return ["--seeds", f"{seeds.start}-{seeds.stop - 1}"]

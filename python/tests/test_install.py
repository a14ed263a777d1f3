"""cmake --install puts the package where Debian's python3 looks for packages (its platlib under
the default prefix /usr/local), and the installed package works on its own, away from the build."""

from __future__ import annotations

import os
import subprocess
import sys
from pathlib import Path

import pytest

from conftest import plain_environment


def cache_value(build: Path, name: str) -> str:
    for line in (build / "CMakeCache.txt").read_text().splitlines():
        if line.startswith(name + ":"):
            return line.split("=", 1)[1]
    raise AssertionError(f"{name} is not in the build's cache")


def test_installed_where_this_python_finds_it(tmp_path):
    build = Path(os.environ["TARNWICK_BUILD_DIR"])
    prefix = cache_value(build, "CMAKE_INSTALL_PREFIX")
    place = Path(prefix, cache_value(build, "TARNWICK_PYTHON_INSTALL_DIR"))
    root = tmp_path / "root"
    done = subprocess.run([os.environ["TARNWICK_CMAKE"], "--install", str(build)], capture_output=True, text=True,
                          env={**plain_environment(), "DESTDIR": str(root)}, timeout=120)
    assert done.returncode == 0, done.stderr
    installed = root / place.relative_to("/") / "tarnwick"
    assert (installed / "__init__.py").is_file() and list(installed.glob("_tarnwick*.so"))

    # Away from the build tree, from the installed files alone.
    check = "import tarnwick; print(tarnwick.__file__); print(tarnwick.series(rate='0.1', seed=5)[-1])"
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    ran = subprocess.run([sys.executable, "-c", check], capture_output=True, text=True, cwd=tmp_path,
                         env={**env, "PYTHONPATH": str(installed.parent)}, timeout=60)
    assert ran.returncode == 0, ran.stderr
    assert ran.stdout.splitlines() == [str(installed / "__init__.py"), "0.22054827"]

    if prefix != "/usr/local":
        pytest.skip(f"configured with the prefix {prefix}, not the default; the package went to {place}")
    searched = subprocess.run([sys.executable, "-c", "import sys; print('\\n'.join(sys.path))"], capture_output=True,
                              text=True, env=env, timeout=60).stdout.splitlines()
    assert str(place) in searched

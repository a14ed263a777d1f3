"""Builds the Python module tarnwick for pip: the compiled half (python/src/) by the project's own
CMake build, its target alone, for the Python running pip; the package's Python files as they are
in python/tarnwick/. pip install --no-build-isolation --no-index . works offline."""

import os
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = Path(__file__).resolve().parent


class CMakeBuild(build_ext):
    def build_extension(self, ext: Extension) -> None:
        build = Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake", "-S", str(SOURCE), "-B", str(build),
            "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
            f"-DPython3_EXECUTABLE={sys.executable}",
            # The module alone: no tests, benchmarks or MPI.
            "-DTARNWICK_TESTS=OFF", "-DTARNWICK_BENCH=OFF", "-DTARNWICK_E2E=OFF", "-DTARNWICK_MPI=OFF",
        ]
        if shutil.which("ninja") and not (build / "CMakeCache.txt").exists():
            configure += ["-G", "Ninja"]
        subprocess.check_call(configure)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(min(os.cpu_count() or 1, 6)))
        subprocess.check_call(["cmake", "--build", str(build), "--target", "tarnwick_python", "-j", jobs])
        built = next((build / "python" / "tarnwick").glob("_tarnwick*.so"))
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    packages=["tarnwick"],
    package_dir={"": "python"},
    package_data={"tarnwick": ["py.typed", "_tarnwick.pyi"]},
    ext_modules=[Extension("tarnwick._tarnwick", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    zip_safe=False,
)

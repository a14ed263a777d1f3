"""The notebook under docs/ runs top to bottom in a kernel of this Python (whatever Jupyter
kernels the machine has), and fails on any cell's error."""

from __future__ import annotations

import json
import os
import sys
from pathlib import Path

import pytest

NOTEBOOK = Path(__file__).resolve().parents[2] / "docs" / "tarnwick.ipynb"


def test_the_notebook_runs_top_to_bottom(tmp_path, monkeypatch):
    nbformat = pytest.importorskip("nbformat", reason="Debian's python3-nbformat is not installed")
    nbclient = pytest.importorskip("nbclient", reason="Debian's python3-nbclient is not installed")
    pytest.importorskip("ipykernel", reason="Debian's python3-ipykernel is not installed")
    # A kernel of this very interpreter, found before any other on the machine.
    kernel = tmp_path / "jupyter" / "kernels" / "tarnwick-test"
    kernel.mkdir(parents=True)
    kernel_spec = {"argv": [sys.executable, "-m", "ipykernel_launcher", "-f", "{connection_file}"],
            "display_name": "tarnwick test", "language": "python"}
    (kernel / "kernel.json").write_text(json.dumps(kernel_spec))
    monkeypatch.setenv("JUPYTER_PATH", str(tmp_path / "jupyter"))
    monkeypatch.setenv("JUPYTER_RUNTIME_DIR", str(tmp_path / "runtime"))
    monkeypatch.setenv("IPYTHONDIR", str(tmp_path / "ipython"))
    monkeypatch.setenv("MPLCONFIGDIR", str(tmp_path / "matplotlib"))
    monkeypatch.setenv("PYDEVD_DISABLE_FILE_VALIDATION", "1")  # the kernel's debugger, quiet
    monkeypatch.delenv("MPLBACKEND", raising=False)  # the kernel's own inline backend

    notebook = nbformat.read(NOTEBOOK, as_version=4)
    client = nbclient.NotebookClient(notebook, timeout=600, kernel_name="tarnwick-test",
                                     resources={"metadata": {"path": str(tmp_path)}})
    client.execute()  # raises CellExecutionError at the first cell that fails

    outputs = [output for cell in notebook.cells if cell.cell_type == "code" for output in cell.outputs]
    assert not [o for o in outputs if o.output_type == "error"]
    # The program's pictures and matplotlib's figures reached the notebook as PNGs.
    pictures = [o for o in outputs if "image/png" in o.get("data", {})]
    assert len(pictures) >= 5, [o.output_type for o in outputs]

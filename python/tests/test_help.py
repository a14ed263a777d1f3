"""help() and an editor can explain everything the package offers: each public call has a
docstring, a type for every argument and for its result, and the defaults show the command's."""

from __future__ import annotations

import inspect
import pydoc

import pytest

import tarnwick

CALLS = [name for name in tarnwick.__all__ if callable(getattr(tarnwick, name))]


@pytest.mark.parametrize("name", CALLS)
def test_every_call_is_documented_and_typed(name):
    call = getattr(tarnwick, name)
    assert len(inspect.getdoc(call) or "") > 40, name
    if inspect.isclass(call):
        members = [m for n, m in vars(call).items() if callable(m) and not n.startswith("__")]
        assert members and all(inspect.getdoc(m) or n.startswith("_") for n, m in vars(call).items()
                               if callable(m) and not n.startswith("__"))
        return
    signature = inspect.signature(call)
    assert signature.return_annotation is not inspect.Signature.empty, name
    for parameter in signature.parameters.values():
        assert parameter.annotation is not inspect.Parameter.empty, f"{name}({parameter.name})"


def test_help_shows_the_arguments_and_the_programs_defaults():
    text = pydoc.render_doc(tarnwick.sweep, renderer=pydoc.plaintext)
    for shown in ["rate: 'str'", "seeds: 'Seeds' = range(0, 65536)", "cull: 'int' = 20", "crossover: 'int' = 100",
                  "threads: 'Optional[int]' = None", "progress: 'bool' = True", "-> 'pandas.DataFrame'"]:
        assert shown in text, shown
    assert "from_generation: 'int' = 50" in pydoc.render_doc(tarnwick.balance, renderer=pydoc.plaintext)
    assert tarnwick.__doc__ and "tarnwick.sweep" in tarnwick.__doc__

// The model's calls of the Python module: the rate rule, one run, the matrix of runs, and the
// sweep, balance and atlas tables, each read from the flags that the command takes, spelt as it
// spells them ({"--rate": "0.1", "--cull": "20"}), so that defaults and refusals are the command's.
#pragma once

#include <pybind11/pybind11.h>

void BindModelCalls(pybind11::module_& module);

// The pictures of the Python module: a run drawn as the program's graph shows it (tarnwick-sim
// plot) and the band pictures of a sweep and of the balance (their --out), each as PNG bytes, the
// command's own, and as pixels.
#pragma once

#include <pybind11/pybind11.h>

void BindPictureCalls(pybind11::module_& module);

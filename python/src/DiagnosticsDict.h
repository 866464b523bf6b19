#pragma once

#include <pybind11/pybind11.h>

#include "model/Global.h"
#include "model/LawSettings.h"

namespace orb::python {

// The scene figures of g under s (energies, momentum, centre, closest pair,
// whether the law conserves energy and momentum) as a Python dict; every
// value that is a number of the scene is a numpy longdouble, bit for bit.
pybind11::dict DiagnosticsDict(const Global& g, const LawSettings& s);

}  // namespace orb::python

#pragma once

#include <pybind11/pybind11.h>

namespace orb::python {

// Adds SceneCore, the scene the Python class orbilume.Scene wraps, and the
// reading and writing of scene files to the module.
void BindScene(pybind11::module_& m);

}  // namespace orb::python

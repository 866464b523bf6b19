#pragma once

#include <pybind11/pybind11.h>

namespace orb::python {

// Adds the pictures and movies of scenes (render, render_png, MovieWriter),
// drawn from a scene's record as the window draws the scene.
void BindRender(pybind11::module_& m);

}  // namespace orb::python

#pragma once

#include <pybind11/pybind11.h>

#include "storage/SceneFile.h"

namespace orb::python {

namespace py = pybind11;

// A failed file operation as the Python layer turns it into an OSError:
// (errno or 0, the system's reason, the library's whole message). The
// library's result names no errno, so it is found again from the reason.
py::tuple FileFailure(const IoResult& result);

}  // namespace orb::python

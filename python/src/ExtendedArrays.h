#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <initializer_list>

#include "model/Extended.h"

namespace orb::python {

namespace py = pybind11;

// numpy's longdouble is the x87 80-bit type on x86-64 Linux: values cross
// between numpy and the state by copying their bytes, never by arithmetic,
// so every bit pattern (signalling NaNs included) arrives as it left.
static_assert(sizeof(long double) == 16, "numpy's longdouble must be the x87 type stored in 16 bytes");

// A numpy longdouble scalar with value's bits.
py::object ExtendedScalar(Extended value);

// The value of a numpy longdouble scalar or 0-d array, bit for bit; TypeError
// for any other type (the Python layer converts first, exactly).
Extended ExtendedFromNumpy(const py::handle& value, const char* what);

// A new C-ordered numpy longdouble array of the given shape.
py::array_t<long double> NewExtendedArray(std::initializer_list<py::ssize_t> shape);

// value as a C-contiguous numpy longdouble array of exactly this shape:
// TypeError when it is no longdouble array, ValueError when the shape differs.
py::array_t<long double, py::array::c_style> ExtendedArrayOfShape(const py::handle& value,
                                                                  std::initializer_list<py::ssize_t> shape,
                                                                  const char* what);

// Copies one value by its bytes.
void CopyExtended(Extended& to, const long double& from);

}  // namespace orb::python

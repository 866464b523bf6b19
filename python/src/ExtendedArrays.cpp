/*
 * Moves 80-bit values between numpy objects and Extended by copying bytes. Single values pass
 * through a 0-d array in both directions, while whole arrays are checked for dtype and shape and
 * then handed on in C order. Input of another dtype is refused with TypeError instead of being
 * converted, so a Python float or a float64 cannot slip in as an exact value.
 */
#include "ExtendedArrays.h"

#include <cstring>
#include <string>
#include <vector>

namespace orb::python {

namespace {

bool IsExtendedArray(const py::handle& value) {
  // The type test must come first, because reinterpret_borrow checks nothing. The dtype is
  // compared by identity, which holds for numpy's built-in longdouble but not for a byte-swapped
  // one, whose bytes could not be copied as they stand.
  return py::isinstance<py::array>(value) &&
         py::reinterpret_borrow<py::array>(value).dtype().is(py::dtype::of<long double>());
}

std::string ShapeText(const py::ssize_t* shape, py::ssize_t ndim) {
  std::string text = "(";
  for (py::ssize_t i = 0; i < ndim; ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(shape[i]);
  }
  // Written as Python prints tuples: one dimension of 60 gives "(60,)", two can give "(60, 3)".
  return text + (ndim == 1 ? ",)" : ")");
}

}  // namespace

void CopyExtended(Extended& to, const long double& from) { std::memcpy(&to, &from, sizeof(Extended)); }

py::object ExtendedScalar(Extended value) {
  py::array_t<long double> holder{std::vector<py::ssize_t>{}};
  CopyExtended(*holder.mutable_data(), value);
  // Indexing a 0-d array with () gives its numpy scalar.
  return holder[py::tuple()];
}

Extended ExtendedFromNumpy(const py::handle& value, const char* what) {
  py::object array = py::reinterpret_borrow<py::object>(value);
  if (!py::isinstance<py::array>(array)) {
    // A numpy scalar becomes a 0-d array of its own type, its bytes unchanged.
    if (!py::isinstance(value, py::module_::import("numpy").attr("generic")))
      throw py::type_error(std::string(what) + " must be a numpy.longdouble");
    array = py::module_::import("numpy").attr("asarray")(value);
  }
  // A float64 scalar is a 0-d float64 array by now and fails here, as does a longdouble array of
  // shape (1,).
  if (!IsExtendedArray(array) || py::reinterpret_borrow<py::array>(array).ndim() != 0)
    throw py::type_error(std::string(what) + " must be a numpy.longdouble");
  Extended result;
  CopyExtended(result, *static_cast<const long double*>(py::reinterpret_borrow<py::array>(array).data()));
  return result;
}

py::array_t<long double> NewExtendedArray(std::initializer_list<py::ssize_t> shape) {
  return py::array_t<long double>(std::vector<py::ssize_t>(shape));
}

py::array_t<long double, py::array::c_style> ExtendedArrayOfShape(const py::handle& value,
                                                                  std::initializer_list<py::ssize_t> shape,
                                                                  const char* what) {
  if (!IsExtendedArray(value)) throw py::type_error(std::string(what) + " must be a numpy array of longdouble");
  const auto array = py::reinterpret_borrow<py::array>(value);
  const std::vector<py::ssize_t> wanted(shape);
  bool same = array.ndim() == static_cast<py::ssize_t>(wanted.size());
  // A different number of dimensions makes same false from the start, so shape(i) is not asked for
  // a dimension the array lacks.
  for (std::size_t i = 0; same && i < wanted.size(); ++i) same = array.shape(static_cast<py::ssize_t>(i)) == wanted[i];
  if (!same)
    throw py::value_error(std::string(what) + " must have the shape " +
                          ShapeText(wanted.data(), static_cast<py::ssize_t>(wanted.size())) + ", not " +
                          ShapeText(array.shape(), array.ndim()));
  // Same dtype: a strided array is copied into C order byte for byte.
  return py::array_t<long double, py::array::c_style>::ensure(array);
}

}  // namespace orb::python

// The compiled part of the Python package orbilume: the scene state, its
// files and its steps (SceneBinding), and the program's number text.
#include <pybind11/pybind11.h>

#include <string>

#include "ExtendedArrays.h"
#include "RenderBinding.h"
#include "SceneBinding.h"
#include "view/NumberText.h"

#ifndef ORB_VERSION
#define ORB_VERSION "unknown"
#endif

namespace py = pybind11;

namespace {

// The size counts UTF-8 bytes, so a single non-ASCII character is refused just like an empty
// string.
char SeparatorOf(const std::string& separator) {
  if (separator.size() != 1) throw py::value_error("the decimal separator must be one character");
  return separator[0];
}

}  // namespace

PYBIND11_MODULE(_orbilume, m) {
  m.doc() = "The exact core of Orbilume: scenes, files and steps in 80-bit extended precision.";
  orb::python::BindScene(m);
  orb::python::BindRender(m);
  // The program's version, as `tgrv --version` shows it.
  m.attr("__version__") = ORB_VERSION;

  m.def(
      "parse_number",
      [](const std::string& text, const std::string& separator) {
        const auto value = orb::ParseNumber(text, SeparatorOf(separator));
        if (!value) throw py::value_error(orb::InvalidNumberMessage(text));
        return orb::python::ExtendedScalar(*value);
      },
      py::arg("text"), py::arg("decimal_separator") = ".",
      "Reads number text as the window's fields read it, to the nearest numpy.longdouble.");

  m.def(
      "format_number",
      [](const py::handle& value, const std::string& separator) {
        return orb::FormatNumber(orb::python::ExtendedFromNumpy(value, "value"), SeparatorOf(separator));
      },
      py::arg("value"), py::arg("decimal_separator") = ".",
      "Shows a numpy.longdouble as the window shows numbers: 15 significant digits.");
}

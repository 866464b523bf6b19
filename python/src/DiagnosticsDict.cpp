/*
 * Turns the diagnostics of a scene into a Python dict. DiagnosticsDict runs DiagnoseScene once and
 * converts its result: extended scalars through ExtendedScalar, momentum and centre through Vector
 * into arrays of three, the rest directly. A closest pair with k = 0 means there is none and
 * becomes None.
 */
#include "DiagnosticsDict.h"

#include "ExtendedArrays.h"
#include "diagnostics/SceneDiagnostics.h"

namespace orb::python {

namespace {

py::array_t<long double> Vector(const std::array<Extended, 3>& v) {
  py::array_t<long double> array = NewExtendedArray({3});
  auto cells = array.mutable_unchecked<1>();
  // Copies element by element into the new array, so the result does not refer to v.
  for (py::ssize_t a = 0; a < 3; ++a) CopyExtended(cells(a), v[a]);
  return array;
}

}  // namespace

py::dict DiagnosticsDict(const Global& g, const LawSettings& s) {
  const SceneDiagnostics d = DiagnoseScene(g, s);
  py::dict figures;
  figures["kinetic"] = ExtendedScalar(d.kinetic);
  figures["potential"] = ExtendedScalar(d.potential);
  figures["total"] = ExtendedScalar(d.total);
  figures["momentum"] = Vector(d.momentum);
  figures["centre"] = Vector(d.centre);
  // Taon numbers as the window shows them; no pair with fewer than two taons.
  if (d.closest.k != 0)
    figures["closest_pair"] = py::make_tuple(d.closest.k, d.closest.j);
  else
    figures["closest_pair"] = py::none();
  // Tests the same k as above, so pair and distance are None together.
  figures["closest_distance"] = d.closest.k != 0 ? ExtendedScalar(d.closest.distance) : py::none();
  figures["conserved"] = d.conserving;
  figures["reason"] = d.reason;
  figures["present_taons"] = d.presentTaons;
  figures["present_pairs"] = d.presentPairs;
  figures["coincident_pairs"] = d.coincidentPairs;
  figures["finite"] = d.finite;
  return figures;
}

}  // namespace orb::python

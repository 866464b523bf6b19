/*
 * Lets Python hold a scene, read and edit it as numpy arrays, save it, step it and compare it with
 * another. Extended values cross in both directions as copied bytes, and taon slots 1 to 60 become
 * rows 0 to 59. Methods on an existing scene reach its state through BoundScene::State(), which
 * refuses while a step call runs with the GIL released. Stepping therefore checks the scene, marks
 * it busy, releases the GIL, and clears the mark once the GIL is held again. Divergence runs work
 * on private copies and need no such mark.
 */
#include "SceneBinding.h"

#include <pybind11/stl.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "DiagnosticsDict.h"
#include "ExtendedArrays.h"
#include "FileErrors.h"
#include "SceneCore.h"
#include "figures/SampleScenes.h"
#include "session/StopCondition.h"
#include "session/TwinRun.h"
#include "session/UlpDistance.h"
#include "storage/SampleCatalog.h"
#include "storage/SceneFile.h"
#include "storage/SceneRecord.h"

namespace orb::python {

namespace {

// A scene as Python holds it. `stepping` is read and written only with the
// GIL held: while one thread steps the scene with the GIL released, every
// other use of it is refused instead of reading a state half written.
struct BoundScene {
  explicit BoundScene(const Global& g) : core(g) {}
  SceneCore core;
  bool stepping = false;

  // The state, unless another thread is stepping it.
  Global& State() {
    // The check holds only for this moment, so the returned reference should be used without
    // giving up the GIL in between. pybind11 turns the exception into a Python RuntimeError.
    if (stepping) throw std::runtime_error("the scene is being stepped on another thread");
    return core.State();
  }
};

// How often a long call of step looks at Python's signals (Ctrl+C).
constexpr auto SignalCheckInterval = std::chrono::milliseconds(50);

// Starts from an opened scene's state, so fields that the record does not set have the values a
// scene has after opening.
Global StateFromRecord(const SceneRecord& record) {
  Global g = OpenedSceneState();
  UnpackScene(record, g);
  return g;
}

BoundScene FromBytes(const py::bytes& bytes) {
  const std::string_view data(bytes);
  const auto record =
      RecordFromBytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
  if (!record)
    throw py::value_error("a scene record has " + std::to_string(SceneRecordSize) + " bytes, this one " +
                          std::to_string(data.size()));
  return BoundScene(StateFromRecord(*record));
}

py::bytes RecordBytes(const Global& g) {
  const SceneRecord record = PackScene(g);
  // The explicit length matters: a record is binary and may contain zero bytes anywhere.
  return py::bytes(reinterpret_cast<const char*>(record.data()), record.size());
}

// The taon arrays of Global, indexed 1..60, as rows 0..59 of a 60 x 3 array.
using TaonColumn = TaonArray<Extended> Global::*;

// The pointers to members choose which three arrays fill the columns, so positions (X, Y, Z) and
// velocities (U, V, W) share this code. All 60 slots are written, whether or not a taon is present
// in them.
py::array_t<long double> TaonMatrix(const Global& g, TaonColumn x, TaonColumn y, TaonColumn z) {
  auto array = NewExtendedArray({MaxTaons, 3});
  auto out = array.mutable_unchecked<2>();
  for (int k = 1; k <= MaxTaons; ++k) {
    // Slot k goes to row k - 1: taon 1 to row 0, taon 60 to row 59. Copying bytes instead of
    // assigning keeps every bit pattern, signalling NaNs included.
    CopyExtended(out(k - 1, 0), (g.*x)[k]);
    CopyExtended(out(k - 1, 1), (g.*y)[k]);
    CopyExtended(out(k - 1, 2), (g.*z)[k]);
  }
  return array;
}

// Sets the current values of every slot and brings the next-step and plot
// values in line, as loading a scene does.
void SetTaonMatrix(Global& g, const py::handle& value, const char* what, TaonColumn x, TaonColumn y, TaonColumn z) {
  // Throws on a wrong type or shape before the first write, so a refused array leaves the scene as
  // it was.
  const auto array = ExtendedArrayOfShape(value, {MaxTaons, 3}, what);
  const auto in = array.unchecked<2>();
  for (int k = 1; k <= MaxTaons; ++k) {
    CopyExtended((g.*x)[k], in(k - 1, 0));
    CopyExtended((g.*y)[k], in(k - 1, 1));
    CopyExtended((g.*z)[k], in(k - 1, 2));
    // Must follow the three copies, since it brings the slot's other values in line with the ones
    // just set. Without it the next-step and plot values would still belong to the old scene.
    AlignCompanions(g, k);
  }
}

// One row for each group 1 to 3, with the columns A, B, C, D, F in that order. SetParameterMatrix
// lists its fields in the same order; changing only one of them would make a matrix read and
// written back swap parameters.
py::array_t<long double> ParameterMatrix(const Global& g) {
  auto array = NewExtendedArray({3, 5});
  auto out = array.mutable_unchecked<2>();
  for (int group = 1; group <= 3; ++group) {
    const GroupParameters p = ParametersOfGroup(g, group);
    const Extended values[5] = {p.A, p.B, p.C, p.D, p.F};
    for (int i = 0; i < 5; ++i) CopyExtended(out(group - 1, i), values[i]);
  }
  return array;
}

void SetParameterMatrix(Global& g, const py::handle& value) {
  const auto array = ExtendedArrayOfShape(value, {3, 5}, "params");
  const auto in = array.unchecked<2>();
  for (int group = 1; group <= 3; ++group) {
    GroupParameters p;
    // Pointers into p, so the loop below fills its fields in column order before the whole group
    // is stored at once.
    Extended* fields[5] = {&p.A, &p.B, &p.C, &p.D, &p.F};
    for (int i = 0; i < 5; ++i) CopyExtended(*fields[i], in(group - 1, i));
    SetParametersOfGroup(g, group, p);
  }
}

py::array_t<bool> PresenceArray(const Global& g) {
  py::array_t<bool> array(MaxTaons);
  auto out = array.mutable_unchecked<1>();
  // Any nonzero entry counts as present. SetPresence writes only 0 or 1, so a slot holding 2 would
  // read as True and come back as 1.
  for (int k = 1; k <= MaxTaons; ++k) out(k - 1) = g.TaonPresent[k] != 0;
  return array;
}

void SetPresence(Global& g, const py::handle& value) {
  // Only a numpy array whose dtype is already bool passes; an integer array of zeros and ones, or
  // a Python list, raises TypeError instead of being converted.
  if (!py::isinstance<py::array>(value) || !py::reinterpret_borrow<py::array>(value).dtype().is(py::dtype::of<bool>()))
    throw py::type_error("present must be a numpy array of bool");
  // Gives a C-contiguous array, so a strided slice of a bool array is accepted too. The shape is
  // checked before any slot changes.
  const auto array = py::array_t<bool, py::array::c_style>::ensure(value);
  if (array.ndim() != 1 || array.shape(0) != MaxTaons)
    throw py::value_error("present must have the shape (" + std::to_string(MaxTaons) + ",)");
  const auto in = array.unchecked<1>();
  for (int k = 1; k <= MaxTaons; ++k) g.TaonPresent[k] = in(k - 1) ? 1 : 0;
}

// Turns the plain numbers from Python into the law's settings. The range checks come first because
// the conditional expressions below treat whatever is left over as PES or taoscope: without them
// formula 7 would quietly mean PES.
LawSettings SettingsOf(int formula, int mode, bool cool, bool leaveOutT1, bool leaveOutT2, bool leaveOutT3) {
  if (formula < 0 || formula > 2) throw py::value_error("formula must be 0 (E), 1 (PE) or 2 (PES)");
  if (mode < 0 || mode > 1) throw py::value_error("mode must be 0 (gravoscope) or 1 (taoscope)");
  LawSettings s;
  s.formula = formula == 0 ? Formula::E : formula == 1 ? Formula::PE : Formula::PES;
  s.mode = mode == 0 ? DisplayMode::Gravoscope : DisplayMode::Taoscope;
  s.Cool = cool;
  s.LeaveOutT1 = leaveOutT1;
  s.LeaveOutT2 = leaveOutT2;
  s.LeaveOutT3 = leaveOutT3;
  return s;
}

// Makes the steps with the GIL released; Ctrl+C ends the call between two
// steps with KeyboardInterrupt, the scene holding the last complete step.
py::object EventTuple(const std::optional<StopEvent>& event) {
  // No event becomes None. Otherwise the order of the six entries is what the Python side unpacks,
  // and the value stays a longdouble scalar to keep its bits.
  if (!event) return py::none();
  return py::make_tuple(event->step, event->Message(), event->Reason(), ExtendedScalar(event->value), event->k,
                        event->j);
}

// Works in three stages: with the GIL held it checks the arguments and prepares the watch, then it
// steps with the GIL released, then it takes the GIL back to build the result. Zero steps are
// allowed. A bad condition text raises ValueError before the scene changes.
py::tuple Step(BoundScene& scene, std::int64_t n, const LawSettings& s, int threads, const std::string& until) {
  if (n < 0) throw py::value_error("the number of steps must be 0 or more, not " + std::to_string(n));
  std::optional<StopWatch> watch;
  if (!until.empty()) {
    const StopConditionParse parsed = ParseStopCondition(until);
    if (!parsed.condition) throw py::value_error("until '" + until + "': " + parsed.error);
    watch.emplace(*parsed.condition, s);
    // Shows the watch the state before the first step. This also refuses a busy scene, but only
    // when a condition was given, so the check below is still needed.
    watch->Start(scene.State());
  }
  scene.State();  // refuses a scene another thread is stepping
  // Set while the GIL is still held and directly after the check, so two threads cannot both find
  // the scene free and step it together.
  scene.stepping = true;
  StepRun run;
  bool signalled = false;
  {
    py::gil_scoped_release release;
    auto lastCheck = std::chrono::steady_clock::now();
    // The engine calls this function back during the run, and a false result ends it. The interval
    // keeps the cost low: if steps took 1 ms, the GIL would be taken about once in 50 steps, not
    // at each one.
    run = scene.core.Step(n, s, threads, [&] {
      const auto now = std::chrono::steady_clock::now();
      if (now - lastCheck < SignalCheckInterval) return true;
      lastCheck = now;
      // PyErr_CheckSignals may run Python signal handlers, so it needs the GIL. A nonzero result
      // means that a handler raised; the exception stays pending in Python while the run winds
      // down.
      py::gil_scoped_acquire acquire;
      signalled = PyErr_CheckSignals() != 0;
      return !signalled;
    }, watch ? &*watch : nullptr);
  }
  // Cleared only after the block has ended and the GIL is held again, so no other thread sees the
  // scene as free while it is still being stepped.
  scene.stepping = false;
  // Picks up the exception left pending by the signal check. The steps already made stay in the
  // scene, though their count is not returned.
  if (signalled) throw py::error_already_set();
  // With a condition met, the third entry carries the event; otherwise it is None. A fault is
  // reported as a flag, not raised.
  return py::make_tuple(run.stepsDone, run.faulted, EventTuple(run.event));
}

// Steps copies of a and b in lockstep with the GIL released: the columns of
// the rows (max_ulp as decimal texts, since it may pass 64 bits), the scene
// whose step faulted (0, 1 or 2) and the steps both made.
py::tuple Diverge(BoundScene& a, BoundScene& b, std::int64_t steps, std::int64_t every, const LawSettings& s,
                  int threads) {
  if (steps < 0) throw py::value_error("the number of steps must be 0 or more, not " + std::to_string(steps));
  if (every < 1) throw py::value_error("every must be 1 or more, not " + std::to_string(every));
  // Reading through State() refuses either scene while it is being stepped. From here on only the
  // local copies change, so a and b may be used by other threads, or even be the same scene.
  SceneCore twinA(a.State()), twinB(b.State());
  twinA.Engine().SetThreads(threads);
  twinB.Engine().SetThreads(threads);
  // The rows are gathered in plain C++ containers because the callback runs without the GIL, when
  // no Python object may be created. They become arrays and lists after the block.
  std::vector<std::int64_t> step;
  std::vector<std::string> maxUlp, quantity, note;
  std::vector<int> taon;
  std::vector<Extended> distance, logDistance;
  TwinRunOutcome outcome;
  {
    py::gil_scoped_release release;
    outcome = RunTwins(twinA.Engine(), twinA.State(), twinB.Engine(), twinB.State(), s, steps, every,
                       [&](const TwinDivergence& d) {
                         step.push_back(d.step);
                         maxUlp.push_back(WholeNumberText(d.maxUlp));
                         taon.push_back(d.taon);
                         // Taon 0 stands for no taon, so the quantity of that row is left empty.
                         quantity.push_back(d.taon != 0 ? TwinQuantityName(d.quantity) : "");
                         distance.push_back(d.positionDistance);
                         logDistance.push_back(d.log10PositionDistance);
                         std::string text;
                         // Joins the notes with a separator between them only: two notes "a" and
                         // "b" give "a; b", and no notes give an empty text.
                         for (const std::string& n : d.notes) text += (text.empty() ? "" : "; ") + n;
                         note.push_back(text);
                         return true;
                       });
  }
  // Makes a one-dimensional longdouble array from a column, byte by byte, so that NaNs and the
  // last bits of the distances survive.
  const auto extendedColumn = [](const std::vector<Extended>& values) {
    auto array = NewExtendedArray({static_cast<py::ssize_t>(values.size())});
    auto out = array.mutable_unchecked<1>();
    for (std::size_t i = 0; i < values.size(); ++i) CopyExtended(out(static_cast<py::ssize_t>(i)), values[i]);
    return array;
  };
  // The integer arrays copy the vectors' data, so they do not depend on these locals after the
  // return. The text columns become Python lists. Every column has one entry per reported row, and
  // the last two entries describe the whole run.
  return py::make_tuple(py::array_t<std::int64_t>(static_cast<py::ssize_t>(step.size()), step.data()), maxUlp,
                        py::array_t<int>(static_cast<py::ssize_t>(taon.size()), taon.data()), quantity,
                        extendedColumn(distance), extendedColumn(logDistance), note, outcome.faultedScene,
                        outcome.stepsDone);
}

}  // namespace

// Registers the functions and the class on the module. File operations take paths as bytes, so
// names that are not valid text still work, and they return failures as tuples for the Python
// layer to raise.
void BindScene(py::module_& m) {
  m.attr("RECORD_SIZE") = SceneRecordSize;
  m.attr("TAON_COUNT") = MaxTaons;

  m.def(
      "read_record",
      [](const py::bytes& path) -> py::tuple {
        SceneRecord record;
        // The record is handed out only on success; a failure gives None in its place, so exactly
        // one of the two entries is None.
        const IoResult read = ReadSceneRecord(std::string(path), record);
        if (!read.ok()) return py::make_tuple(py::none(), FileFailure(read));
        return py::make_tuple(py::bytes(reinterpret_cast<const char*>(record.data()), record.size()), py::none());
      },
      py::arg("path"),
      "Reads the first record of a scene file: (record, None), or (None, (errno, reason, message)).");

  m.def(
      "write_file",
      [](const py::bytes& path, const py::bytes& data) -> py::object {
        // Copied while the GIL is held, since reading a Python object needs it. The write below
        // then uses only C++ memory and the bytes object's fixed buffer.
        const std::string name(path);
        // The bytes object is immutable and held by the caller: read without
        // the lock, so that other Python threads (a sweep's Dask client
        // fetching results) run while the file is written and synced.
        const std::string_view bytes(data);
        IoResult written;
        {
          py::gil_scoped_release release;
          written = WriteFileAtomically(name, bytes.data(), bytes.size());
        }
        // Outside the block on purpose: FileFailure creates Python objects and needs the GIL back.
        if (!written.ok()) return FileFailure(written);
        return py::none();
      },
      py::arg("path"), py::arg("data"),
      "Writes the bytes through a temporary file and a rename: None, or (errno, reason, message).");

  m.def(
      "sample_catalog",
      [](const py::bytes& installed) -> py::tuple {
        const SampleCatalog catalog = FindSampleCatalog(std::string(installed));
        py::list samples;
        for (const SampleScene& s : catalog.samples) {
          py::list leaveOut;
          // Collects the numbers of the terms left out: with LeaveOutT1 and LeaveOutT3 set, the
          // tuple is (1, 3).
          for (auto [number, left] : {std::pair{1, s.law.LeaveOutT1}, {2, s.law.LeaveOutT2}, {3, s.law.LeaveOutT3}})
            if (left) leaveOut.append(number);
          samples.append(py::make_tuple(s.name, py::bytes(catalog.pathOf(s)), static_cast<int>(s.law.formula),
                                        static_cast<int>(s.law.mode), py::tuple(leaveOut), s.title));
        }
        // The problem text is returned beside the list instead of being raised, so the caller
        // decides what to do with it.
        return py::make_tuple(samples, catalog.problem);
      },
      py::arg("installed"),
      "The sample scenes of the first folder that lists them, `installed` or the source tree's: "
      "([(name, path, formula, mode, leave_out, title)], problem).");

  m.def(
      "diverge",
      [](BoundScene& a, BoundScene& b, std::int64_t steps, std::int64_t every, int formula, int mode, bool cool,
         bool leaveOutT1, bool leaveOutT2, bool leaveOutT3, int threads) {
        // The settings are checked while the arguments are built, so a bad formula or mode raises
        // before either scene is copied.
        return Diverge(a, b, steps, every, SettingsOf(formula, mode, cool, leaveOutT1, leaveOutT2, leaveOutT3),
                       threads);
      },
      py::arg("a"), py::arg("b"), py::arg("steps"), py::arg("every"), py::arg("formula"), py::arg("mode"),
      py::arg("cool"), py::arg("leave_out_t1"), py::arg("leave_out_t2"), py::arg("leave_out_t3"), py::arg("threads"),
      "Steps copies of two scenes in lockstep: (step, max_ulp texts, taon, quantity, position_distance, "
      "log10_position_distance, note, faulted scene 0/1/2, steps done).");

  // Calls that edit a scene write straight into its live state; the arrays handed out are copies,
  // so changing one in Python has no effect until it is passed to the matching setter.
  py::class_<BoundScene>(m, "SceneCore", "The state of one scene and the engine that steps it.")
      .def(py::init([] { return BoundScene(StateFromRecord(SceneRecord{})); }),
           "A scene of 3824 zero bytes, as the window holds it once opened.")
      .def_static("from_record", &FromBytes, py::arg("record"),
                  "The scene of a record (its first 3824 bytes), as the window holds it once opened.")
      .def_static("square", [] { return BoundScene(MakeEasySquareScene()); }, "The easy square.")
      .def_static("sixty", [] { return BoundScene(MakeSixtyTaonScene()); }, "The sixty-taon sample scene.")
      .def("copy", [](BoundScene& self) { return BoundScene(self.State()); },
           "The same state with an engine of its own.")
      .def("record", [](BoundScene& self) { return RecordBytes(self.State()); }, "The packed 3824-byte record.")
      .def(
          "save",
          [](BoundScene& self, const py::bytes& path) -> py::object {
            // Unlike write_file, this keeps the GIL, because it reads the live state, which
            // another thread could otherwise edit during the write.
            const IoResult written = WriteSceneFile(std::string(path), self.State());
            if (!written.ok()) return FileFailure(written);
            return py::none();
          },
          py::arg("path"), "Writes the scene file atomically: None, or (errno, reason, message).")
      .def("dt", [](BoundScene& self) { return ExtendedScalar(self.State().Dt); })
      .def("set_dt", [](BoundScene& self, const py::handle& v) { self.State().Dt = ExtendedFromNumpy(v, "dt"); })
      .def("params", [](BoundScene& self) { return ParameterMatrix(self.State()); })
      .def("set_params", [](BoundScene& self, const py::handle& v) { SetParameterMatrix(self.State(), v); })
      .def("present", [](BoundScene& self) { return PresenceArray(self.State()); })
      .def("set_present", [](BoundScene& self, const py::handle& v) { SetPresence(self.State(), v); })
      .def("positions",
           [](BoundScene& self) { return TaonMatrix(self.State(), &Global::X, &Global::Y, &Global::Z); })
      .def("set_positions",
           [](BoundScene& self, const py::handle& v) {
             SetTaonMatrix(self.State(), v, "positions", &Global::X, &Global::Y, &Global::Z);
           })
      .def("velocities",
           [](BoundScene& self) { return TaonMatrix(self.State(), &Global::U, &Global::V, &Global::W); })
      .def("set_velocities",
           [](BoundScene& self, const py::handle& v) {
             // Takes the same path as positions, including the alignment of each slot's companion
             // values.
             SetTaonMatrix(self.State(), v, "velocities", &Global::U, &Global::V, &Global::W);
           })
      .def_property(
          "step_count", [](BoundScene& self) { return self.State().StepCount; },
          [](BoundScene& self, std::int32_t count) { self.State().StepCount = count; })
      .def(
          "step",
          [](BoundScene& self, std::int64_t n, int formula, int mode, bool cool, bool leaveOutT1, bool leaveOutT2,
             bool leaveOutT3, int threads, const std::string& until) {
            return Step(self, n, SettingsOf(formula, mode, cool, leaveOutT1, leaveOutT2, leaveOutT3), threads, until);
          },
          py::arg("n"), py::arg("formula"), py::arg("mode"), py::arg("cool"), py::arg("leave_out_t1"),
          py::arg("leave_out_t2"), py::arg("leave_out_t3"), py::arg("threads"), py::arg("until") = "",
          "Makes up to n steps, stopping after the first step after which `until` holds (empty: no condition): "
          "(steps done, whether the next one faulted, the event as (step, message, reason, value, k, j) or None).")
      .def(
          "diagnostics",
          [](BoundScene& self, int formula, int mode, bool cool, bool leaveOutT1, bool leaveOutT2, bool leaveOutT3) {
            // Works on the state as it is now, under settings given for this call only; the scene
            // itself stores no law settings here.
            return DiagnosticsDict(self.State(),
                                   SettingsOf(formula, mode, cool, leaveOutT1, leaveOutT2, leaveOutT3));
          },
          py::arg("formula"), py::arg("mode"), py::arg("cool"), py::arg("leave_out_t1"), py::arg("leave_out_t2"),
          py::arg("leave_out_t3"), "The scene figures under these settings, as a dict.");
}

}  // namespace orb::python

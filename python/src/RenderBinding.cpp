/*
 * Draws scenes for Python as pixel arrays, PNG bytes or movies. Each call brings a packed record
 * and a nine-entry view tuple, from which a fresh state and view are built, so nothing here refers
 * to a live scene object. The two picture functions make a renderer for one call and drop it
 * afterwards, while a MovieWriter keeps its recorder from opening through the steps to the finish.
 * File failures come back as values and bad arguments as Python exceptions.
 */
#include "RenderBinding.h"

#include <pybind11/numpy.h>

#include <cstring>
#include <memory>
#include <string>

#include "ExtendedArrays.h"
#include "FileErrors.h"
#include "render/HeadlessGui.h"
#include "render/MovieRecorder.h"
#include "render/SceneRenderer.h"
#include "storage/SceneRecord.h"

namespace orb::python {

namespace py = pybind11;

namespace {

// The state a record holds, as after opening its file: positions, presence
// and parameters exactly, everything a picture shows.
Global StateOf(const py::bytes& bytes) {
  // Borrows the bytes object's buffer without copying, so the view must not outlive the argument.
  const std::string_view data(bytes);
  const auto record =
      RecordFromBytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
  if (!record) throw py::value_error("a scene record has " + std::to_string(SceneRecordSize) + " bytes");
  // Unpacking writes over an opened scene's state, so whatever UnpackScene does not set keeps the
  // value it has there.
  Global g = OpenedSceneState();
  UnpackScene(*record, g);
  return g;
}

// The view from (theta, psi, phi, scale, pan_x, pan_y, numbers, mode,
// point_size), the numbers as numpy.longdouble.
ViewSettings ViewOf(const py::tuple& v) {
  // Checked first because the fixed indexes 0 to 8 below rely on it.
  if (v.size() != 9) throw py::value_error("a view has nine entries");
  ViewSettings view;
  view.theta = ExtendedFromNumpy(v[0], "theta");
  view.psi = ExtendedFromNumpy(v[1], "psi");
  view.phi = ExtendedFromNumpy(v[2], "phi");
  view.scale = ExtendedFromNumpy(v[3], "zoom");
  view.panX = ExtendedFromNumpy(v[4], "pan x");
  view.panY = ExtendedFromNumpy(v[5], "pan y");
  view.showNumbers = v[6].cast<bool>();
  // Only 1 selects the taoscope; every other integer gives the gravoscope.
  view.mode = v[7].cast<int>() == 1 ? DisplayMode::Taoscope : DisplayMode::Gravoscope;
  view.pointSize = v[8].cast<int>();
  return view;
}

// Runs before a renderer is made, so a bad size fails before any picture memory is needed. At the
// upper limit the RGB bytes alone are 16384 x 16384 x 3 = 805,306,368.
void CheckSize(int width, int height) {
  if (width < 1 || height < 1 || width > 16384 || height > 16384)
    throw py::value_error("a picture is 1 to 16384 pixels wide and high, not " + std::to_string(width) + " x " +
                          std::to_string(height));
}

// Returns a reference obtained from the renderer, so the caller must use the image while that
// renderer lives; both callers convert it at once. With fit, the given view is the input to
// fitted() and the result of that is drawn.
const QImage& Picture(SceneRenderer& renderer, const py::bytes& record, const py::tuple& view, bool fit) {
  const Global g = StateOf(record);
  const ViewSettings v = ViewOf(view);
  return renderer.render(g, fit ? renderer.fitted(g, v) : v);
}

// A run made into a movie or numbered pictures, frame by frame as Python
// steps the scene.
class MovieWriter {
 public:
  MovieWriter(const MovieSettings& settings) : recorder_(settings) {}
  py::object Open(const py::bytes& path, const py::bytes& record) {
    return Outcome(recorder_.Open(std::string(path), StateOf(record)));
  }
  py::object Step(std::int64_t made, const py::bytes& record) { return Outcome(recorder_.StepMade(made, StateOf(record))); }
  py::object Finish(std::int64_t made, const py::bytes& record, bool lastState) {
    return Outcome(recorder_.Finish(made, StateOf(record), lastState));
  }
  std::int64_t Frames() const { return recorder_.Frames(); }

 private:
  // A file failure becomes a returned tuple, not an exception, leaving the Python layer to raise
  // the OSError. A malformed record still raises ValueError from StateOf, before the recorder is
  // called.
  static py::object Outcome(const IoResult& result) {
    if (result.ok()) return py::none();
    return FileFailure(result);
  }
  MovieRecorder recorder_;
};

}  // namespace

void BindRender(py::module_& m) {
  m.def(
      "render",
      [](const py::bytes& record, int width, int height, const py::tuple& view, bool fit) {
        CheckSize(width, height);
        // Comes before the renderer because Qt needs a QGuiApplication for fonts and text.
        EnsureGuiApplication();
        SceneRenderer renderer(width, height);
        const std::vector<std::uint8_t> rgb = RgbBytes(Picture(renderer, record, view, fit));
        // Rows come first: a 640 x 480 picture has the shape (480, 640, 3) and 921,600 bytes. The
        // plain copy below relies on RgbBytes giving rows without padding.
        py::array_t<std::uint8_t> array({height, width, 3});
        std::memcpy(array.mutable_data(), rgb.data(), rgb.size());
        return array;
      },
      py::arg("record"), py::arg("width"), py::arg("height"), py::arg("view"), py::arg("fit"),
      "The picture of a scene record in a view: uint8 rows of red, green, blue.");

  m.def(
      "render_png",
      [](const py::bytes& record, int width, int height, const py::tuple& view, bool fit) {
        CheckSize(width, height);
        EnsureGuiApplication();
        SceneRenderer renderer(width, height);
        const std::string png = PngBytes(Picture(renderer, record, view, fit));
        // Built from the string with its length, so the zero bytes inside a PNG are kept.
        return py::bytes(png);
      },
      py::arg("record"), py::arg("width"), py::arg("height"), py::arg("view"), py::arg("fit"),
      "The same picture as the bytes of a PNG file.");

  py::class_<MovieWriter>(m, "MovieWriter")
      .def(py::init([](int width, int height, int fps, std::int64_t every, const py::tuple& view, bool fit,
                       std::size_t trails) {
             EnsureGuiApplication();
             MovieSettings s;
             s.format = {width, height, fps};
             s.every = every;
             s.view = ViewOf(view);
             s.fit = fit;
             s.trailLength = trails;
             // Handing over a pointer lets pybind11 own the writer without copying or moving the
             // recorder inside it.
             return std::make_unique<MovieWriter>(s);
           }),
           py::arg("width"), py::arg("height"), py::arg("fps"), py::arg("every"), py::arg("view"), py::arg("fit"),
           py::arg("trails"))
      .def("open", &MovieWriter::Open, py::arg("path"), py::arg("record"),
           "Opens the target and draws the first frame: None, or (errno, reason, message).")
      .def("step", &MovieWriter::Step, py::arg("made"), py::arg("record"),
           "After every step: trails, and a frame every `every` steps.")
      .def("finish", &MovieWriter::Finish, py::arg("made"), py::arg("record"), py::arg("last_state"),
           "Ends the movie and puts it in place.")
      .def_property_readonly("frames", &MovieWriter::Frames);
}

}  // namespace orb::python

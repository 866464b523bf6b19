#pragma once

#include <cstdint>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace orb {

// What File > "Export Movie..." records: the next `steps` steps or the run
// until Stop, at a size, a frame every `every` steps, `fps` frames a second.
struct MovieChoice {
  std::int64_t steps = 1000;
  bool untilStop = false;
  int width = 1280, height = 720;
  std::int64_t every = 1;
  int fps = 30;
};

// The dialog that asks for a MovieChoice. Its controls bear the names
// MovieSteps, MovieUntilStop, MovieSize, MovieEvery and MovieFps.
class MovieExportDialog : public QDialog {
  Q_OBJECT
 public:
  // `viewSize` is offered as a size too: the drawing area's, made even.
  MovieExportDialog(const MovieChoice& start, QSize viewSize, QWidget* parent = nullptr);
  MovieChoice choice() const;

 private:
  QSpinBox* steps_;
  QCheckBox* untilStop_;
  QComboBox* size_;
  QSpinBox* every_;
  QSpinBox* fps_;
};

}  // namespace orb

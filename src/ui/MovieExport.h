#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QObject>
#include <QPointer>

#include "model/Global.h"
#include "render/MovieRecorder.h"
#include "storage/FileIo.h"
#include "ui/MovieExportDialog.h"

class QProgressDialog;
class QWidget;

namespace orb {

// A run of the window recorded as a movie (File > "Export Movie..."): a
// frame of the state after every `every`-th step, in the view as it stood
// when the recording began, with its progress in a window of its own whose
// Cancel ends the run and the movie where they are. The movie is put in
// place when the run ends: at the chosen number of steps, at Stop, at
// Cancel or at a fault, it is a whole movie of the steps made.
class MovieExport : public QObject {
  Q_OBJECT
 public:
  // `stopRun` stops the window's run, as Stop does.
  MovieExport(const MovieChoice& choice, const MovieSettings& settings, std::function<void()> stopRun,
              QWidget* parent);
  ~MovieExport() override;

  // Opens the movie at path and makes its first frame from g; on failure
  // nothing is written.
  IoResult open(const std::string& path, const Global& g);
  // After every step of the run: a frame when one is due; stops the run
  // once the chosen steps are made or a frame could not be written.
  void stepMade(const Global& g);
  // The run ended: the movie ends with its last state (when the run ended
  // before the chosen steps) and is put in place.
  IoResult finish(const Global& g);

  std::int64_t frames() const { return recorder_.Frames(); }

 private:
  MovieChoice choice_;
  MovieRecorder recorder_;
  std::function<void()> stopRun_;
  QPointer<QProgressDialog> progress_;
  std::int32_t startCount_ = 0;
  std::int64_t made_ = 0;
  IoResult failure_;
};

}  // namespace orb

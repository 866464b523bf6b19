// The exports of the File menu: the drawing area as a PNG picture and the
// 60 taon slots as CSV text, for use in other programs, and a run as a movie
// (MovieExport). None changes the scene, its name or the start file; the
// picture and the listing work in either view and between two steps of a
// run, the movie in the taon view, during a run or starting one.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "render/MovieRecorder.h"
#include "storage/SceneFile.h"
#include "ui/CanvasWidget.h"
#include "ui/MainForm.h"
#include "ui/MovieExport.h"
#include "ui/MovieExportDialog.h"
#include "ui/RunFrames.h"
#include "ui/SceneNameText.h"
#include "ui/SightMenu.h"
#include "ui/UserPrompts.h"
#include "view/ListingCsv.h"
#include "view/ViewSettings.h"

namespace orb {

void TMainForm::ExportPicture1Click() {
  // A window shrunk to its bottom panel has no drawing area; its image
  // then holds one stale pixel, which is no picture of the view.
  if (canvas_->width() <= 0 || canvas_->height() <= 0) {
    prompts_.showError(this, QStringLiteral("Cannot export the picture: the drawing area is empty"));
    return;
  }
  // Taken before the dialog opens: the spin timer may redraw the view while
  // the dialog is shown. A deep copy, so that the view's own image is never
  // shared and the next drawing need not copy it.
  // During a run, the latest step's picture, drawn now if the screen has
  // not shown it yet.
  if (runFrames_ != nullptr) runFrames_->drawPending();
  const QImage picture = canvasImage().copy();
  const QString chosen = dialogs_.chooseExportFile(this, QStringLiteral("Export Picture"),
                                                   QStringLiteral("PNG images (*.png)"), QStringLiteral("png"));
  if (chosen.isEmpty()) return;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) {
    prompts_.showError(this, QStringLiteral("Cannot write '%1': the picture could not be encoded as PNG").arg(chosen));
    return;
  }
  writeExport(chosen, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void TMainForm::ExportListing1Click() {
  // Positions and velocities of the state as it stands: a run is held while
  // the dialog is open, so this is also what the file would get afterwards.
  const std::string text = ListingCsv(g_);
  const QString chosen = dialogs_.chooseExportFile(this, QStringLiteral("Export Listing"),
                                                   QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
  if (chosen.isEmpty()) return;
  writeExport(chosen, text.data(), text.size());
}

void TMainForm::ExportMovie1Click() {
  // A movie is of taons that move: the figure has no run, and one movie is
  // recorded at a time.
  if (g_.SpiralMode || movieExport_) return;
  MovieExportDialog dialog(movieChoice_, canvas_->size(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  const MovieChoice last = movieChoice_ = dialog.choice();
  const QString chosen = dialogs_.chooseExportFile(this, QStringLiteral("Export Movie"),
                                                   QStringLiteral("Movies (*.mp4 *.webm)"), QStringLiteral("mp4"));
  if (chosen.isEmpty()) return;
  // The view as it stands, about the middle of the movie's frames.
  MovieSettings settings;
  settings.format = {last.width, last.height, last.fps};
  settings.every = last.every;
  const int pointSize = sight_ ? sight_->pointSize() : ViewSettings::DefaultPointSize;
  settings.view = ViewSettingsOf(g_, lawSettings().mode, pointSize);
  if (Trails1->isChecked()) settings.trailLength = work_.Trails().length();
  auto* movie = new MovieExport(last, settings, [this] {
    if (!g_.Stopped) enterIdleControls();  // as Stop does
  }, this);
  if (const IoResult opened = movie->open(FileSystemName(chosen), g_); !opened.ok()) {
    delete movie;
    showIoError(opened.error);
    return;
  }
  movieExport_ = movie;
  const auto steps = connect(this, &TMainForm::stepCompleted, movie, [this, movie] { movie->stepMade(g_); });
  connect(this, &TMainForm::runEnded, movie, [this, movie, steps] {
    disconnect(steps);
    const IoResult finished = movie->finish(g_);
    movieExport_ = nullptr;
    movie->deleteLater();
    if (!finished.ok()) showIoError(finished.error);
  });
  // The run the movie records, unless one is going.
  if (g_.Stopped) GoClick();
}

void TMainForm::writeExport(const QString& chosen, const void* data, std::size_t size) {
  // Through a temporary file and a rename: a failed export leaves no part
  // file behind and an older file of that name whole; a device, FIFO or
  // folder of that name is refused and left as it is.
  if (const IoResult written = WriteFileAtomically(FileSystemName(chosen), data, size); !written.ok())
    showIoError(written.error);
}

}  // namespace orb

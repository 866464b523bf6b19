// The exports of the File menu: the drawing area as a PNG picture and the
// 60 taon slots as CSV text, for use in other programs. Neither changes the
// scene, its name or the start file; both work in either view and between
// two steps of a run.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "storage/SceneFile.h"
#include "ui/CanvasWidget.h"
#include "ui/MainForm.h"
#include "ui/SceneNameText.h"
#include "ui/UserPrompts.h"
#include "view/ListingCsv.h"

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

void TMainForm::writeExport(const QString& chosen, const void* data, std::size_t size) {
  // Through a temporary file and a rename: a failed export leaves no part
  // file behind and an older file of that name whole; a device, FIFO or
  // folder of that name is refused and left as it is.
  if (const IoResult written = WriteFileAtomically(FileSystemName(chosen), data, size); !written.ok())
    prompts_.showError(this, QString::fromStdString(written.error));
}

}  // namespace orb

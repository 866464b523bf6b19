/*
 * Builds a form for a movie's length, size and frame rate from a starting choice, and reads the
 * controls back into a new one. The controls are the only state: choice() takes whatever they hold
 * when it is called, whether or not the dialog was accepted.
 */
#include "ui/MovieExportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include "ui/DesignStyle.h"

namespace orb {

namespace {

// A count of steps: "1 step", "2 steps".
QSpinBox* StepsBox(QWidget* parent, const char* name, int high, int value) {
  QSpinBox* box = NamedSpinBox(parent, name, 1, high, value);
  auto suffix = [box](int n) { box->setSuffix(n == 1 ? QStringLiteral(" step") : QStringLiteral(" steps")); };
  // The box already holds its value before the connection is made, so no signal would set the
  // first suffix.
  suffix(value);
  QObject::connect(box, &QSpinBox::valueChanged, box, suffix);
  return box;
}

}  // namespace

MovieExportDialog::MovieExportDialog(const MovieChoice& start, QSize viewSize, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MovieExportDialog"));
  setWindowTitle(QStringLiteral("Export Movie"));
  // The upper bound fits an int and lies below the 2^30 cap that the progress dialog puts on its
  // maximum.
  steps_ = StepsBox(this, "MovieSteps", 1000000000, static_cast<int>(start.steps));
  untilStop_ = new QCheckBox(QStringLiteral("&Until Stop"), this);
  untilStop_->setObjectName(QStringLiteral("MovieUntilStop"));
  untilStop_->setChecked(start.untilStop);
  // toggled reports only later changes, so the starting state is set by hand.
  steps_->setEnabled(!start.untilStop);
  connect(untilStop_, &QCheckBox::toggled, steps_, [this](bool on) { steps_->setEnabled(!on); });

  size_ = new QComboBox(this);
  size_->setObjectName(QStringLiteral("MovieSize"));
  // Movies store colour at half the resolution: even sizes only.
  const QSize view(std::max(16, viewSize.width() & ~1), std::max(16, viewSize.height() & ~1));
  // Clearing the lowest bit rounds down: a drawing area of 801 x 603 gives a view of 800 x 602,
  // and no side goes below 16.
  for (const QSize s : {QSize(640, 360), QSize(1280, 720), QSize(1920, 1080), view}) {
    const QString text = QStringLiteral("%1 x %2").arg(s.width()).arg(s.height());
    if (size_->findText(text) < 0) size_->addItem(s == view ? text + QStringLiteral(" (the view)") : text, s);
  }
  // findData gives -1 for a size that is not offered; the first entry, 640 x 360, is then chosen.
  size_->setCurrentIndex(std::max(0, size_->findData(QSize(start.width, start.height))));
  every_ = StepsBox(this, "MovieEvery", 1000000, static_cast<int>(start.every));
  fps_ = NamedSpinBox(this, "MovieFps", 1, 240, start.fps);

  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("&Record the next:"), steps_);
  form->addRow(QString(), untilStop_);
  form->addRow(QStringLiteral("&Size:"), size_);
  form->addRow(QStringLiteral("A frame &every:"), every_);
  form->addRow(QStringLiteral("&Frames per second:"), fps_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

MovieChoice MovieExportDialog::choice() const {
  MovieChoice c;
  c.steps = steps_->value();
  c.untilStop = untilStop_->isChecked();
  // The size comes from the item's data, so the label can carry extra words without being parsed.
  const QSize size = size_->currentData().toSize();
  c.width = size.width();
  c.height = size.height();
  c.every = every_->value();
  c.fps = fps_->value();
  return c;
}

}  // namespace orb

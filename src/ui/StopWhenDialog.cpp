// View > "Stop When...".
#include "ui/StopWhenDialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orb {

StopWhenDialog::StopWhenDialog(QWidget* parent)
    : QDialog(parent), field_(new QLineEdit(this)), problem_(new QLabel(this)) {
  setObjectName(QStringLiteral("StopWhenDialog"));
  setWindowTitle(QStringLiteral("Stop When"));
  field_->setObjectName(QStringLiteral("StopCondition"));
  field_->setPlaceholderText(QStringLiteral("closest < 0.05 or step >= 100000"));
  problem_->setObjectName(QStringLiteral("StopProblem"));
  problem_->setStyleSheet(QStringLiteral("color: #800000"));
  problem_->setWordWrap(true);

  auto* intro = new QLabel(
      QStringLiteral("Runs stop after the first step after which the condition holds (empty: never). "
                     "Every figure is the exact one of the Diagnostics window."),
      this);
  intro->setWordWrap(true);
  auto* grammar = new QLabel(QString::fromStdString(StopConditionHelp("")), this);
  grammar->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Connected to this class's accept, so OK has to pass the parse before the dialog can close.
  connect(buttons, &QDialogButtonBox::accepted, this, &StopWhenDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &StopWhenDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addWidget(field_);
  layout->addWidget(problem_);
  layout->addWidget(grammar);
  layout->addWidget(buttons);
}

// An empty or blank text counts as a valid choice that clears the condition; a text that fails to
// parse leaves the condition and its text as they were and only changes the message.
bool StopWhenDialog::apply(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) {
    condition_.reset();
    applied_.clear();
    problem_->clear();
    return true;
  }
  const StopConditionParse parsed = ParseStopCondition(trimmed.toStdString());
  if (!parsed.condition) {
    problem_->setText(QString::fromStdString(parsed.error));
    return false;
  }
  // The condition and its text change together, and only after a successful parse, so
  // conditionText() keeps describing what condition() holds.
  condition_ = parsed.condition;
  applied_ = trimmed;
  problem_->clear();
  return true;
}

QString StopWhenDialog::problem() const { return problem_->text(); }

// The base accept, which closes the dialog, runs only when apply takes the text; otherwise the
// dialog stays up with the problem showing and the typed text still there to correct.
void StopWhenDialog::accept() {
  if (apply(field_->text())) QDialog::accept();
}

void StopWhenDialog::showEvent(QShowEvent* event) {
  // Shown again, the dialog starts from the condition that is set.
  field_->setText(applied_);
  // The message belonged to the text just replaced, perhaps one left behind by Cancel.
  problem_->clear();
  QDialog::showEvent(event);
}

}  // namespace orb

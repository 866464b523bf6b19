#pragma once

#include <optional>

#include <QDialog>

#include "session/StopCondition.h"

class QLabel;
class QLineEdit;

namespace orb {

// View > "Stop When...": the condition that ends the window's runs at an
// exact event, as tgrv run --until takes it ("closest < 0.05 or step >=
// 100000"). OK takes a condition only when it reads; a malformed one is
// shown with its place and the dialog stays open. An empty text clears it.
class StopWhenDialog : public QDialog {
  Q_OBJECT
 public:
  explicit StopWhenDialog(QWidget* parent = nullptr);

  // The condition the runs stop at, if one is set.
  const std::optional<StopCondition>& condition() const { return condition_; }
  // The text of the condition set ("" when none is).
  QString conditionText() const { return applied_; }

  // Takes `text` as OK does: false, keeping the condition set and showing
  // why, when it does not read.
  bool apply(const QString& text);

  // The text field and the line that says why a condition does not read.
  QLineEdit* field() const { return field_; }
  QString problem() const;

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* field_;
  QLabel* problem_;
  std::optional<StopCondition> condition_;
  QString applied_;
};

}  // namespace orb

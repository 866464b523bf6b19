#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace orb {

// Where a line edit draws its text: the style's contents rectangle less the
// field's text margins and the 2 pixels QLineEdit keeps on either side.
QRect FieldTextRect(const QLineEdit* field);

// The text a field shows while it does not have the focus: its whole text
// when that fits its text rectangle, else as much as fits followed by "…".
QString ShownFieldText(const QLineEdit* field);

// Keeps numbers readable in fields and labels too narrow for them: a watched
// field without the focus whose text does not fit draws it cut short with
// "…" (with the focus it scrolls as every field does, so it can be edited);
// a watched field or label without a tooltip of its own shows its whole
// text as the tooltip.
class FullTextWatcher : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Watches `field` from now on.
  void watch(QLineEdit* field);
  // Watches `label` from now on (tooltip only: a label is sized to its text).
  void watch(QLabel* label);
  // Watches every line edit below `root`.
  void watchFieldsOf(QWidget* root);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool paintElided(QLineEdit* field);
};

}  // namespace orb

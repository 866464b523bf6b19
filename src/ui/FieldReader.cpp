/*
 * Turns an edit field's text back into a number, comparing it with the target's own text before
 * parsing, so that the target is written only when the text differs and parses.
 */
#include "ui/FieldReader.h"

#include <optional>

#include <QLineEdit>

#include "ui/LocaleNumbers.h"
#include "ui/UserPrompts.h"

namespace orb {

bool ReadNumberField(const QLineEdit& field, Extended& target, UserPrompts& prompts, QWidget* parent) {
  const QString text = field.text();
  if (text == NumberToText(target)) return true;
  const std::optional<Extended> value = TextToNumber(text);
  if (!value && ShowsNonFiniteValue(text, target)) return true;
  if (!value) {
    prompts.showError(parent, InvalidNumberText(text));
    return false;
  }
  target = *value;
  return true;
}

}  // namespace orb

#pragma once

#include "model/Extended.h"

class QLineEdit;
class QWidget;

namespace orb {

class UserPrompts;

// Reads the number in `field` into `target`, for the main window's fields and
// the editor's alike. A field that shows `target` as it is keeps it exactly
// (reading the text back would round it to the 15 digits it is shown with),
// as does the text of a non-finite value itself; a text that is no number
// leaves `target`, shows the error box over `parent` and gives false.
bool ReadNumberField(const QLineEdit& field, Extended& target, UserPrompts& prompts, QWidget* parent);

}  // namespace orb

#pragma once

#include <QString>

#include "model/LawSettings.h"

namespace orb {

// The formula as its radio button names it, with the "PES" summands left
// out: "E", "PE", "PES", "PES without (2)', (3-:-5)'".
QString FormulaText(const LawSettings& s);

// "Gravoscope" or "Taoscope".
QString ModeText(DisplayMode mode);

// The whole law setting of the controls: the formula, the mode and "Cool"
// when ticked, such as "PES without (2)', Taoscope, Cool".
QString LawSettingsText(const LawSettings& s);

}  // namespace orb

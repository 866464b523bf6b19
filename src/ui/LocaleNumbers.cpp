/*
 * Passes numbers and their text through the view's formatter and parser with the locale's decimal
 * separator, asked for afresh at each conversion.
 */
#include "ui/LocaleNumbers.h"

#include <cmath>

#include <QLocale>

#include "view/NumberText.h"

namespace orb {

char LocaleDecimalSeparator() {
  const QString point = QLocale().decimalPoint();
  // A separator outside ASCII, such as U+066B, does not fit the char, so '.' replaces it.
  return point.size() == 1 && point.at(0).unicode() < 0x80 ? static_cast<char>(point.at(0).unicode()) : '.';
}

QString NumberToText(Extended value) {
  return QString::fromStdString(FormatNumber(value, LocaleDecimalSeparator()));
}

std::optional<Extended> TextToNumber(const QString& text) {
  return ParseNumber(text.toStdString(), LocaleDecimalSeparator());
}

// The match is exact: "INF" typed over a finite value gives false.
bool ShowsNonFiniteValue(const QString& text, Extended value) {
  return !std::isfinite(value) && text == NumberToText(value);
}

QString InvalidNumberText(const QString& text) {
  return QString::fromStdString(InvalidNumberMessage(text.toStdString()));
}

}  // namespace orb

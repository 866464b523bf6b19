// The law settings in the words of the controls that hold them.
#include "ui/LawSettingsText.h"

#include <QStringList>

namespace orb {

QString FormulaText(const LawSettings& s) {
  switch (s.formula) {
    case Formula::E: return QStringLiteral("E");
    case Formula::PE: return QStringLiteral("PE");
    // Only PES goes on to the summands: E and PE have returned by now, so a LeaveOut flag still
    // set with them does not show.
    case Formula::PES: break;
  }
  QString text = QStringLiteral("PES");
  QStringList without;
  if (s.LeaveOutT1) without << QStringLiteral("(1+6)'");
  if (s.LeaveOutT2) without << QStringLiteral("(2)'");
  if (s.LeaveOutT3) without << QStringLiteral("(3-:-5)'");
  if (!without.isEmpty()) text += QStringLiteral(" without ") + without.join(QStringLiteral(", "));
  return text;
}

QString ModeText(DisplayMode mode) {
  // Any mode but Taoscope reads as Gravoscope, so a new DisplayMode value needs its own case here.
  return mode == DisplayMode::Taoscope ? QStringLiteral("Taoscope") : QStringLiteral("Gravoscope");
}

QString LawSettingsText(const LawSettings& s) {
  QString text = FormulaText(s) + QStringLiteral(", ") + ModeText(s.mode);
  if (s.Cool) text += QStringLiteral(", Cool");
  return text;
}

}  // namespace orb

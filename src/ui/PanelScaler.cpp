#include "ui/PanelScaler.h"

#include <algorithm>

#include <QLabel>
#include <QWidget>

#include "view/PanelScale.h"

namespace orb {

PanelScaler::PanelScaler(QWidget* panel) : QObject(panel) {
  for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    controls_.push_back({w, w->geometry(), w->font(), w->testAttribute(Qt::WA_SetFont)});
}

void PanelScaler::apply(double scale) {
  if (scale == scale_) return;
  scale_ = scale;
  for (const Control& c : controls_) {
    QWidget* w = c.widget;
    if (!w) continue;
    if (scale == 1) {
      w->setFont(c.ownFont ? c.font : QFont());
      w->setGeometry(c.rect);
      continue;
    }
    QFont font = c.font;
    // The design's fonts are all in pixels.
    if (font.pixelSize() > 0) font.setPixelSize(ScaledLength(font.pixelSize(), scale));
    w->setFont(font);
    QRect r(ScaledLength(c.rect.x(), scale), ScaledLength(c.rect.y(), scale), ScaledLength(c.rect.width(), scale),
            ScaledLength(c.rect.height(), scale));
    // Fonts do not grow exactly in proportion: a label keeps room for its text.
    if (qobject_cast<QLabel*>(w)) r.setSize(r.size().expandedTo(w->sizeHint()));
    w->setGeometry(r);
  }
}

}  // namespace orb

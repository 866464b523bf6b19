/*
 * Builds two checkable actions and a submenu of exclusive point sizes, and places them in an
 * existing menu right behind a given action. The two toggles keep their state in the actions,
 * where the getters read it. The point size lives in a member instead, which a chosen size updates
 * before pointSizeChanged goes out, so a slot that calls pointSize() already gets the new value.
 */
#include "ui/SightMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "view/ViewSettings.h"

namespace orb {

SightMenu::SightMenu(QMenu* view, QAction* after, QObject* parent)
    : QObject(parent), pointSize_(ViewSettings::DefaultPointSize) {
  QAction* before = nullptr;
  const QList<QAction*> items = view->actions();
  const qsizetype at = items.indexOf(after);
  // Stays null when `after` is missing or last, and inserting before a null action appends to the
  // menu.
  if (at >= 0 && at + 1 < items.size()) before = items[at + 1];

  fitOnOpen_ = new QAction(QStringLiteral("Fit on &Open"), view);
  fitOnOpen_->setObjectName(QStringLiteral("FitOnOpen"));
  fitOnOpen_->setCheckable(true);
  followCentre_ = new QAction(QStringLiteral("Follow &Centre"), view);
  followCentre_->setObjectName(QStringLiteral("FollowCentre"));
  followCentre_->setCheckable(true);
  view->insertAction(before, fitOnOpen_);
  view->insertAction(before, followCentre_);

  auto* sizes = new QMenu(QStringLiteral("&Point Size"), view);
  sizes->setObjectName(QStringLiteral("PointSize"));
  auto* group = new QActionGroup(sizes);
  for (int size = 1; size <= ViewSettings::MaxPointSize; ++size) {
    QAction* a = sizes->addAction(QStringLiteral("&%1 pixel%2").arg(size).arg(size == 1 ? "" : "s"));
    a->setObjectName(QStringLiteral("PointSize%1").arg(size));
    a->setCheckable(true);
    a->setChecked(size == pointSize_);
    group->addAction(a);
    connect(a, &QAction::triggered, this, [this, size] {
      pointSize_ = size;
      emit pointSizeChanged(size);
    });
  }
  view->insertMenu(before, sizes);
}

bool SightMenu::fitOnOpen() const { return fitOnOpen_->isChecked(); }

bool SightMenu::followCentre() const { return followCentre_->isChecked(); }

}  // namespace orb

/*
 * Fills a menu with mutually exclusive thread settings and turns a click into threadsChosen with
 * the count captured for that item.
 */
#include "ui/ThreadsMenu.h"

#include <array>

#include <QActionGroup>

namespace orb {

ThreadsMenu::ThreadsMenu(int machineThreads, QWidget* parent) : QMenu(QStringLiteral("Th&reads"), parent) {
  setObjectName(QStringLiteral("Threads"));
  auto* group = new QActionGroup(this);
  const auto add = [&](const QString& text, int threads) {
    QAction* a = addAction(text);
    a->setObjectName(QStringLiteral("Threads%1").arg(threads));
    a->setCheckable(true);
    a->setChecked(threads == 0);
    group->addAction(a);
    connect(a, &QAction::triggered, this, [this, threads] { emit threadsChosen(threads); });
  };
  add(QStringLiteral("&Automatic"), 0);
  constexpr std::array<int, 4> Counts{1, 2, 4, 8};
  // The strict comparison leaves the machine's own count to the last item: with 4 threads the list
  // is Automatic, 1, 2, All (4).
  for (int n : Counts)
    if (n < machineThreads) add(QStringLiteral("&%1").arg(n), n);
  add(QStringLiteral("A&ll (%1)").arg(machineThreads), machineThreads);
}

}  // namespace orb

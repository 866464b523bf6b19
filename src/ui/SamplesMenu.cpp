/*
 * Fills a menu from a catalog of sample scenes and reports a choice by its index there. The menu
 * keeps its own catalog, unchanged after construction, so the indexes stay valid.
 */
#include "ui/SamplesMenu.h"

#include <utility>

namespace orb {

SamplesMenu::SamplesMenu(SampleCatalog catalog, QWidget* parent)
    : QMenu(QStringLiteral("Sa&mples"), parent), catalog_(std::move(catalog)) {
  setObjectName(QStringLiteral("Samples1"));
  if (catalog_.samples.empty()) {
    addAction(QString::fromStdString(catalog_.problem.empty() ? "No sample scenes" : catalog_.problem))
        ->setEnabled(false);
    return;
  }
  for (std::size_t i = 0; i < catalog_.samples.size(); ++i) {
    const SampleScene& s = catalog_.samples[i];
    QString title = QString::fromStdString(s.title);
    // A single & would mark a shortcut key; doubled, it is shown as itself. A first sample titled
    // "A & B" becomes "&1 A && B".
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Numbered for the keyboard: Alt+F, M, then the number.
    QAction* a = addAction(i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(title) : title);
    a->setObjectName(QStringLiteral("Sample_%1").arg(QString::fromStdString(s.name)));
    connect(a, &QAction::triggered, this, [this, i] { emit sampleChosen(static_cast<int>(i)); });
  }
}

bool SamplesMenu::holds(const std::string& path) const {
  for (const SampleScene& s : catalog_.samples)
    if (catalog_.pathOf(s) == path) return true;
  return false;
}

}  // namespace orb

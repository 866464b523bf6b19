/*
 * Shows one local help file at a time in a window that is reused: each call to showFile() loads
 * the file, takes the window title from it and brings the window to the front.
 */
#include "ui/HelpWindow.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace orb {

namespace {
// For a help file without a <title>.
constexpr QStringView kUntitledHelp = u"Orbilume Help";
}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(kUntitledHelp.toString());
  setModal(false);
  resize(560, 520);
  browser_->setObjectName(QStringLiteral("HelpBrowser"));
  browser_->setOpenExternalLinks(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
}

void HelpWindow::showFile(const QString& path) {
  shownFile_ = path;
  browser_->clearHistory();
  const QUrl url = QUrl::fromLocalFile(path);
  // Setting the source that is already shown would not read the file again, so the same path goes
  // through reload().
  if (browser_->source() == url)
    browser_->reload();
  else
    browser_->setSource(url);
  browser_->moveCursor(QTextCursor::Start);
  // Each file names itself in its own language.
  const QString title = browser_->documentTitle().trimmed();
  // The title can only be read once the document is loaded.
  setWindowTitle(title.isEmpty() ? kUntitledHelp.toString() : title);
  show();
  raise();
  activateWindow();
}

}  // namespace orb

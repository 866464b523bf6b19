#pragma once

#include <QDialog>

class QTextBrowser;

namespace orb {

// The help viewer: one HTML help file in a browser with its links, beside
// the main window (not modal).
class HelpWindow : public QDialog {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows the file from its beginning under its own <title> (the file's
  // language) and brings the window up.
  void showFile(const QString& path);

  // The file shown last.
  QString shownFile() const { return shownFile_; }

 private:
  QTextBrowser* browser_;
  QString shownFile_;
};

}  // namespace orb

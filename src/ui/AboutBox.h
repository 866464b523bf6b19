#pragma once

#include <QDialog>

namespace orb {

// The About box: the program's icon and picture, "Orbilume" and
// "Version 1.1" on a raised panel, and an "OK" button that closes it.
class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);
};

}  // namespace orb

/*
 * Builds the whole dialog in its constructor at fixed pixel positions, with no layout. Each widget
 * gets a Qt parent, so the dialog deletes them all with itself.
 */
#include "ui/AboutBox.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "ui/DesignStyle.h"

namespace orb {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About"));
  setFont(WindowFont());
  setFixedSize(343, 222);
  setModal(true);

  // Children of the panel are placed relative to it: the product name at x 88 lies at 96 in the
  // dialog.
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setGeometry(8, 8, 327, 161);

  const QIcon icon(QStringLiteral(":/orbilume/orbilume.png"));
  auto* programIcon = new QLabel(panel);
  programIcon->setObjectName(QStringLiteral("ProgramIcon"));
  programIcon->setPixmap(icon.pixmap(32, 32));
  programIcon->setGeometry(8, 8, 32, 32);

  auto* picture = new QLabel(panel);
  picture->setObjectName(QStringLiteral("Picture"));
  picture->setPixmap(icon.pixmap(33, 33));
  picture->setGeometry(8, 112, 33, 33);

  auto* productName = new QLabel(QStringLiteral("Orbilume"), panel);
  productName->setObjectName(QStringLiteral("ProductName"));
  productName->setFont(DesignFont(DesignFace::MsSerif, 24));
  // The label's own palette is copied and only its text role changed, so the other colours stay.
  QPalette red = productName->palette();
  red.setColor(QPalette::WindowText, ToQColor(colour::Red));
  productName->setPalette(red);
  productName->setGeometry(88, 16, 220, 32);

  auto* version = new QLabel(QStringLiteral("Version 1.1"), panel);
  version->setObjectName(QStringLiteral("Version"));
  version->setGeometry(88, 56, 200, 16);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  // Centred across the dialog: (343 - 75) / 2 = 134.
  ok->setGeometry(134, 180, 75, 25);
  // Enter presses the default button, and so closes the box.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace orb

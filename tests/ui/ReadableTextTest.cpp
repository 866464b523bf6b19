/*
 * Font metrics and style rectangles are used here to work out whether the texts of the main window
 * and the editor fit their controls, at the design size and at larger ones. Tests open the window,
 * mostly through openOnLongNumbers(), then change its size with resizeOuter() and measure.
 * CutTexts() gathers the misfits as strings, so comparing it with an empty list prints them on
 * failure. The first resizeOuter() call records the design size, so it must come before any other
 * resizing. Tooltips, Alt letters, the listing and the fitting of a scene are checked on the same
 * window.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>

#include "figures/SampleScenes.h"
#include "ui/FullTextWatcher.h"
#include "ui/ListingModel.h"
#include "ui/ResetButton.h"
#include "ui/MainFormFixture.h"
#include "view/PanelScale.h"

namespace orb::test {
namespace {

// The room a field has for its text, worked out as QLineEdit lays it out:
// the style's contents rectangle, the text margins, 2 pixels either side.
int TextRoom(const QLineEdit* field) {
  QStyleOptionFrame option;
  // initFrom() fills in the widget's general state, such as palette, font metrics and direction,
  // but no frame width, so lineWidth is set by hand before the style is asked for the contents.
  option.initFrom(field);
  option.rect = field->rect();
  option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
  const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
  const QMargins m = field->textMargins();
  return contents.width() - m.left() - m.right() - 4;
}

// The mark of the Alt letter takes no width of its own, so it must not be measured with the
// caption.
QString Plain(QString caption) { return caption.remove(QLatin1Char('&')); }

// Every text of the window's controls that is wider than its control and
// not shortened with "…": "name: text (width > room)".
QStringList CutTexts(QWidget* window) {
  QStringList cut;
  for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
    // isVisibleTo() asks whether the control would show with the window, so controls on a hidden
    // page are left out. The field with the focus is left out too.
    if (!field->isVisibleTo(window) || field->hasFocus()) continue;
    const QString shown = ShownFieldText(field);
    const int width = field->fontMetrics().horizontalAdvance(shown);
    // A shown text passes if it is the whole text or ends in the ellipsis; a shortened text
    // without that sign is reported even when it fits.
    const bool marked = shown == field->text() || shown.endsWith(QChar(0x2026));
    if (width > TextRoom(field) || !marked)
      cut << QStringLiteral("%1: %2 (%3 > %4)").arg(field->objectName(), shown).arg(width).arg(TextRoom(field));
  }
  for (QLabel* label : window->findChildren<QLabel*>()) {
    // A wrapping label spreads its text over several lines, so the width of the text on one line
    // says nothing about it.
    if (!label->isVisibleTo(window) || label->text().isEmpty() || label->wordWrap()) continue;
    const int width = label->fontMetrics().horizontalAdvance(label->text());
    if (width > label->contentsRect().width())
      cut << QStringLiteral("label %1: %2 (%3 > %4)")
                 .arg(label->objectName(), label->text())
                 .arg(width)
                 .arg(label->contentsRect().width());
  }
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(window) || button->text().isEmpty()) continue;
    // Buttons that a tab bar makes for itself are not captions of this window.
    if (qobject_cast<QTabBar*>(button->parentWidget())) continue;
    const int advance = button->fontMetrics().horizontalAdvance(Plain(button->text()));
    // Allows 4 pixels around the caption and, with an icon, its width and a gap of 4: a 40 pixel
    // caption beside a 16 pixel icon needs 64.
    int need = advance + 4 + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
      // The caption begins where the style puts it, right of the indicator.
      QStyleOptionButton option;
      option.initFrom(button);
      const QStyle::SubElement element =
          qobject_cast<QCheckBox*>(button) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
      // Replaces the estimate above, since the indicator's width and its gap to the text depend on
      // the style.
      need = button->style()->subElementRect(element, &option, button).left() + advance;
    }
    if (need > button->width())
      cut << QStringLiteral("button %1: %2 (%3 > %4)").arg(button->objectName(), button->text()).arg(need).arg(button->width());
  }
  return cut;
}

class ReadableTextTest : public MainFormTest {
 protected:
  // The window on a scene whose numbers have all 15 digits.
  void openOnLongNumbers() {
    Global scene = MakeEasySquareScene();
    // The current, next and plotted coordinate get the same value, so the scene is consistent
    // whichever of them is read.
    scene.X[1] = scene.XNext[1] = scene.PlotX[1] = 0.935087066578397L;
    scene.Y[2] = scene.YNext[2] = scene.PlotY[2] = -123.456789012345L;
    scene.B1 = 2.718L;
    // A third has no finite decimal form, so the field has to use all its 15 digits.
    scene.A2 = 1.0L / 3;
    writeStartFile(QFile::encodeName(writeScene(QStringLiteral("long.tgrv"), scene)));
    open();
  }
  // Resizes the window to an outer size as the design counts it: 604 x 431
  // is the window's design size, and a larger size is as much larger (a
  // test platform's frame may differ from a desktop's).
  void resizeOuter(int width, int height) {
    // A default QSize is empty, so only the first call stores the current size. Later calls
    // measure from that one and do not add up.
    if (designSize_.isEmpty()) designSize_ = form_->size();
    // For 1280 x 900 this adds 676 x 469 pixels to the recorded size, whatever frame the platform
    // draws.
    form_->resize(designSize_ + QSize(width - 604, height - 431));
    // Lets the layout react before the caller measures.
    QApplication::processEvents();
  }
  QSize designSize_;
};

TEST_F(ReadableTextTest, NoTextIsCutWithoutAMarkAtTheDesignSizeOrLarger) {
  openOnLongNumbers();
  // The design size comes first, so the check also covers the window with nothing added to it.
  for (QSize outer : {QSize(604, 431), QSize(1280, 900)}) {
    SCOPED_TRACE(outer.width());
    resizeOuter(outer.width(), outer.height());
    EXPECT_EQ(CutTexts(form_.get()), QStringList());
  }
}

TEST_F(ReadableTextTest, NoTextOfTheEditorIsCutWithoutAMark) {
  openOnLongNumbers();
  runNew([](TEditDlg& editor) {
    // The editor's controls need their final sizes before they are measured.
    QApplication::processEvents();
    EXPECT_EQ(CutTexts(&editor), QStringList());
  });
}

TEST_F(ReadableTextTest, ListingColumnsShareTheTableAtEverySize) {
  openOnLongNumbers();
  auto* table = child<QTableView>("DaonsTable");
  for (QSize outer : {QSize(604, 431), QSize(800, 600), QSize(1280, 900)}) {
    SCOPED_TRACE(outer.width());
    resizeOuter(outer.width(), outer.height());
    const int viewport = table->viewport()->width();
    // The columns fill the viewport exactly, without a gap at the right or a need to scroll
    // sideways.
    EXPECT_EQ(table->columnWidth(0) + table->columnWidth(1) + table->columnWidth(2), viewport);
    // The integer division leaves room for the remainder: a viewport of 350 asks for at least 116
    // a column, while the sum above still has to be met.
    for (int c = 0; c < 3; ++c) EXPECT_GE(table->columnWidth(c), viewport / 3) << c;
    // A number of 15 digits fits its column whole, with the delegate's margins.
    const QFontMetrics metrics(table->font());
    // cellText() counts rows and columns from 1, the table's columnWidth() from 0, so cell (1, 1)
    // belongs to column 0.
    EXPECT_LE(metrics.horizontalAdvance(form_->listing().cellText(1, 1)) + 6, table->columnWidth(0))
        << form_->listing().cellText(1, 1).toStdString();
    // The second value is the harder one, with a minus sign and three digits before the point.
    EXPECT_LE(metrics.horizontalAdvance(form_->listing().cellText(2, 2)) + 6, table->columnWidth(1));
  }
  EXPECT_EQ(form_->listing().cellText(1, 1), QStringLiteral("0.935087066578397"));
  EXPECT_EQ(table->textElideMode(), Qt::ElideRight);
  EXPECT_EQ(table->model()->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("0.935087066578397"));
}

TEST_F(ReadableTextTest, ALargerWindowShowsMoreRowsAndASmallerOneIsRefused) {
  openOnLongNumbers();
  auto* table = child<QTableView>("DaonsTable");
  auto* pan = child<QWidget>("Pan");
  auto* canvas = child<QWidget>("Canvas");
  auto* name = child<QLineEdit>("FName");
  const QRect designPan = pan->geometry(), designName = name->geometry(), designTable = table->geometry();
  EXPECT_EQ(designPan, QRect(0, 203, 596, 182));
  EXPECT_EQ(designName, QRect(0, 153, 350, 21));
  EXPECT_EQ(designTable.height(), 125);
  // The index of the row at the viewport's last pixel line, used as a measure of how many rows are
  // in view.
  const int designRows = table->rowAt(table->viewport()->height() - 1);

  resizeOuter(1280, 900);
  EXPECT_GT(table->height(), 2 * designTable.height());
  EXPECT_GT(table->rowAt(table->viewport()->height() - 1), 2 * designRows) << "more listing rows";
  EXPECT_GT(canvas->height(), 2 * 203) << "the drawing area keeps the larger share";
  // QRect::bottom() is the last line inside the rectangle, so 1 more is where the neighbour must
  // begin: view and panel touch without a gap.
  EXPECT_EQ(canvas->geometry().bottom() + 1, pan->y());
  EXPECT_EQ(pan->geometry().bottom() + 1, form_->centralWidget()->height());
  // The name stays just below the pages; Panel1's controls keep their design
  // places and sizes grown by the panel's scale, their fonts with them.
  EXPECT_EQ(name->y(), child<QWidget>("PageControl")->geometry().bottom() + 2);
  const double scale = PanelScaleFor(form_->centralWidget()->width(), pan->height());
  EXPECT_GT(scale, 1.2);
  auto* go = child<QWidget>("Go");
  // Each of the four design numbers is scaled on its own, so the expected place and size are
  // rounded separately.
  EXPECT_EQ(go->geometry(), QRect(ScaledLength(91, scale), ScaledLength(152, scale), ScaledLength(54, scale),
                                  ScaledLength(25, scale)));
  EXPECT_EQ(child<QWidget>("Label1")->font().pixelSize(), ScaledLength(13, scale));

  // Back at the design size everything is where it was; below it the window
  // keeps the design size, so that nothing overlaps.
  resizeOuter(604, 431);
  EXPECT_EQ(pan->geometry(), designPan);
  EXPECT_EQ(name->geometry(), designName);
  EXPECT_EQ(table->geometry(), designTable);
  EXPECT_EQ(go->geometry(), QRect(91, 152, 54, 25));
  EXPECT_EQ(child<QWidget>("Label1")->font().pixelSize(), 13);
  // A request below the design size must end at 596 x 385, which is the view's 203 plus the
  // panel's 182 in height.
  resizeOuter(500, 300);
  EXPECT_EQ(form_->centralWidget()->size(), QSize(596, 385));
  EXPECT_EQ(pan->geometry(), designPan);
}

TEST_F(ReadableTextTest, FitSceneBringsEveryTaonIntoTheDrawingArea) {
  openOnLongNumbers();
  for (QSize outer : {QSize(604, 431), QSize(1280, 900)}) {
    SCOPED_TRACE(outer.width());
    resizeOuter(outer.width(), outer.height());
    g().Scale = 9000;  // far too close: most taons off the area
    g().PanX = 400;
    // Redraws with the spoilt scale and pan first, so that the fit starts from a view that has
    // lost the scene.
    form_->RedrawView();
    triggerAction("FitScene");
    const QWidget* canvas = child<QWidget>("Canvas");
    for (int k = 1; k <= 4; ++k) {
      // Stops the test before a pixel is read at a position that was never worked out.
      ASSERT_TRUE(g().ScreenValid[k]) << k;
      EXPECT_GE(g().ScreenX[k], 0) << k;
      // The square is 2 pixels wide, so its left edge may be at most the width less 2; the same
      // holds for the height.
      EXPECT_LE(g().ScreenX[k] + 2, canvas->width()) << k;
      EXPECT_GE(g().ScreenY[k], 0) << k;
      EXPECT_LE(g().ScreenY[k] + 2, canvas->height()) << k;
      // The mask drops the alpha byte, which would make even opaque black differ from 0. Any
      // colour but black passes.
      EXPECT_NE(form_->canvasImage().pixel(g().ScreenX[k], g().ScreenY[k]) & 0xFFFFFFu, 0u) << "drawn " << k;
    }
  }
  EXPECT_EQ(child<QAction>("FitScene")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F8));
}

TEST_F(ReadableTextTest, TheVelocityResetLooksDisabledAndShowsYesNullWhole) {
  openOnLongNumbers();
  auto* reset = qobject_cast<ResetButton*>(child<QToolButton>("Null00"));
  ASSERT_NE(reset, nullptr);
  SetEnabledCaptionColour(reset, QColor(0x80, 0, 0));
  // The colour set for the enabled caption must stay out of the palette's disabled group, or both
  // states would look alike.
  EXPECT_NE(reset->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(0x80, 0, 0));
  reset->setEnabled(true);
  const QImage enabled = reset->grab().toImage();
  reset->setEnabled(false);
  const QImage disabled = reset->grab().toImage();
  EXPECT_FALSE(enabled == disabled) << "a disabled reset looks different";

  // "Yes Null" on two lines, each word whole inside the 17 x 23 button.
  reset->setText(QStringLiteral("Yes Null"));
  QFont f = reset->font();
  // captionPixelSize() depends on the caption, so it is asked after setText() and applied to a
  // copy of the font for measuring.
  f.setPixelSize(reset->captionPixelSize());
  EXPECT_GE(f.pixelSize(), 8) << "readable";
  const QFontMetrics metrics(f);
  for (const char* word : {"Yes", "Null"}) EXPECT_LE(metrics.horizontalAdvance(QLatin1String(word)), reset->width() - 2);
  // With a height of 23 and 1 pixel kept free at top and bottom, two lines have 21 pixels, so a
  // line may be at most 10 high.
  EXPECT_LE(2 * metrics.height(), reset->height() - 2);
  // The one-character caption keeps the button's own font.
  reset->setText(QStringLiteral("0"));
  EXPECT_EQ(reset->captionPixelSize(), 16);
}

TEST_F(ReadableTextTest, UsualContentShowsInFullAtTheDesignSize) {
  openOnLongNumbers();
  for (const char* name : {"EditB1", "EditB2", "EditB3", "EditA1", "EditDT"}) {
    auto* field = child<QLineEdit>(name);
    field->setText(QStringLiteral("2.718"));
    EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), TextRoom(field)) << name;
  }
  // The formula switches end before the controls right of them.
  for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3"}) {
    auto* box = child<QCheckBox>(name);
    QStyleOptionButton option;
    option.initFrom(box);
    // The caption's right end is the box's own x, plus the style's offset past the indicator, plus
    // the width of the text.
    const int textEnd = box->x() + box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).left() +
                        box->fontMetrics().horizontalAdvance(box->text());
    EXPECT_LE(textEnd, child<QRadioButton>("Exponential")->x()) << name;
  }
}

TEST_F(ReadableTextTest, FieldsAndLabelsGiveTheirWholeTextAsTooltip) {
  openOnLongNumbers();
  auto tipOf = [](QWidget* w) {
    QToolTip::hideText();
    // The help event is sent directly, so the test need not hover and wait for the tip; no visible
    // tip gives an empty string, which fails against a field with text.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  for (const char* name : {"EditB1", "EditA2", "EditDT", "FName"}) {
    auto* field = child<QLineEdit>(name);
    EXPECT_EQ(tipOf(field), field->text()) << name;
  }
  // Shows that the tip just compared held all 15 digits, not a shortened text.
  EXPECT_EQ(child<QLineEdit>("EditA2")->text(), QStringLiteral("0.333333333333333"));
  EXPECT_EQ(tipOf(child<QLabel>("LTime")), child<QLabel>("LTime")->text());
  // A control's own tooltip stays.
  EXPECT_EQ(tipOf(child<QToolButton>("Null00")), QStringLiteral("Make null of velocity"));
}

TEST_F(ReadableTextTest, EveryMenuAndItemHasItsOwnAltLetter) {
  open();
  auto mnemonic = [](const QString& text) {
    // Takes the character after the first '&' in lower case, so "&File" gives 'f'. Without a mark,
    // or with one at the very end, the result is a null QChar.
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
  };
  auto expectOwnLetters = [&](const QList<QAction*>& actions, const QString& where) {
    // The letters are gathered anew for each menu, so two different menus may use the same one.
    QString seen;
    for (const QAction* a : actions) {
      if (a->isSeparator()) continue;
      const QChar letter = mnemonic(a->text());
      EXPECT_FALSE(letter.isNull()) << where.toStdString() << ": " << a->text().toStdString();
      EXPECT_FALSE(seen.contains(letter)) << where.toStdString() << ": " << a->text().toStdString();
      seen += letter;
    }
  };
  QMenuBar* bar = form_->menuBar();
  expectOwnLetters(bar->actions(), QStringLiteral("menu bar"));
  for (const QAction* top : bar->actions()) {
    ASSERT_NE(top->menu(), nullptr);
    expectOwnLetters(top->menu()->actions(), top->text());
  }
  // The loop above looks one level deep, so this submenu is checked by itself.
  expectOwnLetters(child<QMenu>("Images")->actions(), QStringLiteral("Show Images"));
  // Every button without a caption says what it does (the listing's corner
  // belongs to its headers).
  for (QAbstractButton* button : form_->findChildren<QAbstractButton*>()) {
    // The corner button of a table is a direct child of its view, which is how it is recognised.
    if (qobject_cast<QAbstractItemView*>(button->parentWidget())) continue;
    // A caption made of spaces counts as none, so such a button needs a tooltip as well.
    if (button->isVisibleTo(form_.get()) && button->text().trimmed().isEmpty())
      EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
  }
}

}  // namespace
}  // namespace orb::test

#include <map>
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include "model/LawParameters.h"
#include "ui/FullTextWatcher.h"
#include "ui/MainFormFixture.h"

namespace orb::test {
namespace {

// The longest value a parameter field is meant to show whole: a sign and 15 digits.
const QString kLongValue = QStringLiteral("-1.23456789012345");

// The width a line edit has for its text: the style's contents rectangle,
// less the text margins and the 2 pixels QLineEdit keeps free either side.
int TextRoom(const QLineEdit* field) {
  QStyleOptionFrame option;
  option.initFrom(field);
  option.rect = field->contentsRect();
  option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
  const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
  const QMargins margins = field->textMargins();
  return contents.width() - margins.left() - margins.right() - 4;
}

class PanelScalerTest : public MainFormTest {
 protected:
  void resizeOuter(int width, int height) {
    if (designSize_.isEmpty()) designSize_ = form_->size();
    form_->resize(designSize_ + QSize(width - 604, height - 431));
    QApplication::processEvents();
  }
  QList<QLineEdit*> parameterFields() const {
    QList<QLineEdit*> fields;
    for (const LawParameter& p : LawParameters) fields.push_back(child<QLineEdit>(("Edit" + std::string(p.name)).c_str()));
    return fields;
  }
  QSize designSize_;
};

// From 1280 x 900 on a full 15-digit value shows whole in every parameter
// field, in a font grown with the window, the fields side by side inside
// Panel1 and the labels grown with them; at the design size it is cut short.
TEST_F(PanelScalerTest, LargerWindowsShowA15DigitValueWholeInAGrownFont) {
  open();
  const QList<QLineEdit*> fields = parameterFields();
  for (QLineEdit* f : fields) {
    ASSERT_NE(f, nullptr);
    f->setText(kLongValue);
  }
  QWidget* panel = child<QWidget>("Panel1");
  EXPECT_GT(QFontMetrics(fields[0]->font()).horizontalAdvance(kLongValue), TextRoom(fields[0])) << "design size";
  int lastFont = fields[0]->font().pixelSize();
  for (QSize outer : {QSize(1280, 900), QSize(1920, 1080)}) {
    SCOPED_TRACE(outer.width());
    resizeOuter(outer.width(), outer.height());
    const int fontPixels = fields[0]->font().pixelSize();
    EXPECT_GT(fontPixels, lastFont) << "the font grows with the window";
    lastFont = fontPixels;
    for (QLineEdit* f : fields) {
      SCOPED_TRACE(f->objectName().toStdString());
      EXPECT_EQ(f->font().pixelSize(), fontPixels);
      EXPECT_LE(QFontMetrics(f->font()).horizontalAdvance(kLongValue), TextRoom(f));
      EXPECT_EQ(ShownFieldText(f), kLongValue);
      EXPECT_GE(QFontMetrics(f->font()).height(), fontPixels);
      EXPECT_LE(QFontMetrics(f->font()).height(), f->height()) << "the text's height fits the field";
      EXPECT_TRUE(panel->rect().contains(f->geometry())) << "inside Panel1";
    }
    // Fields of a row do not overlap, and neither do fields of a column.
    for (int group = 0; group < 2; ++group)
      EXPECT_LT(fields[5 * group]->geometry().right(), fields[5 * group + 5]->x());
    for (int row = 0; row < 4; ++row) EXPECT_LT(fields[row]->geometry().bottom(), fields[row + 1]->y());
    // The row names grow with the fields' font and stay left of the first group.
    auto* a1 = child<QLabel>("A1");
    EXPECT_GT(a1->font().pixelSize(), 11);
    EXPECT_LT(a1->geometry().right(), fields[0]->x());
    EXPECT_GE(a1->width(), a1->sizeHint().width()) << "the label's text whole";
  }
}

// Grown and back at the design size, every control of Panel1 has its design
// place, size and font again.
TEST_F(PanelScalerTest, TheDesignSizeKeepsEveryPanelControlAsDesigned) {
  open();
  QWidget* panel = child<QWidget>("Panel1");
  struct Look {
    QRect rect;
    QFont font;
  };
  std::map<QWidget*, Look> design;
  for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) design[w] = {w->geometry(), w->font()};
  ASSERT_GT(design.size(), 40u);
  const QRect designPanel = panel->geometry();
  resizeOuter(1920, 1080);
  int moved = 0;
  for (const auto& [w, look] : design) moved += w->geometry() != look.rect;
  EXPECT_EQ(moved, static_cast<int>(design.size())) << "every control grows";
  resizeOuter(604, 431);
  EXPECT_EQ(panel->geometry(), designPanel);
  for (const auto& [w, look] : design) {
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_EQ(w->geometry(), look.rect);
    EXPECT_EQ(w->font(), look.font);
  }
}

}  // namespace
}  // namespace orb::test

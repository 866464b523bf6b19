/*
 * Exercises the main window's number fields, listing table, help window, About box and title with
 * simulated keys and clicks. A field filters the characters as they are typed, and its text is
 * read into the matching parameter when the focus leaves, by the rules of the current locale. Text
 * that is no number gives one error message and leaves the parameter alone. Locale and start file
 * must therefore be set before open(); after that the tests type, move the focus and compare g(),
 * prompts_ and the shown text.
 */
#include <QWindow>
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>

#include "figures/SampleScenes.h"
#include "ui/AboutBox.h"
#include "ui/HelpWindow.h"
#include "ui/ListingModel.h"
#include "ui/MainFormFixture.h"

namespace orb::test {
namespace {

class FieldsTest : public MainFormTest {
 protected:
  // Types into the field and moves the focus on to another field.
  void typeAndLeave(const char* name, const QString& text) {
    auto* field = child<QLineEdit>(name);
    field->setFocus(Qt::TabFocusReason);
    // Select and Backspace empty the field even when the new text is empty and keyClicks sends
    // nothing, as in the Empty case.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    // Reading happens only when the focus really moves, so EditF3 itself hands over to EditA1. The
    // QByteArray makes this a comparison of the characters, not of two pointers.
    child<QLineEdit>(name == QByteArray("EditF3") ? "EditA1" : "EditF3")->setFocus(Qt::TabFocusReason);
  }
};

TEST_F(FieldsTest, NumberFieldsLetOnlyDigitsSignsAndSeparatorsIn) {
  open();
  for (const char* name : {"EditDT", "EditA1", "EditA2", "EditF3"}) {
    SCOPED_TRACE(name);
    auto* field = child<QLineEdit>(name);
    field->setFocus();
    field->clear();
    // The letters and the blank are dropped, e included, so no exponent can be typed. Comma and
    // point both pass whatever the locale is; whether the text is a number is decided only on
    // leaving the field.
    QTest::keyClicks(field, QStringLiteral("a-1x,5.e 2"));
    EXPECT_EQ(field->text(), QStringLiteral("-1,5.2"));
    // Backspace is no digit, sign or separator, yet the filter has to let it through.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("-1,5."));
  }
}

struct ExitCase {
  const char* name;
  bool comma;
  const char* text;
  bool valid;
  // Read only when valid is true; the 0 in the other cases is a filler.
  Extended value;
};

class TimeStepExit : public FieldsTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(TimeStepExit, LeavingTheFieldReadsItIntoDt) {
  const ExitCase& c = GetParam();
  // Declared before the window opens and alive until the test ends, so showing, reading and the
  // error all see the same locale.
  const LocaleScope locale(c.comma ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
  open();
  // The starting value has to differ from the values typed, and the invalid cases check that it is
  // still there afterwards.
  ASSERT_EQ(g().Dt, 0.001L);
  typeAndLeave("EditDT", QString::fromLatin1(c.text));
  if (c.valid) {
    EXPECT_TRUE(prompts_.errors.empty());
    // Compared without tolerance: -0.0025 has no exact binary form, so the field must be read to
    // the same Extended value that the compiler gives the literal.
    EXPECT_EQ(g().Dt, c.value);
  } else {
    EXPECT_EQ(prompts_.errors,
              std::vector<QString>{QStringLiteral("'%1' is not a valid floating point value").arg(QLatin1String(c.text))});
    EXPECT_EQ(g().Dt, 0.001L);
  }
  EXPECT_EQ(child<QLineEdit>("EditDT")->text(), QString::fromLatin1(c.text)) << "the text is left as typed";
}

// Only the locale's own decimal separator counts: "1,5" is 1.5 in the German locale and an error
// in the C locale, and "1.5" the other way round. The empty text, the lone minus and the doubled
// comma can be typed but are no numbers.
INSTANTIATE_TEST_SUITE_P(
    Separators, TimeStepExit,
    ::testing::Values(ExitCase{"PointInPointLocale", false, "1.5", true, 1.5L},
                      ExitCase{"CommaInPointLocale", false, "1,5", false, 0},
                      ExitCase{"CommaInCommaLocale", true, "1,5", true, 1.5L},
                      ExitCase{"PointInCommaLocale", true, "1.5", false, 0},
                      ExitCase{"Negative", false, "-0.0025", true, -0.0025L},
                      ExitCase{"Empty", false, "", false, 0},
                      ExitCase{"LoneMinus", false, "-", false, 0},
                      ExitCase{"TwoSeparators", true, "1,,5", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldsTest, GroupFieldsAreReadBackIntoTheirOwnParameter) {
  const LocaleScope comma(QLocale(QLocale::German, QLocale::Germany));
  open();
  typeAndLeave("EditB2", QStringLiteral("7,25"));
  EXPECT_EQ(g().B2, 7.25L);
  // The neighbours are checked as well, since a field tied to the wrong parameter would otherwise
  // go unnoticed.
  EXPECT_EQ(g().B1, 0);
  EXPECT_EQ(g().B3, 0);
  typeAndLeave("EditF3", QStringLiteral("-3"));
  EXPECT_EQ(g().F3, -3);
  // The point is not the separator here, so the text must be refused and not read as 15 or cut to
  // 1.
  typeAndLeave("EditA1", QStringLiteral("1.5"));
  EXPECT_EQ(g().A1, 0);
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_EQ(prompts_.errors[0], QStringLiteral("'1.5' is not a valid floating point value"));
}

TEST_F(FieldsTest, GroupFieldLeftAsShownKeepsItsParameterExactly) {
  open();
  const Extended e = 2.71828182845904523536L;  // more digits than a field shows
  g().C2 = e;
  // Setting g() does not change the field by itself; this call writes the shortened text that the
  // next steps leave or retype.
  form_->ShowParameters();
  auto* field = child<QLineEdit>("EditC2");
  field->setFocus(Qt::TabFocusReason);
  child<QLineEdit>("EditA1")->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(g().C2, e) << "tabbing through must not round the value to its 15 shown digits";
  // Here keys were pressed, so a mere "was edited" mark would not do: the result has to depend on
  // the text being the same as the one shown.
  typeAndLeave("EditC2", field->text());
  EXPECT_EQ(g().C2, e) << "retyping the shown text changes nothing either";

  // So does the time step.
  const Extended dt = 2.0L / 3000;
  // Two thirds of a thousandth has no finite decimal form, so reading the shown digits back would
  // certainly change it.
  g().Dt = dt;
  form_->ShowParameters();
  child<QLineEdit>("EditDT")->setFocus(Qt::TabFocusReason);
  child<QLineEdit>("EditA1")->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(g().Dt, dt);
  typeAndLeave("EditDT", QStringLiteral("0.25"));
  EXPECT_EQ(g().Dt, 0.25L) << "a changed time step is read";
  EXPECT_TRUE(prompts_.errors.empty());
}

TEST_F(FieldsTest, FieldsShowNumbersWithTheLocaleSeparator) {
  const LocaleScope comma(QLocale(QLocale::German, QLocale::Germany));
  Global scene = MakeEasySquareScene();
  scene.Dt = 0.005L;
  writeStartFile(QFile::encodeName(writeScene(QStringLiteral("s.tgrv"), scene)));
  open();
  EXPECT_EQ(child<QLineEdit>("EditDT")->text(), QStringLiteral("0,005"));
  EXPECT_EQ(child<QLineEdit>("EditB1")->text(), QStringLiteral("2,718"));
  // cellText takes the column first and then the row, so this is X of the first taon; row 0 holds
  // the headings.
  EXPECT_EQ(form_->listing().cellText(1, 1), QStringLiteral("0,212"));
}

TEST_F(FieldsTest, ListingShowsPositionsOrVelocitiesOfThePresentTaons) {
  Global scene = MakeEasySquareScene();
  // A velocity this small is shown with an exponent, as "5E-5" in row 2 below, while the zero of
  // taon 1 stays "0".
  scene.U[2] = scene.UNext[2] = 0.00005L;
  writeStartFile(QFile::encodeName(writeScene(QStringLiteral("s.tgrv"), scene)));
  open();
  ListingModel& list = form_->listing();
  auto grid = [&list](int column, int row) { return list.cellText(column, row); };
  EXPECT_EQ(grid(0, 0), QString());
  EXPECT_EQ(grid(1, 0), QStringLiteral("X"));
  EXPECT_EQ(grid(2, 0), QStringLiteral("Y"));
  EXPECT_EQ(grid(3, 0), QStringLiteral("Z"));
  EXPECT_EQ(grid(1, 1), QStringLiteral("0.212"));
  EXPECT_EQ(grid(3, 1), QStringLiteral("-0.212"));
  // The square fills the first four slots. The other rows keep their number but stay blank, so an
  // absent taon cannot be taken for one at zero.
  for (int row = 5; row <= 60; ++row) {
    EXPECT_EQ(grid(0, row), QString::number(row));
    for (int column = 1; column <= 3; ++column) EXPECT_EQ(grid(column, row), QString()) << row;
  }

  auto* table = child<QTableView>("DaonsTable");
  // The double-click goes to the viewport, which receives a table's mouse events. It switches the
  // whole listing between positions and velocities, and the second one below switches it back.
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, QPoint(60, 30));
  EXPECT_EQ(g().ListVelocities, 1);
  EXPECT_EQ(grid(1, 0), QStringLiteral("u(x)"));
  EXPECT_EQ(grid(2, 0), QStringLiteral("u(y)"));
  EXPECT_EQ(grid(3, 0), QStringLiteral("u(z)"));
  EXPECT_EQ(grid(1, 1), QStringLiteral("0"));
  EXPECT_EQ(grid(1, 2), QStringLiteral("5E-5"));
  EXPECT_EQ(grid(1, 5), QString());
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, QPoint(60, 30));
  EXPECT_EQ(grid(1, 0), QStringLiteral("X"));
  EXPECT_EQ(grid(1, 2), QStringLiteral("0.212"));
}

TEST_F(FieldsTest, ListingColumnsTakeTheirWidthFromTheWindow) {
  open();
  auto* table = child<QTableView>("DaonsTable");
  EXPECT_EQ(table->width(), 345);
  // The three value columns fill what the row header leaves.
  EXPECT_EQ(table->columnWidth(0) + table->columnWidth(1) + table->columnWidth(2), table->viewport()->width());
  EXPECT_LE(table->verticalHeader()->width(), 30);
  EXPECT_EQ(table->rowHeight(0), 20);
  EXPECT_EQ(table->rowHeight(1), 19);
  EXPECT_EQ(table->rowHeight(2), 18);
}

TEST_F(FieldsTest, HelpShowsTheProgramsFileOfEachLanguageOrSaysItIsMissing) {
  QDir(dir_.path()).mkpath(QStringLiteral("help"));
  // Only two of the three help files are written; the Russian one is left out so that the last key
  // meets a missing file.
  for (const char* name : {"HelpUK", "HlpTgvPl"}) {
    QFile f(path(QStringLiteral("help/%1.html").arg(QLatin1String(name))));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("<html><body><p>Help file ") + name + "</p></body></html>");
  }
  open();
  // Follows helpWindow() without a check, so it may be called only after the first F1 has made the
  // window.
  auto shownText = [this] { return form_->helpWindow()->findChild<QTextBrowser*>()->toPlainText(); };
  QTest::keyClick(form_.get(), Qt::Key_F1);
  ASSERT_NE(form_->helpWindow(), nullptr);
  EXPECT_TRUE(form_->helpWindow()->isVisible());
  EXPECT_EQ(form_->helpWindow()->shownFile(), path(QStringLiteral("help/HelpUK.html")));
  EXPECT_EQ(shownText(), QStringLiteral("Help file HelpUK"));

  // Shift+F1 shows the Polish page and plain F1 the English one. Going there and back shows that
  // an open window changes its page instead of keeping the first.
  QTest::keyClick(form_.get(), Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_EQ(shownText(), QStringLiteral("Help file HlpTgvPl"));
  QTest::keyClick(form_.get(), Qt::Key_F1);
  EXPECT_EQ(shownText(), QStringLiteral("Help file HelpUK"));
  EXPECT_TRUE(prompts_.errors.empty());

  // Ctrl+F1 asks for the Russian page. One message naming the file is expected, not a silently
  // empty window.
  QTest::keyClick(form_.get(), Qt::Key_F1, Qt::ControlModifier);
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_TRUE(prompts_.errors[0].contains(QStringLiteral("HlpTgvRu.html")));
}

TEST(ShippedHelp, EveryLanguageNamesEveryMenuItem) {
  for (const char* name : {"HelpUK.html", "HlpTgvRu.html", "HlpTgvPl.html"}) {
    SCOPED_TRACE(name);
    QFile f(QStringLiteral(ORB_SOURCE_DIR "/help/") + QLatin1String(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // A plain case-sensitive search: a short item such as "New" is also found inside a longer
    // word, so this catches only names that are absent altogether.
    for (const char* item : {"New", "Open", "Save As ...", "Exit", "Taons", "Spiral", "ShowSpin",
                             "Show Numbers of Points", "Move to center", "English Help", "Russian Help",
                             "Poland Help", "About", "Show Listing", "Cool", "Amplitude", "PES"})
      EXPECT_TRUE(text.contains(QLatin1String(item))) << item;
  }
}

TEST_F(FieldsTest, AboutBoxIsModalWithItsDefaultOkButton) {
  open();
  bool seen = false;
  // trigger() below does not return while the modal box is open. The check is therefore queued
  // first and runs in the box's own event loop, where the click on OK lets trigger() return.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<TAboutBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // Set only once the box is found, so the last line fails if this code never ran or met no
    // About box.
    seen = true;
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(box->size(), QSize(343, 222));
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("ProductName"))->text(), QStringLiteral("Orbilume"));
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("Version"))->text(), QStringLiteral("Version 1.1"));
    auto* ok = box->findChild<QPushButton*>(QStringLiteral("OKButton"));
    EXPECT_TRUE(ok->isDefault());
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  child<QAction>("About1")->trigger();
  EXPECT_TRUE(seen);
}

TEST_F(FieldsTest, WindowTitleAndFileCommands) {
  open();
  // The caption with the placeholder of the modified state, which shows nothing while unmodified.
  EXPECT_EQ(form_->windowTitle(), QStringLiteral(" << Orbilume >>[*]"));
  // Qt takes the [*] placeholder out of the title it hands to the native window, so the two texts
  // differ.
  EXPECT_EQ(form_->windowHandle()->title(), QStringLiteral(" << Orbilume >>"));
  for (const char* name : {"New1", "Open1", "Save1", "Saveas1"}) EXPECT_TRUE(child<QAction>(name)->isEnabled()) << name;
  EXPECT_EQ(child<QAction>("Exit1")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
}

}  // namespace
}  // namespace orb::test

// A scene file whose values are no finite numbers, opened in the window:
// what the listing, the fields, the editor and its calculators show, what
// the view draws, and what a run does.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTableView>

#include "figures/SampleScenes.h"
#include "model/ExtendedBits.h"
#include "storage/SceneRecord.h"
#include "ui/DistanceCalculator.h"
#include "ui/ListingModel.h"
#include "ui/MainFormFixture.h"

namespace orb::test {
namespace {

// 10-byte x87 patterns: significand (with its explicit leading bit), then
// sign and exponent.
struct Pattern {
  std::uint64_t significand;
  std::uint16_t signAndExponent;
};
constexpr Pattern QuietNan{0xC000000000000000ULL, 0x7FFF};
constexpr Pattern NegativeQuietNan{0xC000000000000000ULL, 0xFFFF};
constexpr Pattern SignallingNan{0x8000000000000001ULL, 0x7FFF};
constexpr Pattern Infinity{0x8000000000000000ULL, 0x7FFF};
constexpr Pattern MinusInfinity{0x8000000000000000ULL, 0xFFFF};
// No x87 numbers: both read as a NaN.
constexpr Pattern Unnormal{0x4000000000000000ULL, 0x3FFF};  // exponent of 1, leading bit clear
constexpr Pattern PseudoNan{0x4000000000000000ULL, 0x7FFF};

void Put(QByteArray& record, std::size_t offset, Pattern p) {
  for (int i = 0; i < 8; ++i) record[static_cast<qsizetype>(offset + i)] = static_cast<char>(p.significand >> (8 * i));
  record[static_cast<qsizetype>(offset + 8)] = static_cast<char>(p.signAndExponent & 0xFF);
  record[static_cast<qsizetype>(offset + 9)] = static_cast<char>(p.signAndExponent >> 8);
}

std::size_t Slot(std::size_t array, int k) { return array + static_cast<std::size_t>(k - 1) * 10; }

// The easy square (taons 1 to 4) with taons 5 and 6 added; taons 1, 2, 5
// and 6 have a position that is no finite number, taon 3 such velocities,
// taon 4 is finite throughout; A2 is infinite and F3 a NaN. Absent taon 7
// holds a NaN too.
QByteArray SpecialRecord() {
  Global base = MakeEasySquareScene();
  base.TaonPresent[5] = base.TaonPresent[6] = 1;
  const SceneRecord packed = PackScene(base);
  QByteArray r(reinterpret_cast<const char*>(packed.data()), static_cast<qsizetype>(packed.size()));
  Put(r, Slot(record::X, 1), QuietNan);
  Put(r, Slot(record::Y, 1), Infinity);
  Put(r, Slot(record::Z, 1), MinusInfinity);
  Put(r, Slot(record::X, 2), Unnormal);
  Put(r, Slot(record::Y, 2), PseudoNan);
  Put(r, Slot(record::U, 3), NegativeQuietNan);
  Put(r, Slot(record::V, 3), MinusInfinity);
  Put(r, Slot(record::W, 3), SignallingNan);
  Put(r, Slot(record::X, 5), PseudoNan);
  Put(r, Slot(record::X, 6), Infinity);
  Put(r, Slot(record::X, 7), QuietNan);
  Put(r, record::Parameters + 5 * 10, Infinity);  // A2
  Put(r, record::Parameters + 14 * 10, QuietNan);  // F3
  return r;
}

// The stored values and the next-step and plot arrays of every slot, bit for bit.
::testing::AssertionResult SameBitsAsLoaded(const Global& got, const Global& want) {
  if (PackScene(got) != PackScene(want)) return ::testing::AssertionFailure() << "stored values differ";
  const std::pair<const TaonArray<Extended> Global::*, const char*> arrays[] = {
      {&Global::X, "X"},         {&Global::Y, "Y"},         {&Global::Z, "Z"},         {&Global::U, "U"},
      {&Global::V, "V"},         {&Global::W, "W"},         {&Global::XNext, "XNext"}, {&Global::YNext, "YNext"},
      {&Global::ZNext, "ZNext"}, {&Global::UNext, "UNext"}, {&Global::VNext, "VNext"}, {&Global::WNext, "WNext"},
      {&Global::PlotX, "PlotX"}, {&Global::PlotY, "PlotY"}, {&Global::PlotZ, "PlotZ"}};
  for (const auto& [array, name] : arrays)
    for (int k = 1; k <= MaxTaons; ++k)
      if (!SameBits((got.*array)[k], (want.*array)[k])) return ::testing::AssertionFailure() << name << "[" << k << "]";
  return ::testing::AssertionSuccess();
}

class SpecialValuesTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    const QString scene = path(QStringLiteral("special.tgrv"));
    const QByteArray bytes = SpecialRecord();
    writeFile(scene, bytes);
    const std::optional<SceneRecord> record =
        RecordFromBytes({reinterpret_cast<const std::uint8_t*>(bytes.constData()), SceneRecordSize});
    ASSERT_TRUE(record);
    UnpackScene(*record, loaded_);
    open();  // on the figure: there is no start file yet
    dialogs_.openPaths = {scene};
    triggerAction("Open1");
    ASSERT_TRUE(prompts_.errors.empty());
    ASSERT_FALSE(g().SpiralMode);
  }

  QString text(const char* field) { return child<QLineEdit>(field)->text(); }

  Global loaded_;
};

TEST_F(SpecialValuesTest, ListingAndFieldsShowInfAndNan) {
  ListingModel& list = form_->listing();
  const QString positions[6][3] = {{"NAN", "INF", "-INF"}, {"NAN", "NAN", "0.212"}, {"-0.212", "0.212", "0.212"},
                                   {"-0.212", "0.212", "-0.212"}, {"NAN", "0", "0"}, {"INF", "0", "0"}};
  for (int k = 1; k <= 6; ++k)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(list.cellText(c, k), positions[k - 1][c - 1]) << k << "," << c;
  EXPECT_EQ(list.cellText(1, 7), QString()) << "an absent taon's values are not listed";
  QTest::mouseDClick(child<QTableView>("DaonsTable")->viewport(), Qt::LeftButton, {}, QPoint(60, 30));
  EXPECT_EQ(list.cellText(1, 3), QStringLiteral("NAN"));
  EXPECT_EQ(list.cellText(2, 3), QStringLiteral("-INF"));
  EXPECT_EQ(list.cellText(3, 3), QStringLiteral("NAN"));
  EXPECT_EQ(text("EditA2"), QStringLiteral("INF"));
  EXPECT_EQ(text("EditF3"), QStringLiteral("NAN"));
  EXPECT_TRUE(prompts_.errors.empty());
}

TEST_F(SpecialValuesTest, FieldsShowingInfOrNanCanBeLeftAndTheirTaonUnticked) {
  // Passing through a field that shows a non-finite value reads nothing back
  // and raises no box; the value stays as loaded.
  for (const char* name : {"EditA2", "EditF3"}) {
    child<QLineEdit>(name)->setFocus(Qt::TabFocusReason);
    child<QLineEdit>("EditB1")->setFocus(Qt::TabFocusReason);
  }
  EXPECT_TRUE(prompts_.errors.empty());
  EXPECT_TRUE(SameBits(g().A2, loaded_.A2));
  EXPECT_TRUE(SameBits(g().F3, loaded_.F3));

  // In the editor a taon whose position is no number can be made absent
  // without retyping its values, and keeps them.
  runNew([&](TEditDlg& editor) {
    editor.findChild<QCheckBox*>(QStringLiteral("DaoTrue"))->setChecked(false);
    QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("Submit")), Qt::LeftButton);
  });
  EXPECT_TRUE(prompts_.errors.empty());
  EXPECT_EQ(g().TaonPresent[1], 0);
  EXPECT_TRUE(SameBits(g().X[1], loaded_.X[1]));
  EXPECT_TRUE(SameBits(g().Y[1], loaded_.Y[1]));
  EXPECT_TRUE(SameBits(g().Z[1], loaded_.Z[1]));
}

TEST_F(SpecialValuesTest, EditorShowsInfAndNanAndItsCalculatorsMeasureThem) {
  runNew([&](TEditDlg& editor) {
    const auto field = [&editor](const char* name) { return editor.findChild<QLineEdit*>(name)->text(); };
    auto* table = editor.findChild<QTableView*>(QStringLiteral("DaonsTable"));
    const auto cell = [table](int column, int row) { return table->model()->index(row, column).data().toString(); };
    EXPECT_EQ(cell(1, 1), QStringLiteral("NAN"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("INF"));
    EXPECT_EQ(cell(3, 1), QStringLiteral("-INF"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("NAN"));
    EXPECT_EQ(cell(2, 2), QStringLiteral("NAN"));
    EXPECT_EQ(field("EditX"), QStringLiteral("NAN"));
    EXPECT_EQ(field("EditY"), QStringLiteral("INF"));
    EXPECT_EQ(field("EditZ"), QStringLiteral("-INF"));
    EXPECT_EQ(field("EditA2"), QStringLiteral("INF"));
    EXPECT_EQ(field("EditF3"), QStringLiteral("NAN"));
    table->setCurrentIndex(table->model()->index(3, 1));
    EXPECT_EQ(field("EditV"), QStringLiteral("NAN"));
    EXPECT_EQ(field("EditU"), QStringLiteral("-INF"));
    EXPECT_EQ(field("EditW"), QStringLiteral("NAN"));

    // The calculators read what the table shows.
    struct Case {
      const char* first;
      const char* second;
      const char* distance;
    };
    const Case cases[] = {
        {"1", "4", "NAN"}, {"4", "6", "INF"}, {"6", "4", "INF"}, {"6", "6", "NAN"}, {"3", "4", "0.424"}};
    for (const Case& c : cases) {
      editor.findChild<QLineEdit*>(QStringLiteral("EditCal1Part1"))->setText(QString::fromLatin1(c.first));
      editor.findChild<QLineEdit*>(QStringLiteral("EditCal1Part2"))->setText(QString::fromLatin1(c.second));
      QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("Calculate1")), Qt::LeftButton);
      EXPECT_EQ(field("EditResult1"), QString::fromLatin1(c.distance)) << c.first << " " << c.second;
    }
  });
  EXPECT_TRUE(prompts_.errors.empty());
  EXPECT_TRUE(SameBitsAsLoaded(g(), loaded_));
}

TEST_F(SpecialValuesTest, ViewDrawsOnlyTheFiniteTaonsAndTheSpinTimerStaysQuiet) {
  QTest::keyClick(form_.get(), Qt::Key_F7);  // numbers of the points too
  ASSERT_TRUE(g().ShowNumbers);
  for (int k : {1, 2, 5, 6}) EXPECT_FALSE(g().ScreenValid[k]) << k;
  const QImage drawn = form_->canvasImage().copy();

  // The same picture as without those taons: they drew nothing at all.
  Global& state = g();
  for (int k : {1, 2, 5, 6}) state.TaonPresent[k] = 0;
  form_->RedrawView();
  EXPECT_TRUE(form_->canvasImage() == drawn);
  for (int k : {1, 2, 5, 6}) state.TaonPresent[k] = 1;

  QTest::keyClick(form_.get(), Qt::Key_F6);  // the spin timer redraws
  ASSERT_TRUE(g().SpinOn);
  for (int tick = 0; tick < 5; ++tick) tickSpinTimer();
  EXPECT_TRUE(form_->canvasImage() == drawn);
  EXPECT_TRUE(prompts_.errors.empty());
  EXPECT_TRUE(SameBitsAsLoaded(g(), loaded_));
}

// Open, start-up and the reload name the present taons that hold such a
// value (taon 3 in its velocities only), and only them: none goes on unseen.
TEST_F(SpecialValuesTest, OpenStartUpAndReloadNameTheTaonsThatAreNoFiniteNumbers) {
  const std::vector<QString> notice = {QStringLiteral(
      "Taons 1, 2, 3, 5, 6 hold values that are no finite numbers (NAN or INF). A taon without a finite position is "
      "not drawn, and a run stops at its first step with \"Invalid floating point operation\".")};
  EXPECT_EQ(prompts_.notices, notice) << "Open";
  prompts_.notices.clear();
  restart();  // the start file names the scene just opened
  EXPECT_EQ(prompts_.notices, notice) << "start-up";
  prompts_.notices.clear();
  triggerAction("Daons1");
  EXPECT_EQ(prompts_.notices, notice) << "reload";
  EXPECT_TRUE(prompts_.errors.empty());
  EXPECT_TRUE(SameBitsAsLoaded(g(), loaded_));
}

TEST_F(SpecialValuesTest, RunStopsAtOnceWithOneFaultMessageAndLosesNothing) {
  int steps = 0;
  QObject::connect(form_.get(), &TMainForm::stepCompleted, [&](int) { ++steps; });
  QTest::mouseClick(child<QPushButton>("Go"), Qt::LeftButton);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(prompts_.errors, std::vector<QString>{QStringLiteral("Invalid floating point operation")});
  EXPECT_TRUE(g().Stopped);
  EXPECT_EQ(child<QPushButton>("Go")->text(), QStringLiteral("Go"));
  EXPECT_EQ(g().StepCount, 0);
  EXPECT_TRUE(SameBitsAsLoaded(g(), loaded_));
}

TEST(CalculateDistance, RowsThatAreNotFiniteGiveTheirDistanceButFiniteOnesStillOverflow) {
  const auto rows = [](const char* first, const char* second) {
    return [first, second](int column, int row) -> std::optional<QString> {
      if (column == 1) return QString::fromLatin1(row == 1 ? first : second);
      return QStringLiteral("0");
    };
  };
  struct Case {
    const char* x1;
    const char* x2;
    const char* text;
    const char* error;
  };
  const Case cases[] = {{"-INF", "1", "INF", ""},
                        {"INF", "-INF", "INF", ""},
                        {"NAN", "NAN", "NAN", ""},
                        {"1E4000", "-1E4000", "", "Floating point overflow"},
                        {"inf", "1", "", "'inf' is not a valid floating point value"}};
  for (const Case& c : cases) {
    const DistanceOutcome outcome = CalculateDistance(QStringLiteral("1"), QStringLiteral("2"), rows(c.x1, c.x2));
    EXPECT_EQ(outcome.text, QString::fromLatin1(c.text)) << c.x1 << " " << c.x2;
    EXPECT_EQ(outcome.error, QString::fromLatin1(c.error)) << c.x1 << " " << c.x2;
  }
}

}  // namespace
}  // namespace orb::test

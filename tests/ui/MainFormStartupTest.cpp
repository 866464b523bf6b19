/*
 * Opens the main form under different start files and checks the scene state in g() against the
 * widgets that show it. Start-up reads the start file while the form opens, so tests that need a
 * certain entry write it before open(). The reload tests open first, may then change or remove the
 * start file, and trigger Daons1 or F5 to have it read again. Errors and notices land in prompts_,
 * which separates a start that is reported from one that falls back silently.
 */
#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <string>

#include "figures/SampleScenes.h"
#include "model/LawParameters.h"
#include "storage/CommentFile.h"
#include "ui/ListingModel.h"
#include "ui/MainFormFixture.h"

namespace orb::test {
namespace {

// A scene with values that show where they come from.
Global DistinctScene() {
  // B1 stays as the easy square has it, so the 2.718 expected after loading comes from the base
  // scene and not from the values set below.
  Global s = MakeEasySquareScene();
  // Differs from the start-up step of 0.001, so a test can tell which of the two a field or the
  // state holds.
  s.Dt = 0.005L;
  s.A1 = 1.5L;
  s.F3 = -2;
  // Taon 7 lies outside the square's taons 1 to 4, so finding it shows that the stored scene was
  // read and not the built-in one.
  s.TaonPresent[7] = 1;
  s.X[7] = s.XNext[7] = 0.5L;
  return s;
}

struct FigureStart {
  const char* name;
  // When false, no start file is written and content goes unused.
  bool writeStart;
  const char* content;
};

// MainFormTest is already a fixture, so only the parameter interface is added to make it usable
// with TEST_P.
class StartWithoutScene : public MainFormTest, public ::testing::WithParamInterface<FigureStart> {};

TEST_P(StartWithoutScene, ShowsTheFigureWithTheStartValues) {
  if (GetParam().writeStart) writeStartFile(GetParam().content);
  open();
  EXPECT_EQ(readStartFile(), QByteArray()) << "the start file exists and is empty afterwards";
  EXPECT_TRUE(g().SpiralMode);
  EXPECT_EQ(g().SceneFileName, "ThetraSpiral");
  EXPECT_EQ(child<QLineEdit>("FName")->text(), QStringLiteral("File Name"));
  EXPECT_FALSE(child<QPushButton>("Go")->isEnabled());
  for (int k = 1; k <= 60; ++k) EXPECT_FALSE(g().TaonPresent[k]) << k;
  EXPECT_EQ(g().A1, 0);
  EXPECT_EQ(g().F3, 0);
  EXPECT_EQ(g().Dt, 0.001L);
  EXPECT_EQ(g().StepCount, 0);
  EXPECT_TRUE(g().Stopped);
  EXPECT_EQ(g().Scale, 120);
  EXPECT_EQ(g().PanStep, 5);
  EXPECT_EQ(g().ZoomStep, 3);
  EXPECT_EQ(g().AngleStep, 0.01L);
  // The field reads 0 although the state's Dt is 0.001; without a scene the two do not agree.
  EXPECT_EQ(child<QLineEdit>("EditDT")->text(), QStringLiteral("0"));
  for (const LawParameter& p : LawParameters) {
    // Each table entry needs a line edit named after it, as A1 needs EditA1. The string is a local
    // so that c_str() stays valid for the lookup.
    const std::string name = "Edit" + std::string(p.name);
    EXPECT_EQ(child<QLineEdit>(name.c_str())->text(), QStringLiteral("0")) << name;
  }
  EXPECT_TRUE(prompts_.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(StartFile, StartWithoutScene,
                         ::testing::Values(FigureStart{"Missing", false, ""}, FigureStart{"Empty", true, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainFormTest, StartWithANamedSceneLoadsItAndItsCommentary) {
  const QString scene = writeScene(QStringLiteral("ring.tgrv"), DistinctScene());
  {
    // The inner scope closes the file, which flushes the text to disk before open() reads it.
    QFile comment(QString::fromStdString(CommentFileName(QFile::encodeName(scene).toStdString())));
    ASSERT_TRUE(comment.open(QIODevice::WriteOnly));
    // Without the Text flag the CR LF reaches the disk unchanged; the memo gives it back as a
    // single newline.
    comment.write("A ring\r\nof four");
  }
  writeStartFile(QFile::encodeName(scene));
  open();

  EXPECT_FALSE(g().SpiralMode);
  EXPECT_TRUE(child<QPushButton>("Go")->isEnabled());
  EXPECT_EQ(child<QLineEdit>("FName")->text(), scene);
  EXPECT_EQ(QString::fromStdString(g().SceneFileName), scene);
  EXPECT_TRUE(g().TaonPresent[7]);
  EXPECT_EQ(g().A1, 1.5L);
  // The field shows the scene's time step, the state has the start-up one.
  EXPECT_EQ(child<QLineEdit>("EditDT")->text(), QStringLiteral("0.005"));
  EXPECT_EQ(g().Dt, 0.001L);
  EXPECT_EQ(child<QLineEdit>("EditA1")->text(), QStringLiteral("1.5"));
  EXPECT_EQ(child<QLineEdit>("EditB1")->text(), QStringLiteral("2.718"));
  EXPECT_EQ(child<QLineEdit>("EditF3")->text(), QStringLiteral("-2"));
  EXPECT_EQ(child<QPlainTextEdit>("Comment")->toPlainText(), QStringLiteral("A ring\nof four"));
  // The first argument picks the column and the second the taon: (1, 7) is X of taon 7, and column
  // 0 holds the taon's number.
  EXPECT_EQ(form_->listing().cellText(1, 7), QStringLiteral("0.5"));
  EXPECT_TRUE(prompts_.errors.empty());
}

TEST_F(MainFormTest, StartWithAMissingSceneShowsTheEasySquare) {
  const QString missing = path(QStringLiteral("gone.tgrv"));
  writeStartFile(QFile::encodeName(missing));
  open();
  EXPECT_FALSE(g().SpiralMode);
  EXPECT_TRUE(child<QPushButton>("Go")->isEnabled());
  // The field shows a title while SceneFileName keeps the missing path.
  EXPECT_EQ(child<QLineEdit>("FName")->text(), QStringLiteral("The easy square"));
  EXPECT_EQ(QString::fromStdString(g().SceneFileName), missing);
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(g().TaonPresent[k]) << k;
  EXPECT_EQ(child<QPlainTextEdit>("Comment")->toPlainText(), QStringLiteral("No Comment"));
  EXPECT_EQ(form_->listing().cellText(1, 1), QStringLiteral("0.212"));
  EXPECT_TRUE(prompts_.errors.empty());
}

TEST_F(MainFormTest, ShortSceneIsReportedAndStartUpGoesOn) {
  {
    QFile shortScene(path(QStringLiteral("short.tgrv")));
    ASSERT_TRUE(shortScene.open(QIODevice::WriteOnly));
    // A hundred bytes are too few for a scene, so the file exists but reading it fails.
    shortScene.write(QByteArray(100, '\0'));
  }
  writeStartFile(QFile::encodeName(path(QStringLiteral("short.tgrv"))));
  open();
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_TRUE(prompts_.errors[0].contains(QStringLiteral("short.tgrv"))) << prompts_.errors[0].toStdString();
  // Unlike a missing scene, a short one does not bring in the easy square.
  for (int k = 1; k <= 60; ++k) EXPECT_FALSE(g().TaonPresent[k]) << k;
  EXPECT_TRUE(g().Stopped);
  EXPECT_EQ(g().ZoomStep, 3);
  EXPECT_EQ(g().Dt, 0.001L);
  EXPECT_EQ(form_->listing().cellText(0, 5), QStringLiteral("5"));
}

TEST_F(MainFormTest, StartFileThatCannotBeCreatedIsReportedAndTheFigureShown) {
  // Built directly instead of through open(), since the start path must lie in a folder that does
  // not exist; creating a file does not create its folders.
  form_ = std::make_unique<TMainForm>(
      MainFormEnvironment{path(QStringLiteral("no/such/folder/Start.-tg-")), prompts_, dialogs_, path("help")});
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_TRUE(g().SpiralMode);
  EXPECT_EQ(g().SceneFileName, "ThetraSpiral");
  EXPECT_TRUE(g().Stopped);
  EXPECT_EQ(g().AngleStep, 0.01L);
}

TEST_F(MainFormTest, ReloadWithoutStartFileSaysSoAfterSwitchingToTheTaons) {
  open();
  // Removal succeeds only if the file exists, so this also relies on open() having created it.
  ASSERT_TRUE(QFile::remove(startPath()));
  child<QAction>("Daons1")->trigger();
  EXPECT_EQ(prompts_.notices, std::vector<QString>{QStringLiteral("The start File not found.")});
  EXPECT_FALSE(g().SpiralMode);
  EXPECT_TRUE(child<QPushButton>("Go")->isEnabled());
}

TEST_F(MainFormTest, ReloadWithAnEmptyEntryBuildsTheNamedEasySquare) {
  open();
  // No entry was written, so F5 reads the empty start file that open() left behind.
  QTest::keyClick(form_.get(), Qt::Key_F5);
  EXPECT_EQ(g().SceneFileName, "This is a stabil structur of taons");
  EXPECT_EQ(child<QLineEdit>("FName")->text(), QStringLiteral("This is a stabil structur of taons"));
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(g().TaonPresent[k]) << k;
  EXPECT_EQ(form_->listing().cellText(3, 2), QStringLiteral("0.212"));
  const QImage& view = form_->canvasImage();
  // The pixel is opaque ARGB with full green, read at the screen position the drawing stored for
  // taon 1.
  EXPECT_EQ(view.pixel(g().ScreenX[1], g().ScreenY[1]), 0xFF00FF00u) << "taon 1 drawn in lime";
  EXPECT_TRUE(prompts_.notices.empty());
}

TEST_F(MainFormTest, ReloadKeepsTheFieldsAndTheCounterAndReadsTheSceneAgain) {
  const QString scene = writeScene(QStringLiteral("ring.tgrv"), DistinctScene());
  writeStartFile(QFile::encodeName(scene));
  open();
  runSteps(3);
  ASSERT_EQ(g().StepCount, 3);
  child<QAction>("Daons1")->trigger();
  EXPECT_EQ(g().X[7], 0.5L) << "the scene as stored";
  EXPECT_EQ(g().Dt, 0.005L);
  // The positions return to the stored ones, but the count stays at 3.
  EXPECT_EQ(g().StepCount, 3);
  EXPECT_EQ(child<QLineEdit>("EditDT")->text(), QStringLiteral("0.005"));
}

TEST_F(MainFormTest, ReloadOfAMissingSceneBuildsTheEasySquareUnderItsPath) {
  open();
  const QString missing = path(QStringLiteral("gone.tgrv"));
  // Written after open(), so the path can only reach the form through the reload.
  writeStartFile(QFile::encodeName(missing));
  child<QAction>("Daons1")->trigger();
  // Here the field shows the path, whereas starting with the same entry shows the square's title.
  EXPECT_EQ(child<QLineEdit>("FName")->text(), missing);
  EXPECT_EQ(QString::fromStdString(g().SceneFileName), missing);
  EXPECT_FALSE(g().SpiralMode);
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(g().TaonPresent[k]) << k;
}

}  // namespace
}  // namespace orb::test

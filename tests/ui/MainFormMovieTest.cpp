// File > "Export Movie...": the next steps, or the run until Stop, as a
// movie; Cancel gives a whole, shorter movie.
#include <QCheckBox>
#include <QComboBox>
#include <QProgressDialog>
#include <QSpinBox>

#include "figures/SampleScenes.h"
#include "render/MovieReader.h"
#include "render/SceneRenderer.h"
#include "ui/MainFormFixture.h"
#include "ui/MovieExportDialog.h"

namespace orb::test {
namespace {

class MovieTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    writeStartFile(QFile::encodeName(writeScene(QStringLiteral("sixty.tgrv"), MakeSixtyTaonScene())));
    open();
  }
  // Chooses File > Export Movie... and answers its dialog.
  void exportMovie(int steps, bool untilStop, int sizeIndex, int every, const QString& file) {
    dialogs_.exportPaths.push_back(path(file));
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<MovieExportDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      seen = true;
      dialog->findChild<QSpinBox*>("MovieSteps")->setValue(steps);
      dialog->findChild<QCheckBox*>("MovieUntilStop")->setChecked(untilStop);
      dialog->findChild<QComboBox*>("MovieSize")->setCurrentIndex(sizeIndex);
      dialog->findChild<QSpinBox*>("MovieEvery")->setValue(every);
      dialog->accept();
    });
    triggerAction("ExportMovie1");
    EXPECT_TRUE(seen) << "the dialog was not shown";
  }
  std::string file(const char* name) { return QFile::encodeName(path(name)).toStdString(); }
};

TEST_F(MovieTest, TheNextStepsBecomeAMovieOfTheWindowsView) {
  QTest::keyClick(form_.get(), Qt::Key_F7);  // numbers, which the movie shows too
  const Global start = g();
  std::vector<Global> states;
  QObject::connect(form_.get(), &TMainForm::stepCompleted, [&](int) { states.push_back(g()); });
  exportMovie(12, false, 0, 4, "next.mp4");  // 640 x 360
  EXPECT_TRUE(g().Stopped) << "the run stops at the chosen steps";
  ASSERT_EQ(g().StepCount, 12);
  const ReadMovie movie = ReadMovieFile(file("next.mp4"));
  ASSERT_TRUE(movie.ok);
  EXPECT_EQ(movie.width, 640);
  EXPECT_EQ(movie.height, 360);
  ASSERT_EQ(movie.frames.size(), 4u);  // steps 0, 4, 8, 12
  // Each frame is, up to the movie's colour rounding, the headless picture
  // of the state after its step in the window's view.
  SceneRenderer renderer(640, 360);
  const ViewSettings view = ViewSettingsOf(start, DisplayMode::Gravoscope);
  const Global* at[] = {&start, &states[3], &states[7], &states[11]};
  for (int n = 0; n < 4; ++n) {
    const QImage& expected = renderer.render(*at[n], view);
    int lit = 0, dark = 0, litHere = 0;
    for (int y = 0; y < 360; y += 1)
      for (int x = 0; x < 640; x += 1) {
        const bool on = expected.pixel(x, y) != 0xFF000000u;
        const int level = qGray(movie.frames[n].pixel(x, y));
        if (on) ++lit, litHere += level > 60;
        else dark += level < 40;
      }
    EXPECT_GT(litHere, lit * 3 / 5) << n;
    EXPECT_GT(dark, 640 * 360 - lit - 400) << n;
  }
}

TEST_F(MovieTest, CancelEndsTheRunAndGivesAWholeShorterMovie) {
  int made = 0;
  QObject::connect(form_.get(), &TMainForm::stepCompleted, [&](int) {
    if (++made != 7) return;
    auto* progress = form_->findChild<QProgressDialog*>("MovieProgress");
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(progress->isVisible());
    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
  });
  exportMovie(1000, true, 0, 2, "cancelled.webm");
  EXPECT_TRUE(g().Stopped);
  EXPECT_EQ(g().StepCount, 7);
  const ReadMovie movie = ReadMovieFile(file("cancelled.webm"));
  ASSERT_TRUE(movie.ok);
  EXPECT_EQ(movie.codec.substr(0, 3), "vp9");
  EXPECT_EQ(movie.frames.size(), 5u);  // steps 0, 2, 4, 6 and the last, 7
  // Go starts a plain run again afterwards, with no movie.
  runSteps(2);
  EXPECT_EQ(g().StepCount, 9);
  EXPECT_EQ(ReadMovieFile(file("cancelled.webm")).frames.size(), 5u);
}

TEST_F(MovieTest, AMovieThatCannotBeWrittenIsReportedAndNoRunStarts) {
  exportMovie(10, false, 0, 1, "missing/run.mp4");
  EXPECT_EQ(g().StepCount, 0);
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_TRUE(prompts_.errors[0].contains("missing/run.mp4")) << prompts_.errors[0].toStdString();
}

}  // namespace
}  // namespace orb::test

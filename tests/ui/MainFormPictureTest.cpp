// The window's view and the pictures drawn without it are one drawing: the
// renderer of tgrv and the Python module, handed the window's view, the
// window's centre and the window's size, gives the window's pixels.
#include <QRadioButton>
#include <QToolButton>

#include "figures/SampleScenes.h"
#include "render/SceneRenderer.h"
#include "ui/CanvasWidget.h"
#include "ui/MainFormFixture.h"

namespace orb::test {
namespace {

class PictureTest : public MainFormTest {
 protected:
  // The renderer's picture of the window's state in the window's view.
  QImage headless() {
    const QImage& shown = form_->canvasImage();
    SceneRenderer renderer(shown.width(), shown.height());
    renderer.setCentre(g().CenterX, g().CenterY);
    const DisplayMode mode = form_->taoscopeSelected() ? DisplayMode::Taoscope : DisplayMode::Gravoscope;
    return renderer.render(g(), ViewSettingsOf(g(), mode)).copy();
  }
  void click(const char* button) { QTest::mouseClick(child<QToolButton>(button), Qt::LeftButton); }
};

TEST_F(PictureTest, TheFigureAtStartIsTheRenderersPicture) {
  open();
  ASSERT_TRUE(g().SpiralMode);
  EXPECT_EQ(form_->canvasImage(), headless());
  QTest::keyClick(form_.get(), Qt::Key_F7);  // numbers
  click("DaoTeta1");                         // the figure turned in its vertices
  ASSERT_TRUE(g().ShowNumbers);
  EXPECT_EQ(form_->canvasImage(), headless());
}

TEST_F(PictureTest, TheTaonViewInEveryViewSettingIsTheRenderersPicture) {
  open().openScene(writeScene(QStringLiteral("sixty.tgrv"), MakeSixtyTaonScene()));
  ASSERT_FALSE(g().SpiralMode);
  struct Step {
    const char* name;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"opened", [] {}},
      {"turned", [&] { click("DaoTeta1"), click("DaoPhi"), click("DaoPsi1"); }},
      {"zoomed", [&] { click("DaoForvard"), click("DaoForvard"); }},
      {"panned", [&] { QTest::keyClick(form_.get(), Qt::Key_Left, Qt::ControlModifier); }},
      {"numbers", [&] { QTest::keyClick(form_.get(), Qt::Key_F7); }},
      {"taoscope", [&] { QTest::mouseClick(child<QRadioButton>("Taoscope"), Qt::LeftButton), click("DaoStop"); }},
      {"run", [&] { runSteps(300); }},
  };
  QImage before;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    const QImage shown = form_->canvasImage();
    EXPECT_EQ(shown, headless());
    EXPECT_NE(shown, before) << "each step changes the picture";
    before = shown;
  }
  EXPECT_EQ(g().StepCount, 300);
}

}  // namespace
}  // namespace orb::test

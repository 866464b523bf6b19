/*
 * Simulated clicks, drags, key presses and resizes drive the main window, and the tests read the
 * outcome back from two places: the state g() and the pixels of the form's canvas image. A test
 * first calls start() or restart(), because form_ and g() are used right after it. A drawing
 * brings ScreenX and ScreenY up to date, and taonPixel() uses them as image positions, so
 * coordinates or a mode changed by hand need a redraw before pixels are compared.
 */
#include <cmath>

#include <QAction>
#include <QMenuBar>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include "figures/SampleScenes.h"
#include "ui/CanvasWidget.h"
#include "ui/FullTextWatcher.h"
#include "ui/PanSplitter.h"
#include "ui/MainFormFixture.h"
#include "ui/RunStatusLine.h"

namespace orb::test {
namespace {

// The alpha byte is 0xFF in all four, so comparing them with a pixel checks for an opaque colour.
constexpr QRgb kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kLime = 0xFF00FF00;

class ViewTest : public MainFormTest {
 protected:
  // The easy square when `square`, else the figure.
  void start(bool square) {
    // The start file names a scene that this class never writes. It has to be in place before
    // open(), which starts the window.
    if (square) writeStartFile(QFile::encodeName(path(QStringLiteral("gone.tgrv"))));
    open();
  }
  QRgb pixel(int x, int y) const { return form_->canvasImage().pixel(x, y); }
  // Taons count from 1, and the screen position is the top left pixel of a taon's square.
  QRgb taonPixel(int k) const { return pixel(form_->state().ScreenX[k], form_->state().ScreenY[k]); }
  void click(const char* button) { QTest::mouseClick(child<QToolButton>(button), Qt::LeftButton); }
  void drag(Qt::MouseButton button, QPoint from, QPoint to) {
    auto* canvas = child<CanvasWidget>("Canvas");
    // No move event is sent between press and release, so the whole drag has to be worked out from
    // these two positions.
    QTest::mousePress(canvas, button, {}, from);
    QTest::mouseRelease(canvas, button, {}, to);
  }
  // The tolerance is absolute. It suits the angles compared here, which are at most 0.15 in size
  // and may carry the rounding of a few added steps.
  static bool near(Extended a, Extended b) { return fabsl(a - b) <= 1e-17L; }
};

TEST_F(ViewTest, DrawingAreaIsTheClientAreaAbovePan) {
  start(true);
  EXPECT_EQ(form_->canvasImage().size(), QSize(596, 203));
  EXPECT_EQ(child<QWidget>("Pan")->geometry(), QRect(0, 203, 596, 182));
  EXPECT_EQ(child<QWidget>("Panel1")->x(), 352);
  // Half of the 203 pixel height is 101.5, and the centre is expected at 102, not at the truncated
  // 101.
  EXPECT_EQ(g().CenterY, 102);
  // The status line lies under Pan; the window is that much taller than designed.
  const int menu = form_->menuBar()->height();
  EXPECT_EQ(child<QWidget>("RunStatusLine")->geometry(), QRect(0, menu + 385, 596, RunStatusLine::kHeight));
  EXPECT_EQ(form_->height(), menu + 385 + RunStatusLine::kHeight);
}

TEST_F(ViewTest, TaonColoursFollowTheDisplayModeAtTheNextDrawing) {
  start(true);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(taonPixel(k), kLime) << k;
    // The 2 x 2 square covers offsets 0 and 1, so offset 2 on the next line must already be
    // background.
    EXPECT_EQ(pixel(g().ScreenX[k] + 1, g().ScreenY[k] + 1), kLime) << k;
    EXPECT_EQ(pixel(g().ScreenX[k] + 2, g().ScreenY[k]), kBlack) << k;
  }
  EXPECT_EQ(pixel(5, 5), kBlack);

  QTest::mouseClick(child<QRadioButton>("Taoscope"), Qt::LeftButton);
  ASSERT_TRUE(form_->taoscopeSelected());
  EXPECT_EQ(taonPixel(1), kLime) << "the mode buttons do not redraw";
  // This click supplies the redraw that the mode button leaves out, so the new colours can be read
  // afterwards.
  click("DaoStop");
  // Slot 0 is a filler, so that the index is the taon's number.
  const QRgb taoscope[5] = {0, kRed, kLime, kRed, kLime};
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(taonPixel(k), taoscope[k]) << k;
}

TEST_F(ViewTest, LabelCellsHideTheSquaresBeneath) {
  start(true);
  QTest::mouseClick(child<QRadioButton>("Taoscope"), Qt::LeftButton);
  // Taon 2 (lime) three pixels right of and below taon 1, inside label "1"'s cell.
  g().PlotX[2] = g().PlotX[1] + 0.05L;
  g().PlotY[2] = g().PlotY[1];
  g().PlotZ[2] = g().PlotZ[1] + 0.05L;
  // The plot coordinates were changed behind the window's back; ScreenX and ScreenY follow them
  // with this redraw.
  form_->RedrawView();
  const int x = g().ScreenX[2], y = g().ScreenY[2];
  // These two assertions guard the rest: without the offset and a visible lime square, finding no
  // lime later would prove nothing about the label.
  ASSERT_EQ(x, g().ScreenX[1] + 3);
  ASSERT_EQ(pixel(x, y), kLime);

  QTest::keyClick(form_.get(), Qt::Key_F7);
  ASSERT_TRUE(g().ShowNumbers);
  EXPECT_TRUE(child<QAction>("ShowNumbersOfPoints")->isChecked());
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      // Lime here would mean that the square shows through. Black and red both pass, so the check
      // does not depend on the shape of the label's glyph.
      const QRgb p = pixel(x + dx, y + dy);
      EXPECT_TRUE(p == kBlack || p == kRed) << "square 2 under label 1 at +" << dx << ",+" << dy;
    }
  EXPECT_EQ(taonPixel(1), kRed) << "a taon's own square lies outside its label";
}

TEST_F(ViewTest, FigureShowsItsWhiteAxisAndRedEdges) {
  start(false);
  const int cx = g().CenterX, cy = g().CenterY;
  EXPECT_EQ(pixel(cx + 20, cy), kWhite) << "edge 1-2 along the axis";
  int red = 0;
  // Counts the red pixels of the whole image, each comparison adding 0 or 1. The lower bound of
  // 300 leaves the exact course of the edges open.
  for (int y = 0; y < form_->canvasImage().height(); ++y)
    for (int x = 0; x < form_->canvasImage().width(); ++x) red += pixel(x, y) == kRed;
  EXPECT_GT(red, 300);
  EXPECT_EQ(pixel(2, 2), kBlack);
}

TEST_F(ViewTest, DragsTurnAndZoomTheTaonView) {
  start(true);
  drag(Qt::LeftButton, {100, 50}, {110, 55});
  // The drag goes 10 pixels right and 5 down at 0.01 a pixel: phi falls by 0.1 and theta rises by
  // 0.05. The spin angles stay 0, so the turn does not go on by itself.
  EXPECT_TRUE(near(g().ViewPhi, -0.1L));
  EXPECT_TRUE(near(g().ViewTheta, 0.05L));
  EXPECT_EQ(g().SpinPhi, 0);
  EXPECT_EQ(g().SpinTheta, 0);
  drag(Qt::RightButton, {40, 10}, {40, 30});
  EXPECT_EQ(g().Scale, 60);
  drag(Qt::MiddleButton, {1, 1}, {1, 11});
  // Angles add up over drags: 0.05 from the first one plus 10 pixels times 0.01 gives 0.15.
  EXPECT_TRUE(near(g().ViewTheta, 0.15L)) << "the middle button drags as the left one";
}

TEST_F(ViewTest, ZoomButtonsAtSeveralTrackBarPositions) {
  start(true);
  auto* bar = child<QSlider>("TrackBar");
  struct Case { int position; Extended scale; const char* button; Extended after; };
  // The DaoBack rows agree with one rule: from 9 steps upwards the scale loses 3 steps, below that
  // it is divided by the step. With step 3, 120 becomes 111 and 20 becomes 20/3; with step 0.5, 4
  // becomes 8. DaoForvard adds 3 steps, as in 120 + 9 = 129.
  const Case cases[] = {
      {-1, 120, "DaoBack", 111},   // start step 3: minus 9
      {-1, 20, "DaoBack", 20.0L / 3},
      {-1, 120, "DaoForvard", 129},
      {1, 9, "DaoBack", 6},        // step 1: minus 3 from 9 on
      {1, 8, "DaoBack", 8},        // and division by 1 below
      {0, 4, "DaoBack", 8},        // step 0.5 doubles below 4.5
      {10, 120, "DaoForvard", 270},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    // Position -1 leaves the slider where the start put it. The slider keeps its position from row
    // to row, so such rows must come before the first one that moves it.
    if (c.position >= 0) bar->setValue(c.position);
    g().Scale = c.scale;
    click(c.button);
    EXPECT_EQ(g().Scale, c.after);
  }
  bar->setValue(3);
  bar->setValue(5);
  EXPECT_EQ(g().ZoomStep, 7);
  EXPECT_EQ(g().AngleStep, 0.01L);
}

TEST_F(ViewTest, RotationButtonsTurnTheTaonViewByOneStepEach) {
  start(true);
  struct Case { const char* button; Extended theta, psi, phi; };
  // The signs do not follow the names: the plain button turns theta and psi down but phi up, and
  // the one ending in 1 does the opposite.
  const Case cases[] = {{"DaoTeta", -1, 0, 0}, {"DaoTeta1", 1, 0, 0}, {"DaoPsi", 0, -1, 0},
                        {"DaoPsi1", 0, 1, 0},  {"DaoPhi", 0, 0, 1},   {"DaoPhi1", 0, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Clearing all three angles for each button lets the checks show that the other two axes stay
    // untouched.
    g().ViewTheta = g().ViewPsi = g().ViewPhi = 0;
    click(c.button);
    click(c.button);
    EXPECT_TRUE(near(g().ViewTheta, 0.02L * c.theta));
    EXPECT_TRUE(near(g().ViewPsi, 0.02L * c.psi));
    EXPECT_TRUE(near(g().ViewPhi, 0.02L * c.phi));
    EXPECT_EQ(g().SpinTheta + g().SpinPsi + g().SpinPhi, 0);
  }
}

TEST_F(ViewTest, RotationButtonsTurnTheFigureItself) {
  start(false);
  // A copy by value, taken before the clicks, because they change the figure's plot coordinates in
  // place.
  const Global built = g();
  click("DaoTeta1");
  click("DaoTeta1");
  EXPECT_EQ(g().ViewTheta, 0);
  EXPECT_EQ(g().SpinTheta, 0);
  // Vertex 4 lies off the x axis: a tilt about x moves it.
  const Extended c = cosl(0.02L), s = sinl(0.02L);
  // Two clicks of 0.01 must equal one rotation by 0.02 about x, for which the new z is s * y + c *
  // z. The bound is wider than in near(), as two successive rotations round differently from a
  // single one.
  EXPECT_LE(fabsl(g().PlotZ[4] - (s * built.PlotY[4] + c * built.PlotZ[4])), 1e-15L);
}

TEST_F(ViewTest, PanShortcutsWorkWithoutAVisibleMenuAndFromATextField) {
  start(true);
  struct Case { Qt::Key key; Extended panX, panY; };
  // The pans build on each other: Left gives -5 and Right brings it back to 0, then Up and Down do
  // the same for y.
  const Case cases[] = {{Qt::Key_Left, -5, 0}, {Qt::Key_Right, 0, 0}, {Qt::Key_Up, 0, -5}, {Qt::Key_Down, 0, 0}};
  const int x1 = g().ScreenX[1];
  for (const Case& c : cases) {
    QTest::keyClick(form_.get(), c.key, Qt::ControlModifier);
    EXPECT_EQ(g().PanX, c.panX);
    EXPECT_EQ(g().PanY, c.panY);
  }
  auto* field = child<QLineEdit>("EditA1");
  field->setFocus();
  // A line edit by itself takes Ctrl+Left as a jump to the previous word; here the pan has to win
  // although the field has the focus.
  QTest::keyClick(field, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(g().PanX, -5);
  EXPECT_EQ(g().ScreenX[1], x1 - 5);
  EXPECT_EQ(taonPixel(1), kLime);

  g().Scale = 33;
  // An angle other than 0 shows that F8 resets scale and pan but leaves the rotation alone.
  g().ViewPsi = 0.3L;
  QTest::keyClick(form_.get(), Qt::Key_F8);
  EXPECT_EQ(g().Scale, 120);
  EXPECT_EQ(g().PanX, 0);
  EXPECT_EQ(g().PanY, 0);
  EXPECT_EQ(g().ViewPsi, 0.3L);
}

TEST_F(ViewTest, ShowSpinKeepsTheFigureTurningUntilStopped) {
  start(false);
  QTest::keyClick(form_.get(), Qt::Key_F6);
  ASSERT_TRUE(g().SpinOn);
  ASSERT_TRUE(child<QAction>("ShowSpin")->isChecked());
  drag(Qt::LeftButton, {100, 50}, {103, 50});
  EXPECT_TRUE(near(g().SpinPhi, -0.03L));
  const QTimer* timer = child<QTimer>("Timer");
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 300);
  const Extended x2 = g().PlotX[2];
  tickSpinTimer();
  EXPECT_NE(g().PlotX[2], x2) << "a timer tick turns the figure";
  click("DaoStop");
  EXPECT_EQ(g().SpinPhi, 0);
  // Read after the stop, so the next tick must leave it as it is.
  const Extended stopped = g().PlotX[2];
  tickSpinTimer();
  EXPECT_EQ(g().PlotX[2], stopped);

  QTest::keyClick(form_.get(), Qt::Key_F6);
  // This key press can only switch the mode off if DaoStop left it on: the button clears the spin
  // angles, not the ShowSpin setting.
  EXPECT_FALSE(g().SpinOn);
  drag(Qt::LeftButton, {100, 50}, {103, 50});
  EXPECT_EQ(g().SpinPhi, 0) << "without ShowSpin a drag turns the figure once";
}

TEST_F(ViewTest, PresentingStepsIsNoRealPaintButAResizeIs) {
  start(true);
  // Handles the paints still pending from the start, so that they are not counted after `before`
  // is read.
  QApplication::processEvents();
  const int before = form_->realPaintCount();
  runSteps(40);
  QTest::qWait(40);  // the last frame is presented
  EXPECT_EQ(form_->realPaintCount(), before);

  // A marker value, so that the name set by the real paint can be told from the old one.
  g().SceneFileName = "renamed";
  form_->resize(form_->width() + 40, form_->height());
  QTRY_VERIFY(form_->realPaintCount() > before);
  EXPECT_EQ(g().SceneFileName, g().StartEntry) << "a real paint of the taon view takes the start file's name";
  // The 40 extra pixels go to the drawing (596 to 636), to Panel1's position (352 to 392) and to
  // the name field (350 to 390).
  EXPECT_EQ(form_->canvasImage().width(), 636);
  EXPECT_EQ(child<QWidget>("Panel1")->x(), 392);
  EXPECT_EQ(child<QWidget>("FName")->width(), 390);
}

// Whether every present taon's square lies inside the drawing.
bool AllInSight(const Global& g, const QImage& image) {
  // Absent taons are skipped, so a scene with none present counts as in sight. A present taon
  // without a valid screen position does not. A 2 pixel square at width - 2 still fits.
  for (int k = 1; k <= g.TaonCount; ++k) {
    if (!g.TaonPresent[k]) continue;
    if (!g.ScreenValid[k] || g.ScreenX[k] < 0 || g.ScreenY[k] < 0 || g.ScreenX[k] + 2 > image.width() ||
        g.ScreenY[k] + 2 > image.height())
      return false;
  }
  return true;
}

// The View menu's sight items start off (and at 2 pixels) at each start;
// "Fit on Open" fits an opened scene that the kept view would lose, and
// "Point Size" draws squares of the chosen side.
TEST_F(ViewTest, FitOnOpenAndPointSize) {
  Global far = MakeEasySquareScene();
  for (int k = 1; k <= 4; ++k) far.X[k] += 40;  // off the kept view to the right
  const QString scene = writeScene(QStringLiteral("far.tgrv"), far);
  start(true);
  EXPECT_FALSE(child<QAction>("FitOnOpen")->isChecked());
  EXPECT_FALSE(child<QAction>("FollowCentre")->isChecked());
  EXPECT_TRUE(child<QAction>("PointSize2")->isChecked());

  dialogs_.openPaths = {scene};
  triggerAction("Open1");
  EXPECT_FALSE(AllInSight(g(), form_->canvasImage())) << "the view is kept across Open";
  child<QAction>("FitOnOpen")->trigger();
  dialogs_.openPaths = {scene};
  triggerAction("Open1");
  EXPECT_TRUE(AllInSight(g(), form_->canvasImage()));

  triggerAction("PointSize4");
  const int x = g().ScreenX[1], y = g().ScreenY[1];
  // Taon 1 in Gravoscope: lime, a 4 x 4 square from its pixel.
  int lit = 0;
  // The square fills offsets 0 to 3, just inside this window, so all 16 pixels count; lime up to 3
  // pixels left of or above it would raise the sum.
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) lit += pixel(x + dx, y + dy) == kLime;
  EXPECT_EQ(lit, 16);
  restart();
  EXPECT_TRUE(child<QAction>("PointSize2")->isChecked()) << "no settings file";
  EXPECT_FALSE(child<QAction>("FitOnOpen")->isChecked());
}

// "Follow Centre" keeps a drifting scene's centre near the middle during a
// run; without it the scene leaves the view.
TEST_F(ViewTest, FollowCentreKeepsADriftingSceneInSight) {
  Global drifting = MakeEasySquareScene();
  for (int k = 1; k <= 4; ++k) drifting.U[k] = 200;  // 0.2 a step: out of sight within a few hundred steps
  writeStartFile(QFile::encodeName(writeScene(QStringLiteral("drift.tgrv"), drifting)));
  for (bool follow : {false, true}) {
    SCOPED_TRACE(follow ? "following" : "not following");
    // Both rounds load the same start file again, so the second does not go on from where the
    // first drifted to.
    restart();
    g().Dt = 0.001L;
    if (follow) child<QAction>("FollowCentre")->trigger();
    runSteps(400);
    // One check serves both rounds: the first must lose the scene, which shows that the second
    // keeps it because of the setting.
    EXPECT_EQ(AllInSight(g(), form_->canvasImage()), follow);
  }
}

// In a window taller than the design's the grip on Pan's top edge moves the
// border between the view and the panel; at the design size it is hidden.
TEST_F(ViewTest, TheGripSharesATallWindowsHeightBetweenViewAndPanel) {
  start(true);
  auto* grip = child<PanSplitter>("PanSplitter");
  ASSERT_NE(grip, nullptr);
  EXPECT_FALSE(grip->isVisible()) << "the design size keeps its layout";
  form_->resize(1280, 900);
  QApplication::processEvents();
  ASSERT_TRUE(grip->isVisible());
  auto* pan = child<QFrame>("Pan");
  const int panBefore = pan->height(), viewBefore = form_->canvasImage().height();
  const QPoint at = grip->rect().center();
  QTest::mousePress(grip, Qt::LeftButton, {}, at);
  // The move event is built by hand so that it reports the left button as held down; the button
  // argument itself is NoButton, as Qt has it for moves.
  QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(0, 150)), grip->mapToGlobal(QPointF(at + QPoint(0, 150))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grip, &move);
  QTest::mouseRelease(grip, Qt::LeftButton, {}, at + QPoint(0, 150));
  QApplication::processEvents();
  // Dragging the border 150 pixels down takes that height from the panel and gives exactly the
  // same to the view.
  EXPECT_EQ(pan->height(), panBefore - 150);
  EXPECT_EQ(form_->canvasImage().height(), viewBefore + 150);
  EXPECT_EQ(grip->y() + PanSplitter::kHeight / 2, pan->y()) << "the grip follows the border";
}

// From 1280 pixels wide a full 15-digit parameter value is readable in its
// field; at the design size it is cut short (its tooltip whole).
TEST_F(ViewTest, AWideWindowShowsAWhole15DigitParameter) {
  start(true);
  auto* field = child<QLineEdit>("EditB2");
  field->setText(QStringLiteral("1.23456789012345"));
  EXPECT_NE(ShownFieldText(field), field->text());
  form_->resize(1280, 900);
  QApplication::processEvents();
  EXPECT_EQ(ShownFieldText(field), field->text());
  // Panel1 keeps the listing beside it and stays inside the window.
  EXPECT_LE(child<QWidget>("Panel1")->geometry().right(), child<QWidget>("Pan")->width());
  EXPECT_GT(child<QWidget>("Panel1")->x(), 500);
}

}  // namespace
}  // namespace orb::test

#include <gtest/gtest.h>

#include <vector>

#include <QDeadlineTimer>
#include <QEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>

#include "ui/CanvasWidget.h"
#include "ui/DesignStyle.h"
#include "render/ImageCanvas.h"
#include "view/TaonRendering.h"

namespace orb {
namespace {

// Records the area of every paint the canvas gets.
class PaintAreas : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      long long area = 0;
      for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) area += 1LL * r.width() * r.height();
      areas.push_back(area);
    }
    return false;
  }
  std::vector<long long> areas;
};

class CanvasWidgetTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160, kHeight = 96;

  void SetUp() override {
    canvas_.resize(kWidth, kHeight);
    canvas_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas_));
    QTest::qWait(30);  // the first, whole paint
    canvas_.installEventFilter(&paints_);
  }

  // What the window shows of the canvas (the offscreen platform's backing store).
  QImage screen() const {
    return canvas_.screen()->grabWindow(canvas_.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }

  // A drawing as the view makes one: all black, then 2 x 2 squares.
  void draw(const std::vector<QPoint>& squares) {
    QImageCanvas c(canvas_.image(), canvas_.dirt(), font_);
    ClearView(c, {0, 0, kWidth, kHeight});
    for (const QPoint& p : squares)
      for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
        c.setPixel(p.x() + d.x(), p.y() + d.y(), colour::Lime);
  }

  // Presents the drawing as a run does and waits out the frame.
  void presentAndWait() {
    canvas_.present();
    QTest::qWait(20);
  }

  // The screen comes to show the image (within a frame; a busy machine may
  // hold the frame's timer back, hence the generous limit).
  void expectScreenShowsImage(const char* when) {
    QDeadlineTimer deadline(2000);
    while (!(screen() == canvas_.image()) && !deadline.hasExpired()) QTest::qWait(5);
    const QImage shown = screen();
    ASSERT_EQ(shown.size(), canvas_.image().size()) << when;
    EXPECT_TRUE(shown == canvas_.image()) << when;
  }

  CanvasWidget canvas_;
  QFont font_ = CanvasFont(WindowFont());
  PaintAreas paints_;
};

TEST_F(CanvasWidgetTest, EveryPresentationLeavesTheScreenAsTheImage) {
  // Squares that creep, one that jumps across the view, one that leaves it.
  std::vector<QPoint> squares = {{10, 10}, {40, 70}, {150, 5}, {158, 94}};
  for (int frame = 0; frame < 6; ++frame) {
    squares[0] += QPoint(1, 1);
    squares[1] = frame % 2 ? QPoint(40, 70) : QPoint(120, 20);
    squares[2] += QPoint(3, 0);
    draw(squares);
    presentAndWait();
    expectScreenShowsImage("after a presentation");
  }
  // Several drawings within one frame: the last is shown at the frame's end.
  draw({{5, 5}});
  canvas_.present();
  draw({{80, 50}});
  canvas_.present();
  draw({{81, 50}, {0, 0}});
  canvas_.present();
  expectScreenShowsImage("at the end of a frame with three drawings");

  // Paints of Qt's own in between (an update, a grab) keep the presentations right.
  draw({{30, 30}});
  canvas_.update();
  QTest::qWait(20);
  draw({{60, 60}});
  (void)canvas_.grab();
  draw({{90, 10}});
  presentAndWait();
  expectScreenShowsImage("after paints of Qt's own");

  draw({});
  presentAndWait();
  expectScreenShowsImage("with nothing lit");
}

TEST_F(CanvasWidgetTest, APresentationRepaintsOnlyAroundWhatChanged) {
  draw({{20, 20}, {100, 60}});
  presentAndWait();
  paints_.areas.clear();
  draw({{21, 20}, {100, 61}});
  presentAndWait();
  ASSERT_FALSE(paints_.areas.empty());
  EXPECT_LT(paints_.areas.front(), kWidth * kHeight / 4) << "two squares that moved by a pixel";
  expectScreenShowsImage("after the small change");

  // A resize repaints all of it, and the picture drawn after it is shown whole.
  canvas_.resize(kWidth + 8, kHeight);
  QTest::qWait(20);
  paints_.areas.clear();
  {
    QImageCanvas c(canvas_.image(), canvas_.dirt(), font_);
    ClearView(c, {0, 0, kWidth + 8, kHeight});
    c.setPixel(kWidth + 4, 3, colour::Red);
  }
  presentAndWait();
  ASSERT_FALSE(paints_.areas.empty());
  EXPECT_EQ(paints_.areas.back(), 1LL * (kWidth + 8) * kHeight);
  expectScreenShowsImage("after a resize");
}

}  // namespace
}  // namespace orb

// The view on a screen of two device pixels per pixel: this executable's
// main asks Qt for that scale before the application starts.
#include <QAction>
#include <QScreen>

#include "ui/CanvasWidget.h"
#include "ui/MainFormFixture.h"

namespace orb::test {
namespace {

using DoubleDensityTest = MainFormTest;

// A point of n pixels covers 2n x 2n device pixels: the screen shows the
// view's image doubled pixel for pixel, for every point size.
TEST_F(DoubleDensityTest, APointOfNPixelsCoversTwiceNDevicePixelsEachWay) {
  writeStartFile(QFile::encodeName(path(QStringLiteral("gone.tgrv"))));  // the easy square
  open();
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  auto* canvas = child<CanvasWidget>("Canvas");
  ASSERT_EQ(canvas->devicePixelRatioF(), 2.0);
  for (int size : {1, 2, 3, 6}) {
    SCOPED_TRACE(size);
    triggerAction(QStringLiteral("PointSize%1").arg(size).toUtf8().constData());
    QApplication::processEvents();
    const QImage image = form_->canvasImage();
    long long lit = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) lit += (image.pixel(x, y) & 0xFFFFFFu) != 0;
    EXPECT_EQ(lit, 4LL * size * size) << "four taons, not touching";
    const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), 2 * image.size());
    QImage doubled = image.scaled(2 * image.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    doubled.setDevicePixelRatio(shown.devicePixelRatio());
    EXPECT_TRUE(shown == doubled);
  }
}

}  // namespace
}  // namespace orb::test

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

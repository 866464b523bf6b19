#include <gtest/gtest.h>

#include <QApplication>
#include <QExposeEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "ui/DoubleClickWatcher.h"
#include "ui/ExposeWatcher.h"
#include "ui/FocusLeaveWatcher.h"

namespace orb {
namespace {

// The focus moving to another control of the window leaves the control;
// the window losing the focus, or a menu opening over it, does not.
TEST(FocusLeaveWatcherTest, OnlyAMoveWithinTheWindowLeavesTheControl) {
  struct Case {
    Qt::FocusReason reason;
    bool leaves;
  };
  const Case cases[] = {
      {Qt::MouseFocusReason, true},         {Qt::TabFocusReason, true},
      {Qt::BacktabFocusReason, true},       {Qt::ShortcutFocusReason, true},
      {Qt::OtherFocusReason, true},         {Qt::ActiveWindowFocusReason, false},
      {Qt::PopupFocusReason, false},
  };
  QLineEdit control;
  FocusLeaveWatcher watcher;
  watcher.watch(&control);
  int left = 0;
  QObject::connect(&watcher, &FocusLeaveWatcher::left, [&] { ++left; });
  for (const Case& c : cases) {
    left = 0;
    QFocusEvent focusOut(QEvent::FocusOut, c.reason);
    QApplication::sendEvent(&control, &focusOut);
    EXPECT_EQ(left, c.leaves ? 1 : 0) << "reason " << c.reason;
    EXPECT_EQ(FocusMovesWithinWindow(c.reason), c.leaves) << "reason " << c.reason;
  }
  QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
  QApplication::sendEvent(&control, &focusIn);
  EXPECT_EQ(left, 0) << "the focus coming in is no leaving";
}

// A widget that counts the double clicks it gets itself.
class DoubleClickCounter : public QWidget {
 public:
  int received = 0;

 protected:
  void mouseDoubleClickEvent(QMouseEvent*) override { ++received; }
};

void SendMouse(QWidget& target, QEvent::Type type) {
  const QPointF at(5, 5);
  QMouseEvent event(type, at, target.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &event);
}

// The main window's listing swallows its double clicks, the editor's table
// still gets them; both tell of each one, and of nothing else.
TEST(DoubleClickWatcherTest, TellsOfEachDoubleClickAndConsumesItOnlyWhenAsked) {
  for (const auto afterwards : {DoubleClickWatcher::Afterwards::Consume, DoubleClickWatcher::Afterwards::PassOn}) {
    DoubleClickCounter target;
    DoubleClickWatcher watcher(afterwards);
    watcher.watch(&target);
    int told = 0;
    QObject::connect(&watcher, &DoubleClickWatcher::doubleClicked, [&] { ++told; });
    SendMouse(target, QEvent::MouseButtonPress);
    SendMouse(target, QEvent::MouseButtonRelease);
    EXPECT_EQ(told, 0) << "a single click";
    SendMouse(target, QEvent::MouseButtonDblClick);
    SendMouse(target, QEvent::MouseButtonDblClick);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(target.received, afterwards == DoubleClickWatcher::Afterwards::Consume ? 0 : 2);
  }
}

// Only an expose that leaves the window exposed asks for a drawing, and only
// the first window handed over is watched.
TEST(ExposeWatcherTest, TellsOfExposesOfTheFirstWatchedWindowWhileItIsExposed) {
  QWindow first, second;
  ExposeWatcher watcher;
  EXPECT_FALSE(watcher.watching());
  watcher.watch(&first);
  watcher.watch(&second);
  EXPECT_TRUE(watcher.watching());
  int told = 0;
  QObject::connect(&watcher, &ExposeWatcher::exposed, [&] { ++told; });

  QExposeEvent hidden{QRegion()};
  QApplication::sendEvent(&first, &hidden);
  EXPECT_EQ(told, 0) << "a window that is not shown is not exposed";

  first.resize(40, 30);
  first.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
  told = 0;
  QExposeEvent uncovered{QRegion(0, 0, 40, 30)};
  QApplication::sendEvent(&first, &uncovered);
  EXPECT_EQ(told, 1);

  second.resize(40, 30);
  second.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
  told = 0;
  QApplication::sendEvent(&second, &uncovered);
  EXPECT_EQ(told, 0) << "a window handed over later is not watched";
}

}  // namespace
}  // namespace orb

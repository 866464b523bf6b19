#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

namespace orb {

// Draws a run's picture only for the frames the screen shows. After a step
// it draws at once when the last picture is a frame old, and otherwise once
// at the end of that frame (a timer that the run's message processing
// serves), from the state as it then stands: the picture after the latest
// step, which is what a drawing after every step would show at that moment.
// A step left undrawn still does what a drawing does besides the pixels
// (follow: the projection, the trails' point), so the next picture drawn is
// the same either way.
class RunFrames : public QObject {
 public:
  // draw: draws the view and presents it; follow: the rest of a drawing.
  // The frame is the refresh period of the screen `shownOn` is on (60 Hz
  // when it cannot tell).
  RunFrames(std::function<void()> draw, std::function<void()> follow, QWidget* shownOn);

  // A step was made.
  void stepMade();

  // The latest step's picture now, if it was not drawn yet: at the end of a
  // run, and before the picture is read (Export Picture).
  void drawPending();

  // Pictures drawn and steps left undrawn since the window was made.
  long long drawn() const { return drawn_; }
  long long followed() const { return followed_; }

 private:
  void drawNow();
  int frameMs() const;

  std::function<void()> draw_, follow_;
  QWidget* shownOn_;
  QElapsedTimer sinceDrawn_;
  QTimer frameEnd_;
  bool pending_ = false;  // a step made since the last picture
  long long drawn_ = 0, followed_ = 0;
};

}  // namespace orb

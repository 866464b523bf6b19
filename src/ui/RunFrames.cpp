/*
 * Limits a run's drawing to about one picture per screen frame. stepMade draws at once or marks a
 * picture pending, which the single-shot timer or drawPending then draws through drawNow.
 */
#include "ui/RunFrames.h"

#include <cmath>

#include <QScreen>
#include <QWidget>

namespace orb {

RunFrames::RunFrames(std::function<void()> draw, std::function<void()> follow, QWidget* shownOn)
    : QObject(shownOn), draw_(std::move(draw)), follow_(std::move(follow)), shownOn_(shownOn) {
  frameEnd_.setSingleShot(true);
  connect(&frameEnd_, &QTimer::timeout, this, [this] {
    if (pending_) drawNow();
  });
}

int RunFrames::frameMs() const {
  const QScreen* screen = shownOn_ != nullptr ? shownOn_->screen() : nullptr;
  const double hz = screen != nullptr ? screen->refreshRate() : 0;
  // At 60 Hz, 1000 / 60 is cut to 16 ms; a rate below 1 also gives 16.
  return hz >= 1 ? std::max(1, static_cast<int>(std::floor(1000 / hz))) : 16;
}

void RunFrames::drawNow() {
  frameEnd_.stop();
  pending_ = false;
  sinceDrawn_.restart();
  ++drawn_;
  draw_();
}

void RunFrames::stepMade() {
  const int frame = frameMs();
  if (!sinceDrawn_.isValid() || sinceDrawn_.elapsed() >= frame) {
    drawNow();
    return;
  }
  // Not shown: the picture of a later step replaces it within this frame.
  follow_();
  ++followed_;
  pending_ = true;
  // A running timer is left alone, so further steps cannot postpone the picture. With 6 of 16 ms
  // gone, it waits 10.
  if (!frameEnd_.isActive()) frameEnd_.start(static_cast<int>(frame - sinceDrawn_.elapsed()));
}

void RunFrames::drawPending() {
  if (pending_) drawNow();
}

}  // namespace orb

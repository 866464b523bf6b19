/*
 * Keeps a progress bar on one terminal line and replaces it with a summary. StepsDone limits its
 * own drawing by the clock, and drawn_ records whether a bar is on the line; Finish and Erase do
 * nothing without one. Finish clears drawn_, so the destructor leaves the summary alone and wipes
 * only a bar that was never finished.
 */
#include "TerminalProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tgrv {

namespace {

constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kBarWidth = 40;
constexpr char kEraseLine[] = "\r\x1b[K";  // back to the line start, clear to its end

std::string RateText(double stepsPerSecond) {
  char text[32];
  std::snprintf(text, sizeof text, stepsPerSecond >= 100 ? "%.0f" : "%.1f", stepsPerSecond);
  return std::string(text) + " steps/s";
}

// "3.0 s" below a minute, the clock form above.
std::string DurationText(double seconds) {
  if (seconds >= 60) return ClockText(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", seconds);
  return text;
}

double SecondsBetween(TerminalProgress::Clock::time_point from, TerminalProgress::Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

}  // namespace

std::string ClockText(double seconds) {
  // Rounding comes before the split into units, so it carries over: 59.6 becomes 60 and prints as
  // 1:00. Negative durations count as 0.
  const auto whole = static_cast<long long>(std::llround(std::max(0.0, seconds)));
  char text[48];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  return text;
}

// Relies on the field order in the class: now_ is declared before start_ and start_ before
// lastDraw_, so each is set before it is read.
TerminalProgress::TerminalProgress(std::ostream& terminal, bool enabled, std::function<Clock::time_point()> now)
    : terminal_(terminal), enabled_(enabled), now_(std::move(now)), start_(now_()), lastDraw_(start_) {}

TerminalProgress::~TerminalProgress() { Erase(); }

void TerminalProgress::StepsDone(std::int64_t done, std::int64_t total) {
  if (!enabled_ || total <= 0) return;
  const auto now = now_();
  // The redraw interval counts only once a bar is up. Waiting out the first second also keeps the
  // rate below from dividing by zero.
  if (now - start_ < kQuietStart || (drawn_ && now - lastDraw_ < kRedrawInterval)) return;
  lastDraw_ = now;
  drawn_ = true;
  const long double part = static_cast<long double>(done) / total;
  // Cut, not rounded, so the bar fills only at the end: 9999 of 10000 gives 39 marks and 99%.
  const int filled = static_cast<int>(part * kBarWidth);
  const int percent = static_cast<int>(part * 100);
  const double rate = done / SecondsBetween(start_, now);
  const std::string left = rate > 0 ? ClockText((total - done) / rate) : "--:--";
  terminal_ << kEraseLine << "[" << std::string(filled, '#') << std::string(kBarWidth - filled, ' ') << "] "
            << percent << "%  " << done << "/" << total << " steps  " << RateText(rate) << "  " << left << " left"
            << std::flush;
}

void TerminalProgress::Finish(std::int64_t done, std::int64_t total, int threads) {
  if (!drawn_) return;
  const double seconds = SecondsBetween(start_, now_());
  terminal_ << kEraseLine << done;
  if (done != total) terminal_ << " of " << total;
  terminal_ << " steps in " << DurationText(seconds) << " (" << RateText(seconds > 0 ? done / seconds : 0) << ")";
  if (threads >= 1) terminal_ << ", on " << threads << (threads == 1 ? " thread" : " threads");
  terminal_ << "\n" << std::flush;
  drawn_ = false;
}

void TerminalProgress::Erase() {
  if (!drawn_) return;
  terminal_ << kEraseLine << std::flush;
  drawn_ = false;
}

}  // namespace tgrv

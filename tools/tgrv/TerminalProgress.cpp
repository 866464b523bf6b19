#include "TerminalProgress.h"

#include <string>

namespace tgrv {

namespace {

constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kBarWidth = 40;

}  // namespace

TerminalProgress::TerminalProgress(std::ostream& terminal, bool enabled)
    : terminal_(terminal), enabled_(enabled), start_(Clock::now()), lastDraw_(start_) {}

TerminalProgress::~TerminalProgress() { Finish(); }

void TerminalProgress::StepsDone(std::int64_t done, std::int64_t total) {
  if (!enabled_ || total <= 0) return;
  const auto now = Clock::now();
  if (now - start_ < kQuietStart || (drawn_ && now - lastDraw_ < kRedrawInterval)) return;
  lastDraw_ = now;
  drawn_ = true;
  const int filled = static_cast<int>(static_cast<long double>(done) / total * kBarWidth);
  const int percent = static_cast<int>(static_cast<long double>(done) / total * 100);
  terminal_ << "\r[" << std::string(filled, '#') << std::string(kBarWidth - filled, ' ') << "] " << percent << "%  "
            << done << "/" << total << " steps" << std::flush;
}

void TerminalProgress::Finish() {
  if (!drawn_) return;
  terminal_ << "\r\x1b[K" << std::flush;  // back to the line start, clear to its end
  drawn_ = false;
}

}  // namespace tgrv

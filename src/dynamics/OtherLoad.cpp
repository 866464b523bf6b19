/*
 * Estimates the processor time other programs use from the differences between successive
 * readings. SampleNow reads /proc/stat and passes its busy ticks, the steady clock and this
 * process's own time to Sample, which keeps them as the baseline for the next call.
 */
#include "dynamics/OtherLoad.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

#include "dynamics/Clocks.h"

namespace orb::detail {

std::optional<std::int64_t> BusyTicksOfProcStat(std::string_view text) {
  // The space is part of the match, so a per-processor line such as "cpu0" is refused.
  if (text.substr(0, 4) != "cpu ") return std::nullopt;
  text = text.substr(0, text.find('\n'));
  // user nice system idle iowait irq softirq steal (guest time is in user).
  std::int64_t field[8] = {};
  std::size_t at = 4;
  for (std::int64_t& f : field) {
    while (at < text.size() && text[at] == ' ') ++at;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), f);
    if (error != std::errc()) return std::nullopt;
    at = static_cast<std::size_t>(end - text.data());
  }
  return field[0] + field[1] + field[2] + field[5] + field[6] + field[7];
}

std::optional<int> RunningOfProcStat(std::string_view text) {
  constexpr std::string_view Key = "\nprocs_running ";
  const std::size_t at = text.find(Key);
  if (at == std::string_view::npos) return std::nullopt;
  int running = 0;
  const char* from = text.data() + at + Key.size();
  if (std::from_chars(from, text.data() + text.size(), running).ec != std::errc()) return std::nullopt;
  return running;
}

// At least 1, because Sample divides by it and sysconf can return -1.
OtherLoad::OtherLoad(std::int64_t ticksPerSecond) : ticksPerSecond_(std::max<std::int64_t>(1, ticksPerSecond)) {}

OtherLoad::OtherLoad() : OtherLoad(sysconf(_SC_CLK_TCK)) {}

int OtherLoad::Sample(std::int64_t wallNs, std::int64_t ownCpuNs, std::optional<std::int64_t> busyTicks) {
  if (!busyTicks) {
    // Dropping the baseline makes the next good reading a first one, so no difference spans the
    // gap.
    started_ = false;
    return -1;
  }
  const bool first = !started_;
  const std::int64_t wall = wallNs - lastWallNs_, own = ownCpuNs - lastOwnCpuNs_, busy = *busyTicks - lastBusyTicks_;
  started_ = true;
  lastWallNs_ = wallNs;
  lastOwnCpuNs_ = ownCpuNs;
  lastBusyTicks_ = *busyTicks;
  if (first || wall <= 0) return -1;
  // At 100 ticks a second, 150 busy ticks are 1.5e9 ns; less 0.5e9 of its own, 1e9 remains, which
  // over one second of wall time gives 1000, one processor. Coarse ticks can make the difference
  // negative, hence the clamp.
  const std::int64_t othersNs = busy * (1'000'000'000 / ticksPerSecond_) - own;
  return static_cast<int>(std::clamp<std::int64_t>(othersNs * 1000 / wall, 0, 1'000'000));
}

int OtherLoad::SampleNow() {
  std::ifstream stat("/proc/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Less the calling thread, which is running to read it.
  runningOthers_ = std::max(0, RunningOfProcStat(text).value_or(1) - 1);
  return Sample(SteadyNs(), ProcessCpuNs(), BusyTicksOfProcStat(text));
}

}  // namespace orb::detail

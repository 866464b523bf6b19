#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// How many processors other programs keep busy: the processor time the whole
// machine spent working (/proc/stat) less this process's own, per second of
// wall-clock time between two samples. The automatic thread count spends
// processor time more sparingly while others want it. Integer arithmetic
// only: it is sampled inside a step, whose floating-point flags are the law's.
namespace orb::detail {

// The busy time of the first ("cpu") line of a /proc/stat text, in clock
// ticks: user, nice, system, irq, softirq and steal (a hypervisor running
// something else on the processor); nullopt when the text has no such line.
std::optional<std::int64_t> BusyTicksOfProcStat(std::string_view text);

// The "procs_running" count of a /proc/stat text: the threads of the whole
// machine that run or wait for a processor at this moment; nullopt when the
// text has none.
std::optional<int> RunningOfProcStat(std::string_view text);

class OtherLoad {
 public:
  explicit OtherLoad(std::int64_t ticksPerSecond);
  OtherLoad();  // this machine's clock ticks

  // Others' busy processors, in thousandths, between the last sample and
  // this one; -1 at the first sample or when the machine's time is unknown.
  int Sample(std::int64_t wallNs, std::int64_t ownCpuNs, std::optional<std::int64_t> busyTicks);

  // The same from the machine and this process as they stand.
  int SampleNow();

  // Threads of other programs that ran or waited for a processor at the
  // last SampleNow, from the machine's count less the calling thread (0 when
  // unknown): a first guess, before two samples tell.
  int RunningOthers() const { return runningOthers_; }

 private:
  std::int64_t ticksPerSecond_;
  bool started_ = false;
  std::int64_t lastWallNs_ = 0, lastOwnCpuNs_ = 0, lastBusyTicks_ = 0;
  int runningOthers_ = 0;
};

}  // namespace orb::detail

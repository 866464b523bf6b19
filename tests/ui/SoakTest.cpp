#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdio>

#include "testkit/SoakRun.h"

namespace orb::soak {
namespace {

// Rounds before the memory is first measured: the caches the window fills
// (glyphs, icons, the editor's first showing) are all but full by then.
constexpr int WarmUpRounds = 8;
// About 44 steps a round, with the editor, a Save As, a Save and a reload.
constexpr int Rounds = 100;
// Growth of the live heap allowed from the end of the warm-up to the end:
// the window's caches still settle by some 40 KiB; 128 bytes kept per step,
// or 6 KiB per round, would pass the limit.
constexpr long long HeapGrowthLimit = 512 << 10;
// Resident memory may also grow by what the allocator keeps in reserve.
constexpr long long ResidentGrowthLimit = 16 << 20;

long long Growth(std::size_t from, std::size_t to) { return static_cast<long long>(to) - static_cast<long long>(from); }

TEST(SoakTest, LongSessionOnTheWindowKeepsCountStateAndMemory) {
  SoakRun run;
  for (int round = 0; round < WarmUpRounds; ++round) run.playRound(round);
  const MemoryUse warm = CurrentMemoryUse();
  for (int round = WarmUpRounds; round < Rounds; ++round) run.playRound(round);
  const MemoryUse end = CurrentMemoryUse();

  EXPECT_THAT(run.problems(), ::testing::IsEmpty());
  EXPECT_GE(run.totalSteps(), 4000);
  EXPECT_EQ(run.faultRuns(), 0) << "the sixty-taon scene runs without a fault";
  EXPECT_LT(Growth(warm.heapBytes, end.heapBytes), HeapGrowthLimit);
  if (!AllocatorKeepsFreedBlocks()) EXPECT_LT(Growth(warm.residentBytes, end.residentBytes), ResidentGrowthLimit);

  std::printf("soak: %lld steps; heap %.3f -> %.3f MiB, resident %.1f -> %.1f MiB, peak %.1f MiB\n",
              run.totalSteps(), warm.heapBytes / 1048576.0, end.heapBytes / 1048576.0, warm.residentBytes / 1048576.0,
              end.residentBytes / 1048576.0, end.peakResidentBytes / 1048576.0);
}

}  // namespace
}  // namespace orb::soak

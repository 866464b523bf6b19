#include "diagnostics/DiagnosticsSeries.h"

#include <gtest/gtest.h>

#include <vector>

#include "diagnostics/BackgroundDiagnosis.h"
#include "diagnostics/DiagnosticsFixtures.h"
#include "testkit/DynamicsFixtures.h"

namespace orb {
namespace {

std::vector<std::int64_t> StepsOf(const DiagnosticsSeries& s) {
  std::vector<std::int64_t> steps;
  for (const DiagnosticsSample& x : s.samples()) steps.push_back(x.step);
  return steps;
}

DiagnosticsSample At(std::int64_t step) {
  DiagnosticsSample s;
  s.step = step;
  s.kinetic = static_cast<Extended>(step) / 3;
  return s;
}

// After any number of offered samples the series holds at most its capacity,
// evenly spaced from the first sample on, with nothing but the offered
// values: for even and odd capacities, before and after several thinnings.
TEST(DiagnosticsSeries, StaysBoundedAndEvenlySpread) {
  struct Case { std::size_t capacity; int offered; std::size_t stride; };
  const Case cases[] = {{8, 8, 1}, {8, 9, 2}, {8, 16, 2}, {8, 17, 4}, {8, 1000, 128}, {7, 7, 1}, {7, 8, 2},
                        {7, 15, 4}, {7, 1000, 256}, {2, 5, 4}, {1, 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "capacity " << c.capacity << ", offered " << c.offered);
    DiagnosticsSeries series(c.capacity);
    for (int i = 0; i < c.offered; ++i) series.add(At(10 + i));
    EXPECT_EQ(series.stride(), c.stride);
    const std::vector<std::int64_t> steps = StepsOf(series);
    ASSERT_LE(steps.size(), series.capacity());
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 10);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(steps[i], 10 + static_cast<std::int64_t>(i * series.stride())) << i;
      EXPECT_EQ(series.samples()[i].kinetic, static_cast<Extended>(steps[i]) / 3) << i;
    }
    // The newest kept sample lies less than one stride before the last offered.
    EXPECT_GT(steps.back() + static_cast<std::int64_t>(series.stride()), 10 + c.offered - 1);
    // Full use of the room: at least half of it after a thinning.
    EXPECT_GE(2 * steps.size(), std::min<std::size_t>(series.capacity(), c.offered));
  }
}

TEST(DiagnosticsSeries, ClearStartsAgainAtStrideOne) {
  DiagnosticsSeries series(4);
  for (int i = 0; i < 20; ++i) series.add(At(i));
  ASSERT_GT(series.stride(), 1u);
  series.clear();
  EXPECT_TRUE(series.samples().empty());
  for (int i = 0; i < 3; ++i) series.add(At(100 + i));
  EXPECT_EQ(StepsOf(series), (std::vector<std::int64_t>{100, 101, 102}));
  EXPECT_EQ(series.stride(), 1u);
}

// The background job gives what DiagnoseScene gives, for each scene in order,
// and takes nothing while none was started.
TEST(BackgroundDiagnosis, GivesTheFiguresOfEachCopy) {
  BackgroundDiagnosis diagnosis;
  EXPECT_FALSE(diagnosis.takeIfReady());
  EXPECT_FALSE(diagnosis.takeWaiting());
  Global a = testing::EmptyScene();
  testing::SetAllGroups(a, {2, 1, 0, 0, 0});
  testing::PlaceTaon(a, 1, 0, 0, 0);
  testing::PlaceTaon(a, 2, 3, 0, 0);
  Global b = a;
  testing::PlaceTaon(b, 3, 0, 4, 0);
  LawSettings s;
  const Global original = a;
  diagnosis.start({{a, s}, {b, s}});
  EXPECT_TRUE(diagnosis.busy());
  // The copies were taken: changing the originals now changes nothing.
  a.X[2] = 100;
  const auto figures = diagnosis.takeWaiting();
  ASSERT_TRUE(figures);
  ASSERT_EQ(figures->size(), 2u);
  EXPECT_FALSE(diagnosis.busy());
  const Global* scenes[2] = {&original, &b};
  for (int i = 0; i < 2; ++i) {
    const SceneDiagnostics expected = DiagnoseScene(*scenes[i], s);
    EXPECT_EQ((*figures)[i].presentTaons, expected.presentTaons) << i;
    EXPECT_EQ((*figures)[i].potential, expected.potential) << i;
    EXPECT_EQ((*figures)[i].closest.distance, expected.closest.distance) << i;
  }
  EXPECT_EQ((*figures)[0].closest.distance, 3);
  EXPECT_NE((*figures)[0].potential, (*figures)[1].potential);
}

}  // namespace
}  // namespace orb

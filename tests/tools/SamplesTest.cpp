// The sample scenes that come with the program: `tgrv new --sample` copies
// each, and each moves visibly and without a fault in 3,000 steps of
// `tgrv run`, with the tool's defaults and with the settings it is meant for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ToolFixture.h"
#include "model/Global.h"
#include "storage/SampleCatalog.h"
#include "storage/SceneFile.h"

namespace tgrv {
namespace {

using testing::ToolResult;
using testing::ToolTest;

// tgrv's words for a sample's law settings.
std::vector<std::string> LawWords(const orb::LawSettings& law) {
  std::vector<std::string> words = {"--formula", law.formula == orb::Formula::E    ? "E"
                                                 : law.formula == orb::Formula::PE ? "PE"
                                                                                   : "PES",
                                    "--mode", law.mode == orb::DisplayMode::Taoscope ? "taoscope" : "gravoscope"};
  std::string leaveOut;
  for (auto [name, left] : {std::pair{"1", law.LeaveOutT1}, {"2", law.LeaveOutT2}, {"3", law.LeaveOutT3}})
    if (left) leaveOut += (leaveOut.empty() ? "" : ",") + std::string(name);
  if (!leaveOut.empty()) words.insert(words.end(), {"--leave-out", leaveOut});
  return words;
}

// The farthest a present taon of `before` got in `after`.
orb::Extended LongestMove(const orb::Global& before, const orb::Global& after) {
  orb::Extended longest = 0;
  for (int k = 1; k <= orb::MaxTaons; ++k) {
    if (!before.TaonPresent[k]) continue;
    const orb::Extended dx = after.X[k] - before.X[k], dy = after.Y[k] - before.Y[k], dz = after.Z[k] - before.Z[k];
    longest = std::max(longest, std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  return longest;
}

TEST_F(ToolTest, EverySampleIsCopiedAndMovesWithoutAFault) {
  const orb::SampleCatalog catalog = orb::FindSampleCatalog(PathOf("not-installed"));
  ASSERT_EQ(catalog.problem, "");
  ASSERT_GE(catalog.samples.size(), 5u);
  for (const orb::SampleScene& sample : catalog.samples) {
    SCOPED_TRACE(sample.name);
    const std::string copy = PathOf(sample.name + ".tgrv");
    const ToolResult made = Tgrv({"new", copy, "--sample", sample.name});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(ReadBytes(copy), ReadBytes(catalog.pathOf(sample)));
    orb::Global start;
    ASSERT_TRUE(orb::ReadSceneFile(copy, start).ok());

    for (const std::vector<std::string>& law : {std::vector<std::string>{}, LawWords(sample.law)}) {
      std::vector<std::string> words = {"run", copy, "--steps", "3000", "-o", PathOf("ran.tgrv")};
      words.insert(words.end(), law.begin(), law.end());
      const ToolResult ran = Tgrv(words);
      ASSERT_EQ(ran.status, 0) << ran.err << (law.empty() ? " (defaults)" : " (its settings)");
      orb::Global end;
      ASSERT_TRUE(orb::ReadSceneFile(PathOf("ran.tgrv"), end).ok());
      // Six pixels at the start scale (120 pixels a unit).
      EXPECT_GT(LongestMove(start, end), 0.05L) << (law.empty() ? "defaults" : "its settings");
    }
  }
  const ToolResult unknown = Tgrv({"new", PathOf("x.tgrv"), "--sample", "nope"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("no sample scene is named 'nope' (there are bound-pair, "), std::string::npos) << unknown.err;
}

}  // namespace
}  // namespace tgrv

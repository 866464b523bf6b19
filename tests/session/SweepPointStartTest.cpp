#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "model/LawParameters.h"
#include "session/SweepResults.h"
#include "storage/SceneFile.h"
#include "testkit/DynamicsFixtures.h"
#include "testkit/LiteralLaw.h"
#include "testkit/TempFolder.h"

namespace orb {
namespace {

constexpr int Steps = 25;

// A small scene of four taons in two groups under a law with every group's
// parameters set.
Global BaseScene() {
  Global g = testing::EmptyScene();
  testing::PlaceTaon(g, 1, 0.5L, -0.25L, 0.125L);
  testing::PlaceTaon(g, 2, -0.75L, 0.5L, 0.25L);
  testing::PlaceTaon(g, 21, 0.25L, 0.75L, -0.5L);
  testing::PlaceTaon(g, 22, -0.5L, -0.5L, -0.75L);
  testing::SetAllGroups(g, GroupParameters{1.5L, 2, 1, 3, 0.5L});
  g.Dt = 0.002L;
  return g;
}

// The state after `steps` steps of the law written term by term.
Global SteppedLiterally(Global g, const LawSettings& law, int steps) {
  for (int i = 0; i < steps; ++i) EXPECT_EQ(literal::StepScene(g, law), StepResult::Ok) << "step " << i + 1;
  return g;
}

// A sweep folder made by hand: the base scene, and per row the start made
// here by the C library's reader (strtold) from the row's texts, stepped by
// the literal law into points/NNNNN.tgrv.
class SweepPointStartTest : public testing::TempFolderTest {
 protected:
  struct Row {
    std::string dt, b1, c2, formula, cool;
  };
  const std::vector<Row> rows_ = {
      // 25 significant digits: more than 80 bits hold, so the rounding counts.
      {"0.001234567890123456789012345", "2_000.5", "-0.75", "PES", "true"},
      {"", "1e-3", "", "E", ""},
      {"3.0e-3", "", "0.0000000000000000000123456789012345678901", "pe", "false"},
  };

  std::string MakeSweep(bool withBase) {
    const Global base = BaseScene();
    std::filesystem::create_directories(PathOf("points"));
    if (withBase) EXPECT_TRUE(WriteSceneFile(PathOf("base.tgrv"), base).ok());
    std::string csv = "point,dt,B1,C2,formula,cool,outcome,file,steps_done\n";
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      const Row& row = rows_[r];
      Global start = base;
      auto read = [](const std::string& text) {
        std::string digits = text;
        std::erase(digits, '_');
        return std::strtold(digits.c_str(), nullptr);
      };
      if (!row.dt.empty()) start.Dt = read(row.dt);
      if (!row.b1.empty()) start.B1 = read(row.b1);
      if (!row.c2.empty()) start.C2 = read(row.c2);
      starts_.push_back(PackScene(start));
      LawSettings law;
      law.formula = row.formula == "PES" ? Formula::PES : row.formula == "pe" ? Formula::PE : Formula::E;
      law.Cool = row.cool == "true";
      char file[32];
      std::snprintf(file, sizeof file, "points/%05zu.tgrv", r + 1);
      EXPECT_TRUE(WriteSceneFile(PathOf(file), SteppedLiterally(start, law, Steps)).ok());
      laws_.push_back(law);
      csv += std::to_string(r + 1) + "," + row.dt + "," + row.b1 + "," + row.c2 + "," + row.formula + "," +
             row.cool + ",ok," + file + "," + std::to_string(Steps) + "\n";
    }
    WriteBytes(PathOf("results.csv"), csv);
    return PathOf("results.csv");
  }

  std::vector<SceneRecord> starts_;
  std::vector<LawSettings> laws_;
};

// Every row's start is the base scene with exactly the row's values, and
// stepped under the row's law settings it becomes the row's final scene.
TEST_F(SweepPointStartTest, EveryRowsStartReplaysToItsFinalSceneBitForBit) {
  std::string error;
  const auto t = ReadSweepResults(MakeSweep(true), error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->base, PathOf("base.tgrv"));
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    SCOPED_TRACE("row " + std::to_string(r + 1));
    const auto start = PointStart(*t, r, error);
    ASSERT_TRUE(start) << error;
    EXPECT_EQ(*start, starts_[static_cast<std::size_t>(r)]);
    const SweepPoint point = PointOfRow(*t, r);
    EXPECT_EQ(point.law.formula, laws_[static_cast<std::size_t>(r)].formula);
    EXPECT_EQ(point.law.Cool, laws_[static_cast<std::size_t>(r)].Cool);
    Global g = testing::EmptyScene();  // 60 slots, as the program's state has
    UnpackScene(*start, g);
    SceneRecord final;
    ASSERT_TRUE(ReadSceneRecord(point.path, final).ok());
    EXPECT_EQ(PackScene(SteppedLiterally(g, point.law, Steps)), final);
  }
}

// Results with no base scene, and a key whose text is no number, give no
// start and say why.
TEST_F(SweepPointStartTest, NoStartWithoutABaseSceneOrFromATextThatIsNoNumber) {
  std::string error;
  auto t = ReadSweepResults(MakeSweep(false), error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->base, "");
  EXPECT_FALSE(PointStart(*t, 0, error));
  EXPECT_EQ(error, t->folder + " holds no base.tgrv");

  t = ReadSweepResults(MakeSweep(true), error);
  ASSERT_TRUE(t);
  t->rows[1][static_cast<std::size_t>(t->Column("B1"))] = "1..5";
  EXPECT_FALSE(PointStart(*t, 1, error));
  EXPECT_EQ(error, "point 2: B1 = 1..5 is no number");
}

}  // namespace
}  // namespace orb

/*
 * Checks how a sweep's results.csv is read, mapped and turned back into points. ReadSweepResults
 * gives a table or an error text; BuildSweepMap lays its rows out over one or two key columns, and
 * PointOfRow gives a row's scene path, law settings and label. Rows are numbered from 0, one less
 * than the point numbers in this data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "session/SweepResults.h"
#include "testkit/TempFolder.h"

namespace orb {
namespace {

class SweepResultsTest : public testing::TempFolderTest {
 protected:
  std::string Write(const std::string& text) {
    const std::string path = PathOf("results.csv");
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the path reaches the reader.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

// Three dt by two B1, one point left out of the grid and one more beyond it
// (B1 not set); the map's axes are in numeric order, the cells name their
// rows, and a click's point opens its file with its formula, mode and Cool.
TEST_F(SweepResultsTest, MapsAFigureOverTwoKeysAndGivesEachPointsSceneAndLaw) {
  const std::string path = Write(
      "point,dt,B1,formula,mode,cool,outcome,file,kinetic,closest_pair,drift\n"
      "1,0.01,2,E,,,ok,points/00001.tgrv,1.5,1-2,0.1\n"
      "2,0.01,2.718,PES,taoscope,true,ok,points/00002.tgrv,2.5,1-3,-0.2\n"
      "3,0.001,2,E,,,ok,points/00003.tgrv,3,1-2,0.3\n"
      "4,0.001,2.718,PE,,,\"fault at step 3\",points/00004.tgrv,nan,2-4,0.4\n"
      "5,2.5e-3,2,E,,,ok,points/00005.tgrv,-1,\"3-4\",0.5\n"
      "6,2.5e-3,,E,,,ok,points/00006.tgrv,4,1-2,0.6\n");
  std::string error;
  const auto t = ReadSweepResults(path, error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->keys, (std::vector<std::string>{"dt", "B1", "formula", "mode", "cool"}));
  EXPECT_EQ(t->figures, (std::vector<std::string>{"kinetic", "drift"})) << "closest_pair holds no numbers";

  const SweepMap map = BuildSweepMap(*t, t->Column("dt"), t->Column("B1"), t->Column("kinetic"));
  // The axes keep the texts of the rows but sort by value: as plain text 0.01 would come before
  // 2.5e-3. A B1 that is not set comes ahead of the numbers.
  EXPECT_EQ(map.xs, (std::vector<std::string>{"0.001", "2.5e-3", "0.01"}));
  EXPECT_EQ(map.ys, (std::vector<std::string>{"", "2", "2.718"}));
  // A cell is asked for by x and y index and answers with a row: dt 0.001 with B1 2 is point 3,
  // row 2.
  EXPECT_EQ(map.CellAt(0, 1), 2);
  EXPECT_EQ(map.CellAt(2, 2), 1);
  EXPECT_EQ(map.CellAt(1, 2), -1) << "no point at dt 2.5e-3, B1 2.718";
  EXPECT_EQ(map.CellAt(1, 0), 5);
  // Values go by row, not by cell: row 3 is point 4, whose kinetic is nan. The range passes over
  // it and runs from point 5 to point 6.
  EXPECT_TRUE(std::isnan(map.values[3]));
  EXPECT_EQ(map.low, -1);
  EXPECT_EQ(map.high, 4);

  // With -1 for the second key, points that differ only in B1 share a cell: rows 2 and 3 both have
  // dt 0.001.
  const SweepMap line = BuildSweepMap(*t, t->Column("dt"), -1, t->Column("drift"));
  EXPECT_EQ(line.ys.size(), 1u);
  EXPECT_EQ(line.CellAt(0, 0), 2) << "the first point of a cell stands";

  const SweepPoint p = PointOfRow(*t, 1);
  EXPECT_EQ(p.path, PathOf("points/00002.tgrv"));
  EXPECT_EQ(p.law.formula, Formula::PES);
  EXPECT_EQ(p.law.mode, DisplayMode::Taoscope);
  EXPECT_TRUE(p.law.Cool);
  EXPECT_EQ(p.label, "point 2: dt=0.01 B1=2.718 formula=PES mode=taoscope cool=true");
  EXPECT_EQ(PointOfRow(*t, 0).law.formula, Formula::E);
  EXPECT_FALSE(PointOfRow(*t, 0).law.Cool);
}

TEST_F(SweepResultsTest, RefusesWhatIsNoSweepsResults) {
  std::string error;
  EXPECT_FALSE(ReadSweepResults(PathOf("missing.csv"), error));
  EXPECT_EQ(error, PathOf("missing.csv") + ": cannot be read");
  EXPECT_FALSE(ReadSweepResults(Write("step,kinetic\n0,1\n"), error));
  EXPECT_NE(error.find("the first column is not 'point'"), std::string::npos);
  EXPECT_FALSE(ReadSweepResults(Write("point,dt,outcome,file\n1,0.1,ok\n"), error));
  EXPECT_NE(error.find("row 1 has 3 fields, the header 4"), std::string::npos) << error;
}

}  // namespace
}  // namespace orb

/*
 * Checks the figures the stats command reports for a scene, as text, CSV and JSON. The easy square
 * is compared with a result worked out by hand, while a moving scene with mixed groups is compared
 * with what DiagnoseScene returns in process for the same file and settings. To do so, CsvFields
 * splits a line and Read turns a printed decimal back into an extended value, so that figures can
 * be compared bit for bit. The last test covers a scene with a single taon, where no closest pair
 * exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "CommandSupport.h"
#include "session/DecimalValue.h"
#include "JsonTree.h"
#include "ToolFixture.h"
#include "diagnostics/SceneDiagnostics.h"
#include "model/ExtendedBits.h"
#include "figures/SampleScenes.h"
#include "storage/SceneFile.h"
#include "view/NumberText.h"

namespace tgrv {
namespace {

using testing::ToolResult;
using testing::ToolTest;

TEST_F(ToolTest, StatsOfTheEasySquare) {
  ASSERT_EQ(Tgrv({"new", PathOf("square.tgrv"), "--square"}).status, 0);
  const ToolResult result = Tgrv({"stats", PathOf("square.tgrv")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // Four sides of 0.424 and two diagonals, each with V = A exp(-B/r) in Gravoscope.
  const orb::Extended side = 0.424L, diagonal = 0.424L * std::sqrt(2.0L);
  // With A = 1 the four sides give about 0.0066 and the two diagonals about 0.0215, so the sum is
  // near 0.0281. The same text serves as total below, because the taons are at rest.
  const std::string potential = orb::FormatNumber(4 * std::exp(-2.718L / side) + 2 * std::exp(-2.718L / diagonal), '.');
  EXPECT_EQ(result.out,
            "taons         4 present, 6 pairs\n"
            "kinetic       0\n"
            "potential     " + potential + "\n"
            "total         " + potential + "\n"
            "momentum      0  0  0\n"
            "centre        0  0.212  0\n"
            "closest pair  1-2 at 0.424\n"
            "conserved     yes\n");
}

// The easy square set moving, with taon 4 moved to group 3, whose A differs.
orb::Global MixedMovingSquare() {
  orb::Global g = orb::MakeEasySquareScene();
  // Velocities grow with k, so the momenta do not cancel and each component differs from the
  // others. Current and next values are set alike.
  for (int k = 1; k <= 4; ++k) {
    g.U[k] = g.UNext[k] = 0.01L * k;
    g.V[k] = g.VNext[k] = -0.02L * k;
    g.W[k] = g.WNext[k] = 0.003L * k;
  }
  // Slots 51-60 make up group 3, so slot 55 takes its parameters from there. Clearing the presence
  // flag leaves the coordinates of slot 4 in place, which is why they can still be copied below.
  g.TaonPresent[4] = 0;
  g.TaonPresent[55] = 1;
  g.X[55] = g.XNext[55] = g.X[4];
  g.Y[55] = g.YNext[55] = g.Y[4];
  g.Z[55] = g.ZNext[55] = g.Z[4];
  g.A3 = 2;
  return g;
}

// The fields of a CSV line; a field in quotes may hold commas and doubled quotes.
std::vector<std::string> CsvFields(const std::string& line) {
  // Starting with one empty field means that an empty line yields one field and a trailing comma
  // yields an empty last one.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // This case must come before the plain quote, or a doubled quote would close the field and
    // reopen it without adding a character. For example, "a,""b""" in quotes becomes the single
    // field a,"b".
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Parses a printed decimal back to an extended value. A text that does not parse is recorded as a
// failure and yields NaN, so the calling test goes on; a fatal assertion could not be used in a
// function that returns a value.
orb::Extended Read(const std::string& text) {
  const orb::DecimalParse parsed = orb::ParseDecimalText(text);
  EXPECT_TRUE(parsed.bytes) << text;
  return parsed.bytes ? orb::DecodeExtended(parsed.bytes->data()) : NAN;
}

// csv and json carry every figure of DiagnoseScene bit for bit, under the
// settings the options name.
TEST_F(ToolTest, StatsCsvAndJsonReadBackToTheFiguresOfTheScene) {
  ASSERT_TRUE(orb::WriteSceneFile(PathOf("mixed.tgrv"), MixedMovingSquare()).ok());
  orb::Global loaded;
  std::ostringstream out, err;
  ToolIo io{out, err, false};
  // The expected figures are computed from the scene as read back from the file, the same input
  // the executable gets, and not from the scene in memory.
  ASSERT_TRUE(LoadScene(io, "stats", PathOf("mixed.tgrv"), loaded)) << err.str();
  struct Case { std::vector<std::string> options; orb::LawSettings settings; };
  orb::LawSettings pes;
  pes.formula = orb::Formula::PES;
  pes.mode = orb::DisplayMode::Taoscope;
  pes.LeaveOutT2 = true;
  orb::LawSettings cool;
  cool.Cool = true;
  // The options and the settings in a row must describe the same choice, since the first go to the
  // executable and the second to DiagnoseScene.
  const Case cases[] = {
      {{}, {}},
      {{"--formula", "PES", "--mode", "taoscope", "--leave-out", "2"}, pes},
      {{"--cool"}, cool},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    const orb::SceneDiagnostics d = orb::DiagnoseScene(loaded, c.settings);
    // The checks below expect conserved to be 0, so a case that conserves would not fit this loop.
    ASSERT_FALSE(d.conserving);

    std::vector<std::string> args = {"stats", PathOf("mixed.tgrv"), "--format", "csv"};
    // The options are appended at the end, so the format name keeps index 3, where it is replaced
    // for the JSON run.
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolResult csv = Tgrv(args);
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto lines = CsvFields(csv.out.substr(0, csv.out.find('\n')));
    EXPECT_EQ(lines, (std::vector<std::string>{"taons", "pairs", "coincident_pairs", "kinetic", "potential", "total",
                                               "px", "py", "pz", "cx", "cy", "cz", "closest_pair", "closest_distance",
                                               "conserved", "reason"}));
    const std::string row = csv.out.substr(csv.out.find('\n') + 1);
    ASSERT_TRUE(row.ends_with("\n"));
    const auto f = CsvFields(row.substr(0, row.size() - 1));
    // Guards the fixed indexes below: 0-2 are counts, 3-11 figures, 12-13 the closest pair, 14-15
    // conservation and its reason.
    ASSERT_EQ(f.size(), 16u) << row;
    EXPECT_EQ(f[0], "4");
    EXPECT_EQ(f[1], "6");
    EXPECT_EQ(f[2], "0");
    const orb::Extended expected[] = {d.kinetic,     d.potential,   d.total,       d.momentum[0], d.momentum[1],
                                      d.momentum[2], d.centre[0],   d.centre[1],   d.centre[2]};
    // Entry i belongs to column 3 + i; for instance i = 3 is momentum[0], found in column 6 as px.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
      EXPECT_TRUE(orb::SameBits(Read(f[3 + i]), expected[i])) << lines[3 + i] << " " << f[3 + i];
    }
    EXPECT_EQ(f[12], std::to_string(d.closest.k) + "-" + std::to_string(d.closest.j));
    EXPECT_TRUE(orb::SameBits(Read(f[13]), d.closest.distance));
    EXPECT_EQ(f[14], "0");
    EXPECT_EQ(f[15], d.reason);

    args[3] = "json";
    const ToolResult json = Tgrv(args);
    ASSERT_EQ(json.status, 0) << json.err;
    const JsonParse parsed = ParseJson(json.out);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    ASSERT_EQ(parsed.value.members.size(), 16u);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
      // JSON members are expected in the order of the CSV columns, so the same offset applies and
      // the header names can be reused.
      const JsonValue::Member& m = parsed.value.members[3 + i];
      EXPECT_EQ(m.name, lines[3 + i]);
      EXPECT_TRUE(orb::SameBits(Read(m.value.text), expected[i])) << m.name << " " << m.value.text;
    }
    EXPECT_EQ(parsed.value.members[12].value.text, f[12]);
    EXPECT_FALSE(parsed.value.members[14].value.boolean);
    EXPECT_EQ(parsed.value.members[15].value.text, d.reason);
  }
}

TEST_F(ToolTest, StatsOfASceneWithoutAPairNameNoClosestPair) {
  orb::Global g = orb::MakeEasySquareScene();
  // One taon is left, which gives 0 pairs.
  g.TaonPresent[2] = g.TaonPresent[3] = g.TaonPresent[4] = 0;
  ASSERT_TRUE(orb::WriteSceneFile(PathOf("one.tgrv"), g).ok());
  const ToolResult text = Tgrv({"stats", PathOf("one.tgrv")});
  EXPECT_NE(text.out.find("taons         1 present, 0 pairs\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("closest pair  none\n"), std::string::npos) << text.out;
  const ToolResult csv = Tgrv({"stats", PathOf("one.tgrv"), "--format", "csv"});
  // The row ends with cy and cz of the lone taon, then empty fields for pair and distance, 1 for
  // conserved and an empty reason. JSON marks the missing pair and distance with null instead.
  EXPECT_TRUE(csv.out.ends_with(",0.212,-0.212,,,1,\n")) << csv.out;
  const ToolResult json = Tgrv({"stats", PathOf("one.tgrv"), "--format", "json"});
  EXPECT_NE(json.out.find("\"closest_pair\": null,\n  \"closest_distance\": null,\n  \"conserved\": true,"),
            std::string::npos)
      << json.out;
}

}  // namespace
}  // namespace tgrv

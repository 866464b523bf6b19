/*
 * Checks the run, perturb and diverge commands against a second computation of the same steps. A
 * test writes a scene file, runs the tool on it and steps its own copy with the literal law; the
 * tool's output must then equal that copy byte for byte, or row for row as decimal text. The copy
 * is loaded from the same file the tool reads, and its settings must match the command's options,
 * or the two sides would part. Refused calls are checked for exit status, message and the absence
 * of an output file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "SceneFields.h"
#include "ToolFixture.h"
#include "figures/SampleScenes.h"
#include "model/ExtendedBits.h"
#include "session/DecimalValue.h"
#include "session/TwinRun.h"
#include "session/UlpDistance.h"
#include "storage/SceneFile.h"
#include "testkit/LiteralLaw.h"

namespace tgrv {
namespace {

using testing::ToolResult;
using testing::Loaded;
using testing::ToolTest;

// Takes the minimum over the pairs k < j of taons that are both present, in extended precision.
// Slots run from 1 to MaxTaons inclusive. With fewer than two taons no pair is measured and the
// result stays infinite, which is below no bound.
orb::Extended LiteralClosest(const orb::Global& g) {
  orb::Extended best = INFINITY;
  for (int k = 1; k <= orb::MaxTaons; ++k)
    for (int j = k + 1; j <= orb::MaxTaons; ++j) {
      if (!g.TaonPresent[k] || !g.TaonPresent[j]) continue;
      const orb::Extended dx = g.X[k] - g.X[j], dy = g.Y[k] - g.Y[j], dz = g.Z[k] - g.Z[j];
      best = fminl(best, sqrtl(dx * dx + dy * dy + dz * dz));
    }
  return best;
}

// Gives the decimal text used for bounds on the command line and for the numbers expected in CSV
// fields, by way of the value's encoded form.
std::string Text(orb::Extended v) { return orb::DecimalText(orb::EncodeExtended(v)); }

// The bound is the closest distance after step 30 of the literal law, one
// ULP up: the run stops at the first step whose distance is below it, and
// writes the state after that step; a bound never met runs all the steps.
TEST_F(ToolTest, RunUntilStopsAtTheFirstStepTheLiteralLawMeetsTheConditionAt) {
  ASSERT_TRUE(orb::WriteSceneFile(PathOf("sixty.tgrv"), orb::MakeSixtyTaonScene()).ok());
  orb::Global literal = Loaded(PathOf("sixty.tgrv"));
  // Entry 0 of both lists is the state before any step, so index i is the state after step i; the
  // later lookups by event rely on this.
  std::vector<orb::Extended> closest = {LiteralClosest(literal)};
  std::vector<orb::SceneRecord> states = {orb::PackScene(literal)};
  for (int i = 1; i <= 40; ++i) {
    ASSERT_EQ(orb::literal::StepScene(literal, {}), orb::StepResult::Ok);
    closest.push_back(LiteralClosest(literal));
    states.push_back(orb::PackScene(literal));
  }
  // The comparison is strict, so closest[30] itself would not do as the bound, but its next
  // neighbour towards 1 does. The search below starts at step 1 and so ends at 30 at the latest,
  // or earlier if the distance was already that low.
  const orb::Extended bound = nextafterl(closest[30], 1);
  std::size_t event = 1;
  while (!(closest[event] < bound)) ++event;
  ASSERT_LE(event, 30u);

  // One thread and the setting 0 must leave the same bytes. The kinetic term stands first in the
  // condition, but the expected message names closest, so the second term has to be the one that
  // fires.
  for (const char* threads : {"1", "0"}) {
    const ToolResult r = Tgrv({"run", PathOf("sixty.tgrv"), "--steps", "40", "-o", PathOf("out.tgrv"), "--until",
                               "kinetic < -1 or closest < " + Text(bound), "--threads", threads,
                               "--diagnostics", PathOf("d.csv"), "--every", "7"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(PathOf("out.tgrv")), RecordBytes(states[event]));
    char distance[32];
    // The message gives six significant digits. The text searched for ends at "(taons " and leaves
    // the pair open.
    std::snprintf(distance, sizeof distance, "%.6Lg", closest[event]);
    EXPECT_NE(r.err.find("tgrv run: stopped at step " + std::to_string(event) + ": closest " + distance + " (taons "),
              std::string::npos)
        << r.err;
    const std::string csv = ReadBytes(PathOf("d.csv"));
    // Searching back from size - 2 skips the file's closing newline, so what follows the newline
    // found is the last row. For an event at step 30 the three characters compared are "30,". The
    // row must be there even when the event is no multiple of 7.
    EXPECT_EQ(csv.substr(csv.rfind('\n', csv.size() - 2) + 1, std::to_string(event).size() + 1),
              std::to_string(event) + ",")
        << "the last row is the event step's";
  }

  // Neither term may hold: step 41 lies past the 40 steps, and the distance has to stay at or
  // above half its final value. An unmet condition is no failure, so the status is 0 and standard
  // error carries the note.
  const ToolResult never = Tgrv({"run", PathOf("sixty.tgrv"), "--steps", "40", "-o", PathOf("out.tgrv"), "--until",
                                 "closest < " + Text(closest[40] / 2) + " or step >= 41"});
  ASSERT_EQ(never.status, 0) << never.err;
  EXPECT_EQ(ReadBytes(PathOf("out.tgrv")), RecordBytes(states[40]));
  EXPECT_EQ(never.err, "tgrv run: the condition did not hold in 40 steps\n");
}

TEST_F(ToolTest, RunUntilRefusesAMalformedConditionNamingThePlaceAndDocumentsTheGrammar) {
  ASSERT_TRUE(orb::WriteSceneFile(PathOf("sq.tgrv"), orb::MakeEasySquareScene()).ok());
  // Characters are counted from 1: "closest" is 1 to 7, the first '<' is 9, "drift" is 16 to 20
  // and the refused '<' is 22. The first half is well formed, so the place belongs to the second.
  const ToolResult r =
      Call({"run", PathOf("sq.tgrv"), "--steps", "4", "-o", PathOf("out.tgrv"), "--until", "closest < 1 or drift < 2"});
  EXPECT_EQ(r.status, kExitUsage);
  EXPECT_EQ(r.err,
            "tgrv run: --until 'closest < 1 or drift < 2': at character 22 ('<'): expected '>'\n"
            "Try 'tgrv run --help'.\n");
  EXPECT_FALSE(Exists("out.tgrv"));
  const ToolResult help = Call({"run", "--help"});
  for (const char* line : {"--until CONDITION", "closest < X, closest > X", "drift > X", "step >= N", "taon K.Q < X"})
    EXPECT_NE(help.out.find(line), std::string::npos) << line;
}

TEST_F(ToolTest, PerturbMovesOneValueByNUlpsAndNothingElse) {
  ASSERT_TRUE(orb::WriteSceneFile(PathOf("sixty.tgrv"), orb::MakeSixtyTaonScene()).ok());
  const orb::SceneRecord before = orb::PackScene(Loaded(PathOf("sixty.tgrv")));
  // One count goes down; the other goes up and does not fit in 32 bits.
  for (const auto& [q, n] : {std::pair{"y", "-7"}, std::pair{"w", "123456789012"}}) {
    const ToolResult r = Call({"perturb", PathOf("sixty.tgrv"), "--taon", "12", "--quantity", q, "--ulps", n, "-o",
                               PathOf("twin.tgrv")});
    ASSERT_EQ(r.status, 0) << r.err;
    orb::SceneRecord after{};
    const std::string bytes = ReadBytes(PathOf("twin.tgrv"));
    ASSERT_EQ(bytes.size(), after.size());
    std::copy(bytes.begin(), bytes.end(), after.begin());
    const int qi = q[0] == 'y' ? 1 : 5;
    const std::size_t offset = TaonValueOffset(12, qi);
    // A stored value takes 10 bytes; outside those the record must be unchanged.
    for (std::size_t i = 0; i < after.size(); ++i)
      if (i < offset || i >= offset + 10) ASSERT_EQ(after[i], before[i]) << "byte " << i;
    // The distance carries no sign, so "-7" is compared as "7", and the direction is checked apart
    // by comparing the two values.
    const auto ulps = orb::UlpDistance(BytesAt(before, offset), BytesAt(after, offset));
    EXPECT_EQ(orb::WholeNumberText(*ulps), std::string(n[0] == '-' ? n + 1 : n));
    const bool down = ValueAt(after, offset) < ValueAt(before, offset);
    EXPECT_EQ(down, n[0] == '-');
    const ToolResult diff = Call({"diff", PathOf("sixty.tgrv"), PathOf("twin.tgrv")});
    EXPECT_NE(diff.out.find(std::string(n[0] == '-' ? n + 1 : n) + " ULPs"), std::string::npos) << diff.out;
  }

  orb::Global square = orb::MakeEasySquareScene();
  // A NaN cannot be moved by ULPs, so asking for v of taon 2 must fail although the options are
  // well formed.
  square.V[2] = NAN;
  ASSERT_TRUE(orb::WriteSceneFile(PathOf("sq.tgrv"), square).ok());
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;
  } refusals[] = {
      {{"--taon", "9", "--quantity", "x", "--ulps", "1"}, kExitFailure, "taon 9 is not present"},
      {{"--taon", "2", "--quantity", "v", "--ulps", "1"}, kExitFailure, "which has no neighbours"},
      {{"--taon", "0", "--quantity", "x", "--ulps", "1"}, kExitUsage, "--taon takes a taon's number 1 to 60"},
      {{"--taon", "1", "--quantity", "X", "--ulps", "1"}, kExitUsage, "--quantity takes x, y, z, u, v or w"},
      {{"--taon", "1", "--quantity", "x", "--ulps", "1.5"}, kExitUsage, "--ulps takes a whole number"},
  };
  // Trouble with the scene's contents gives kExitFailure, trouble with an option's text
  // kExitUsage. Taon 9 is a valid number that this scene lacks, while 0 lies outside 1 to 60.
  // Either way no output file may appear.
  for (const auto& c : refusals) {
    std::vector<std::string> args = {"perturb", PathOf("sq.tgrv"), "-o", PathOf("bad.tgrv")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolResult r = Call(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(Exists("bad.tgrv"));
  }
}

// Splits CSV text at newlines and commas, with no treatment of quotes. A row begins with one empty
// field, so empty columns survive: "0,,x" gives three fields, and a trailing comma gives an empty
// last one. A closing newline adds no row.
std::vector<std::vector<std::string>> Rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields(1);
    for (char c : line) {
      if (c == ',') fields.emplace_back();
      else fields.back() += c;
    }
    rows.push_back(fields);
  }
  return rows;
}

// The rows are the comparisons of the states the literal law leaves, at
// steps 0, K, 2K, ... and the last; the twin is a perturbed copy.
TEST_F(ToolTest, DivergeWritesTheRowsOfTheLiteralTwinRun) {
  ASSERT_TRUE(orb::WriteSceneFile(PathOf("a.tgrv"), orb::MakeSixtyTaonScene()).ok());
  ASSERT_EQ(Call({"perturb", PathOf("a.tgrv"), "--taon", "20", "--quantity", "u", "--ulps", "3", "-o",
                  PathOf("b.tgrv")})
                .status,
            0);
  const ToolResult r = Call({"diverge", PathOf("a.tgrv"), PathOf("b.tgrv"), "--steps", "25", "--every", "10",
                             "--formula", "PES", "-o", PathOf("d.csv")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto rows = Rows(ReadBytes(PathOf("d.csv")));
  // The header and the rows for steps 0, 10, 20 and 25; the last step is written though it is no
  // multiple of 10.
  ASSERT_EQ(rows.size(), 5u);
  const std::vector<std::string> header = {"step", "max_ulp", "taon", "quantity", "position_distance",
                                           "log10_position_distance", "note"};
  EXPECT_EQ(rows[0], header);
  orb::LawSettings pes;
  pes.formula = orb::Formula::PES;
  orb::Global a = Loaded(PathOf("a.tgrv")), b = Loaded(PathOf("b.tgrv"));
  std::int64_t made = 0;
  std::size_t i = 1;
  for (const std::int64_t step : {0, 10, 20, 25}) {
    // The count made carries over between rows, so the twins advance by 10, 10 and 5 steps without
    // a restart. Both use the PES settings to match the command's --formula.
    for (; made < step; ++made) {
      ASSERT_EQ(orb::literal::StepScene(a, pes), orb::StepResult::Ok);
      ASSERT_EQ(orb::literal::StepScene(b, pes), orb::StepResult::Ok);
    }
    const orb::TwinDivergence d = orb::CompareTwins(a, b, step);
    const std::vector<std::string>& row = rows[i++];
    ASSERT_EQ(row.size(), 7u);
    EXPECT_EQ(row[0], std::to_string(step));
    EXPECT_EQ(row[1], orb::WholeNumberText(d.maxUlp));
    EXPECT_EQ(row[2], std::to_string(d.taon));
    EXPECT_EQ(row[3], d.taon ? orb::TwinQuantityName(d.quantity) : "");
    EXPECT_EQ(row[4], Text(d.positionDistance));
    EXPECT_EQ(row[5], Text(d.log10PositionDistance));
    EXPECT_EQ(row[6], "");
  }
  // At step 0 the twins differ by the perturbation alone: 3 ULPs in u of taon 20.
  EXPECT_EQ(rows[1][1], "3");
  EXPECT_EQ(rows[1][2], "20");
  EXPECT_EQ(rows[1][3], "u");

  // A taon present in one scene only is said, in the rows and once on standard error.
  orb::Global fewer = orb::MakeSixtyTaonScene();
  fewer.TaonPresent[33] = 0;
  ASSERT_TRUE(orb::WriteSceneFile(PathOf("c.tgrv"), fewer).ok());
  const ToolResult noted = Call({"diverge", PathOf("a.tgrv"), PathOf("c.tgrv"), "--steps", "2", "-o", "-"});
  ASSERT_EQ(noted.status, 0) << noted.err;
  EXPECT_EQ(noted.err, "tgrv diverge: step 0: taon 33 present only in A\n");
  // Without --every there is a row per step: the header, then steps 0, 1 and 2. Row 3 is thus the
  // last step and still carries the note, while the exact match on standard error shows that it
  // was said once there.
  EXPECT_EQ(Rows(noted.out).size(), 4u);
  EXPECT_EQ(Rows(noted.out)[3][6], "taon 33 present only in A");
}

}  // namespace
}  // namespace tgrv

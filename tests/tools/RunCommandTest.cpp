/*
 * Runs the `tgrv run` command on scene files and compares the file it writes, byte for byte, with
 * a scene stepped in the test itself through orb::StepScene or orb::literal::StepScene. The usual
 * path is to write an input file, load it back as the reference, hand the command line to Tgrv,
 * then read exit status, output streams and output file. Faulting runs are judged by the step
 * their message names and by whether an output file exists. Diagnostics rows pass through CsvRows
 * and ExpectRow. The last tests call RunSceneSteps, TerminalProgress and ClockText directly, on a
 * clock moved by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "session/DecimalValue.h"
#include "SceneRun.h"
#include "TerminalProgress.h"
#include "ToolFixture.h"
#include "diagnostics/SceneDiagnostics.h"
#include "dynamics/StepScene.h"
#include "model/ExtendedBits.h"
#include "figures/SampleScenes.h"
#include "storage/SceneFile.h"
#include "testkit/DynamicsFixtures.h"
#include "testkit/LiteralLaw.h"
#include "testkit/ShellParameterCases.h"

namespace tgrv {
namespace {

using testing::ToolResult;
using testing::Loaded;
using testing::ToolTest;

// The easy square set moving, so that every step changes every value.
orb::Global MovingSquare() {
  orb::Global g = orb::MakeEasySquareScene();
  for (int k = 1; k <= 4; ++k) {
    // Each velocity and its Next copy start equal, so the scene is consistent before the first
    // step. Taon 4, for example, gets U 0.04, V -0.08 and W 0.012.
    g.U[k] = g.UNext[k] = 0.01L * k;
    g.V[k] = g.VNext[k] = -0.02L * k;
    g.W[k] = g.WNext[k] = 0.003L * k;
  }
  return g;
}

TEST_F(ToolTest, RunGivesTheSameBitsAsDirectSteps) {
  ASSERT_TRUE(orb::WriteSceneFile(PathOf("in.tgrv"), MovingSquare()).ok());
  struct Case {
    std::vector<std::string> options;
    orb::LawSettings settings;
    // When set, the output path is the input path, so the run replaces the very file it has read.
    bool inPlace;
  };
  orb::LawSettings pes;
  pes.formula = orb::Formula::PES;
  pes.mode = orb::DisplayMode::Taoscope;
  pes.Cool = true;
  // The command line below names the same two terms as "3,1", so the order in the list must not
  // matter.
  pes.LeaveOutT1 = pes.LeaveOutT3 = true;
  orb::LawSettings pe;
  pe.formula = orb::Formula::PE;
  const Case cases[] = {
      {{}, orb::LawSettings{}, false},
      {{"--formula", "PE"}, pe, true},
      {{"--formula=pes", "--mode", "Taoscope", "--cool", "--leave-out", "3,1"}, pes, false},
  };
  for (const Case& c : cases) {
    const std::string out = c.inPlace ? PathOf("in.tgrv") : PathOf("out.tgrv");
    // Loaded in each case, and before the tool runs, because the in-place case replaces in.tgrv:
    // the third case therefore starts from the state that 1000 PE steps left behind, not from
    // MovingSquare.
    orb::Global direct = Loaded(PathOf("in.tgrv"));
    orb::Stepper engine;
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(orb::StepScene(engine, direct, c.settings), orb::StepResult::Ok);

    std::vector<std::string> args = {"run", PathOf("in.tgrv"), "--steps", "1000", "-o", out};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolResult result = Tgrv(args);
    // Stops here on failure, since the comparison below would otherwise read a missing file or the
    // output of an earlier case.
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "") << "no progress bar when standard error is no terminal";
    EXPECT_EQ(ReadBytes(out), RecordBytes(orb::PackScene(direct))) << ::testing::PrintToString(c.options);
  }
}

// The thread count an owner chooses changes no bit: the sixty-taon scene
// stepped by tgrv on one, four and the automatic count of threads, against
// the law as written.
TEST_F(ToolTest, RunOnAnyThreadCountGivesTheWrittenLawsBits) {
  ASSERT_TRUE(orb::WriteSceneFile(PathOf("sixty.tgrv"), orb::MakeSixtyTaonScene()).ok());
  orb::Global written = Loaded(PathOf("sixty.tgrv"));
  // The empty settings are a default LawSettings, which is what the tool must use when the command
  // names no law option.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(orb::literal::StepScene(written, {}), orb::StepResult::Ok);
  // "0" asks for the automatic count. The three runs write the same out.tgrv, so the status check
  // has to come before the bytes are compared.
  for (const char* threads : {"1", "4", "0"}) {
    const ToolResult result =
        Tgrv({"run", PathOf("sixty.tgrv"), "--steps", "20", "-o", PathOf("out.tgrv"), "--threads", threads});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadBytes(PathOf("out.tgrv")), RecordBytes(orb::PackScene(written))) << threads << " threads";
  }
}

// Taons 1 and 2 alone, without force between them (A1 = 0), closing in at
// 0.125 per step: after step 4 they share a position, and step 5 faults.
orb::Global CollidingPair() {
  orb::Global g = orb::MakeEasySquareScene();
  g.A1 = 0;
  g.Dt = 0.5L;
  g.TaonPresent[3] = g.TaonPresent[4] = 0;
  // These numbers are sums of powers of two, so no step rounds: each taon moves 0.25 * 0.5 = 0.125
  // a step, and after four steps X[1] = 0 + 0.5 and X[2] = 1 - 0.5 are the same 0.5. Values that
  // round, such as 0.1, could leave a tiny gap and no fault at step 5.
  g.X[1] = g.XNext[1] = 0;
  g.X[2] = g.XNext[2] = 1;
  // Sharing y and z leaves the whole distance along x, so it becomes exactly zero when the two x
  // values meet.
  g.Y[2] = g.YNext[2] = g.Y[1];
  g.Z[2] = g.ZNext[2] = g.Z[1];
  g.U[1] = g.UNext[1] = 0.25L;
  g.U[2] = g.UNext[2] = -0.25L;
  return g;
}

TEST_F(ToolTest, AFaultingStepWritesNothingUnlessAskedToKeepTheLastGoodState) {
  ASSERT_TRUE(orb::WriteSceneFile(PathOf("pair.tgrv"), CollidingPair()).ok());

  const ToolResult plain = Tgrv({"run", PathOf("pair.tgrv"), "--steps", "10", "-o", PathOf("out.tgrv")});
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(plain.out, "");
  EXPECT_EQ(plain.err, "tgrv run: " + PathOf("pair.tgrv") +
                           ": step 5 of 10 failed with a floating-point fault (an invalid operation, a division by "
                           "zero, an overflow or a non-finite value); nothing was written\n");
  // Step 4 was still good, yet without --keep-last-good a failed run must leave no output file at
  // all.
  EXPECT_FALSE(Exists("out.tgrv"));

  // Keeping the last good state does not make the run a success: the exit status stays 1 and step
  // 5 is still named, but the message now also tells which state was saved.
  const ToolResult kept =
      Tgrv({"run", PathOf("pair.tgrv"), "--steps", "10", "-o", PathOf("out.tgrv"), "--keep-last-good"});
  EXPECT_EQ(kept.status, 1);
  EXPECT_NE(kept.err.find(": step 5 of 10 failed"), std::string::npos) << kept.err;
  EXPECT_NE(kept.err.find("the state after step 4 was written to " + PathOf("out.tgrv")), std::string::npos)
      << kept.err;
  // The saved file must equal four direct steps from the same input, the last state before the
  // fault.
  orb::Global direct = Loaded(PathOf("pair.tgrv"));
  orb::Stepper engine;
  for (int i = 0; i < 4; ++i) ASSERT_EQ(orb::StepScene(engine, direct, {}), orb::StepResult::Ok);
  // Confirms the meeting point that CollidingPair is built for; if this fails, the scene has
  // changed and not the command.
  EXPECT_EQ(direct.X[1], 0.5L);
  EXPECT_EQ(direct.X[2], 0.5L);
  EXPECT_EQ(ReadBytes(PathOf("out.tgrv")), RecordBytes(orb::PackScene(direct)));
}

// The options that give `run` the law settings `s`.
std::vector<std::string> LawOptions(const orb::LawSettings& s) {
  // The formula is always spelled out, while the other settings add an option only where they are
  // switched on, so the tool's defaults must agree with a default LawSettings.
  std::vector<std::string> options = {"--formula", s.formula == orb::Formula::PES  ? "PES"
                                                   : s.formula == orb::Formula::PE ? "PE"
                                                                                   : "E"};
  if (s.mode == orb::DisplayMode::Taoscope) options.insert(options.end(), {"--mode", "taoscope"});
  if (s.Cool) options.push_back("--cool");
  std::string leaveOut;
  // Naming std::pair in the first entry gives the list its element type, which the bare braces
  // after it cannot do. With T1 and T3 left out the loop builds "1" and then "1,3"; the comma is
  // added only once the text holds something.
  for (auto [off, digit] : {std::pair{s.LeaveOutT1, "1"}, {s.LeaveOutT2, "2"}, {s.LeaveOutT3, "3"}})
    if (off) leaveOut += (leaveOut.empty() ? "" : ",") + std::string(digit);
  if (!leaveOut.empty()) options.insert(options.end(), {"--leave-out", leaveOut});
  return options;
}

// A zero B, C, D or F fails the run only where the chosen law divides by
// it, as the step does; otherwise the run gives the written law's bits.
TEST_F(ToolTest, ZeroShellParametersFailOnlyWhereTheLawDividesByThem) {
  for (const orb::testing::ShellParameterCase& c : orb::testing::ShellParameterCases()) {
    SCOPED_TRACE(c.name);
    orb::Global scene = orb::MakeSixtyTaonScene();
    c.arrange(scene);
    ASSERT_TRUE(orb::WriteSceneFile(PathOf("in.tgrv"), scene).ok());
    // Clears the output of the case before, so that the Exists check below speaks of this run
    // alone.
    std::remove(PathOf("out.tgrv").c_str());
    orb::Global written = Loaded(PathOf("in.tgrv"));
    // A faulting case must fail in its very first step, so one step is enough; the others take the
    // same three steps that the tool is asked for.
    for (int i = 0; i < (c.faults ? 1 : 3); ++i)
      ASSERT_EQ(orb::literal::StepScene(written, c.settings),
                c.faults ? orb::StepResult::FloatFault : orb::StepResult::Ok);
    std::vector<std::string> args = {"run", PathOf("in.tgrv"), "--steps", "3", "-o", PathOf("out.tgrv")};
    for (const std::string& option : LawOptions(c.settings)) args.push_back(option);
    const ToolResult result = Tgrv(args);
    if (c.faults) {
      EXPECT_EQ(result.status, 1);
      // The bad parameter is there from the start, so the fault has to be reported for step 1 and
      // not for a later one.
      EXPECT_NE(result.err.find(": step 1 of 3 failed"), std::string::npos) << result.err;
      EXPECT_FALSE(Exists("out.tgrv"));
    } else {
      ASSERT_EQ(result.status, 0) << result.err;
      EXPECT_EQ(ReadBytes(PathOf("out.tgrv")), RecordBytes(orb::PackScene(written)));
    }
  }
}

// A value that is no finite number in a present taon fails the first step,
// which writes nothing; in an absent slot it is carried along untouched.
TEST_F(ToolTest, ANonFiniteValueInAPresentTaonFailsTheFirstStep) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*arrange)(orb::Global&);
    bool faults;
  };
  // The slots that must fault, 33, 58 and 2, are present in the sixty-taon scene. The last case
  // clears the presence of slot 7 before it stores the NaN, so the law must pass the slot by.
  const Case cases[] = {
      {"QuietNaNPosition", [](orb::Global& g) { g.X[33] = NAN; }, true},
      {"QuietNaNVelocity", [](orb::Global& g) { g.W[58] = NAN; }, true},
      {"InfinitePosition", [](orb::Global& g) { g.Y[2] = -INFINITY; }, true},
      {"QuietNaNInAnAbsentSlot", [](orb::Global& g) { g.TaonPresent[7] = 0; g.X[7] = NAN; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orb::Global scene = orb::MakeSixtyTaonScene();
    c.arrange(scene);
    ASSERT_TRUE(orb::WriteSceneFile(PathOf("in.tgrv"), scene).ok());
    std::remove(PathOf("out.tgrv").c_str());
    orb::Global written = Loaded(PathOf("in.tgrv"));
    // A copy of the state before the step, to show further down that a faulting step leaves it as
    // it was.
    const orb::Global read = written;
    // The first of the two steps the tool is asked for; the branch without a fault makes the
    // second.
    const orb::StepResult want = orb::literal::StepScene(written, {});
    ASSERT_EQ(want == orb::StepResult::FloatFault, c.faults);
    const ToolResult result = Tgrv({"run", PathOf("in.tgrv"), "--steps", "2", "-o", PathOf("out.tgrv")});
    if (c.faults) {
      EXPECT_TRUE(orb::testing::SameStepState(written, read)) << "the written law publishes nothing";
      EXPECT_EQ(result.status, 1);
      EXPECT_NE(result.err.find(": step 1 of 2 failed"), std::string::npos) << result.err;
      EXPECT_FALSE(Exists("out.tgrv"));
    } else {
      ASSERT_EQ(result.status, 0) << result.err;
      // Completes the two steps, the first having been made above to learn the expected result.
      ASSERT_EQ(orb::literal::StepScene(written, {}), orb::StepResult::Ok);
      EXPECT_EQ(ReadBytes(PathOf("out.tgrv")), RecordBytes(orb::PackScene(written)));
    }
  }
}

// The rows of a diagnostics CSV, split at the commas (no field holds one).
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Starting each line with one empty field and opening another at each comma keeps empty
    // fields: "a,,b" gives three, and a comma at the end gives an empty last one. Column numbers
    // therefore stay right.
    std::vector<std::string> fields(1);
    for (char c : line) {
      if (c == ',') fields.emplace_back();
      else fields.back() += c;
    }
    rows.push_back(std::move(fields));
  }
  return rows;
}

// A figure's text read back to its bits.
orb::Extended FigureValue(const std::string& text) {
  const orb::DecimalParse parsed = orb::ParseDecimalText(text);
  EXPECT_TRUE(parsed.bytes) << text;
  // A text that does not parse has already been recorded as a failure; returning NaN lets the test
  // go on without dereferencing a result that is not there.
  return parsed.bytes ? orb::DecodeExtended(parsed.bytes->data()) : NAN;
}

// Checks one row against the figures of a state and the total energy of step 0.
void ExpectRow(const std::vector<std::string>& row, std::int64_t step, const orb::SceneDiagnostics& d,
               orb::Extended reference) {
  // Guards the indexing up to row[11]. A fatal failure here leaves only this function, so the
  // caller goes on with its next row.
  ASSERT_EQ(row.size(), 12u);
  EXPECT_EQ(row[0], std::to_string(step));
  // In the order of columns 1 to 7 of kDiagnosticsHeader, since the loop below pairs value i with
  // column 1 + i.
  const orb::Extended values[] = {d.kinetic, d.potential, d.total, orb::RelativeEnergyDrift(d.total, reference),
                                  d.momentum[0], d.momentum[1], d.momentum[2]};
  // Compared by bits, because == would take -0 for 0 and would never match a NaN with itself.
  for (std::size_t i = 0; i < std::size(values); ++i)
    EXPECT_TRUE(orb::SameBits(FigureValue(row[1 + i]), values[i])) << "step " << step << " column " << 1 + i;
  EXPECT_EQ(row[8], std::to_string(d.closest.k));
  EXPECT_EQ(row[9], std::to_string(d.closest.j));
  EXPECT_TRUE(orb::SameBits(FigureValue(row[10]), d.closest.distance)) << "step " << step;
  EXPECT_EQ(row[11], d.conserving ? "1" : "0");
}

// The column order that ExpectRow and the tests below rely on by index: closest_k is 8, closest_j
// 9, closest_distance 10 and conserved 11.
const std::vector<std::string> kDiagnosticsHeader = {"step", "kinetic", "potential", "total", "drift", "px", "py",
                                                     "pz", "closest_k", "closest_j", "closest_distance", "conserved"};

TEST_F(ToolTest, RunRecordsTheFiguresOfStepZeroEveryNthStepAndTheLastWithoutChangingTheRun) {
  ASSERT_TRUE(orb::WriteSceneFile(PathOf("in.tgrv"), MovingSquare()).ok());
  orb::LawSettings cool;
  cool.Cool = true;
  orb::LawSettings pes;
  pes.formula = orb::Formula::PES;
  struct Case {
    std::int64_t steps;
    std::vector<std::string> every;
    std::vector<std::string> law;
    orb::LawSettings settings;
    std::vector<std::int64_t> rows;
  };
  // Ten steps with --every 4 record 0, 4 and 8, then 10 because it is the last. With --every 5 the
  // last step is also a multiple and must appear once. Without --every each step gets a row, and a
  // run of no steps still records step 0.
  const Case cases[] = {
      {10, {"--every", "4"}, {}, {}, {0, 4, 8, 10}},
      {10, {"--every=5"}, {"--cool"}, cool, {0, 5, 10}},
      {3, {}, {"--formula", "PES"}, pes, {0, 1, 2, 3}},
      {0, {"--every", "2"}, {}, {}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.every) + ::testing::PrintToString(c.law));
    std::vector<std::string> plain = {"run", PathOf("in.tgrv"), "--steps", std::to_string(c.steps)};
    plain.insert(plain.end(), c.law.begin(), c.law.end());
    // Copied before the output options are added, so that the two commands differ only in their
    // output file and the diagnostics.
    std::vector<std::string> recorded = plain;
    plain.insert(plain.end(), {"-o", PathOf("out.tgrv")});
    recorded.insert(recorded.end(), {"-o", PathOf("recorded.tgrv"), "--diagnostics", PathOf("d.csv")});
    recorded.insert(recorded.end(), c.every.begin(), c.every.end());
    ASSERT_EQ(Tgrv(plain).status, 0);
    const ToolResult result = Tgrv(recorded);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ReadBytes(PathOf("recorded.tgrv")), ReadBytes(PathOf("out.tgrv"))) << "recording leaves the run alone";

    orb::Global direct = Loaded(PathOf("in.tgrv"));
    orb::Stepper engine;
    const auto rows = CsvRows(ReadBytes(PathOf("d.csv")));
    // One row more than the expected steps, for the header.
    ASSERT_EQ(rows.size(), c.rows.size() + 1);
    EXPECT_EQ(rows[0], kDiagnosticsHeader);
    // Taken before any step, because the drift in each row is measured against the total energy of
    // step 0.
    const orb::Extended reference = orb::DiagnoseScene(direct, c.settings).total;
    std::int64_t made = 0;
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      // `made` carries over from row to row, so the reference advances only by the difference:
      // from row 4 to row 8 it makes four more steps.
      for (; made < c.rows[r]; ++made) ASSERT_EQ(orb::StepScene(engine, direct, c.settings), orb::StepResult::Ok);
      ExpectRow(rows[r + 1], c.rows[r], orb::DiagnoseScene(direct, c.settings), reference);
    }
  }
}

TEST_F(ToolTest, RunKeepsTheFiguresUpToAFaultAndWritesThemToStandardOutputOnRequest) {
  ASSERT_TRUE(orb::WriteSceneFile(PathOf("pair.tgrv"), CollidingPair()).ok());
  // With "-" the figures go to standard output, so they are read from result.out and not from a
  // file.
  const ToolResult result = Tgrv({"run", PathOf("pair.tgrv"), "--steps", "10", "-o", PathOf("out.tgrv"),
                                  "--diagnostics", "-", "--every", "3"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(": step 5 of 10 failed with a floating-point fault"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("; " + PathOf("out.tgrv") + " was not written, the figures up to step 4 were\n"),
            std::string::npos)
      << result.err;
  EXPECT_FALSE(Exists("out.tgrv"));
  const auto rows = CsvRows(result.out);
  // The header and steps 0, 3 and 4. Step 4 is no multiple of 3, but it is the last state before
  // the fault and so gets its row.
  ASSERT_EQ(rows.size(), 4u) << result.out;
  EXPECT_EQ(rows[0], kDiagnosticsHeader);
  EXPECT_EQ(rows[1][0], "0");
  EXPECT_EQ(rows[2][0], "3");
  EXPECT_EQ(rows[3][0], "4") << "the last good step";
  EXPECT_EQ(rows[3][8], "1");
  EXPECT_EQ(rows[3][9], "2");
  EXPECT_EQ(rows[3][10], "0") << "the two taons meet";
  EXPECT_EQ(rows[3][4], "0") << "no force between them: the energy stays";
}

// Every field of the figures is a number, the closest pair included, so
// that numeric readers take the file whole; without two present taons the
// pair is 0,0 and its distance nan.
TEST_F(ToolTest, RunWritesFiguresThatAreNumbersEverywhere) {
  orb::Global lone = orb::MakeEasySquareScene();
  // Leaves taon 1 as the only one present, so there is no pair to be closest.
  for (int k = 2; k <= orb::MaxTaons; ++k) lone.TaonPresent[k] = 0;
  ASSERT_TRUE(orb::WriteSceneFile(PathOf("lone.tgrv"), lone).ok());
  ASSERT_TRUE(orb::WriteSceneFile(PathOf("square.tgrv"), MovingSquare()).ok());
  for (const std::string name : {"lone", "square"}) {
    SCOPED_TRACE(name);
    const ToolResult result =
        Tgrv({"run", PathOf(name + ".tgrv"), "--steps", "2", "-o", PathOf("out.tgrv"), "--diagnostics", "-"});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto rows = CsvRows(result.out);
    // The header and the rows of steps 0, 1 and 2, as no --every is given.
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t r = 1; r < rows.size(); ++r) {
      ASSERT_EQ(rows[r].size(), kDiagnosticsHeader.size());
      for (const std::string& field : rows[r]) {
        char* end = nullptr;
        std::strtod(field.c_str(), &end);
        // strtod accepts "nan", so the distance of the lone taon passes. A number must use up the
        // whole field; the test for an empty field is needed because there `end` stays at the
        // start, which is already the terminator.
        EXPECT_TRUE(!field.empty() && *end == '\0') << "row " << r << ": '" << field << "'";
      }
    }
    if (name == "lone") {
      EXPECT_EQ(rows[1][8], "0");
      EXPECT_EQ(rows[1][9], "0");
      EXPECT_EQ(rows[1][10], "nan");
    }
  }
}

TEST_F(ToolTest, RunRefusesDiagnosticsItCannotWriteBeforeStepping) {
  ASSERT_TRUE(orb::WriteSceneFile(PathOf("in.tgrv"), MovingSquare()).ok());
  const std::string in = PathOf("in.tgrv"), out = PathOf("out.tgrv");
  struct Case { std::vector<std::string> args; int status; std::string message; };
  // A file that cannot be created ends with status 1, a mistake in the options with status 2.
  const Case cases[] = {
      {{"--diagnostics", PathOf("no/folder/d.csv")}, 1,
       "tgrv run: Cannot create '" + PathOf("no/folder/d.csv") + "': No such file or directory\n"},
      {{"--every", "3"}, 2, "tgrv run: --every needs --diagnostics OUT.csv\n"},
      {{"--diagnostics", PathOf("d.csv"), "--every", "0"}, 2, "tgrv run: --every takes a whole number 1 or more, not '0'\n"},
      {{"--diagnostics", PathOf("d.csv"), "--every", "x"}, 2, "not 'x'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"run", in, "--steps", "5", "-o", out};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolResult result = Tgrv(args);
    EXPECT_EQ(result.status, c.status) << ::testing::PrintToString(c.args);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  // Neither output may exist, not even d.csv in the cases where its path is good and only --every
  // is wrong: the options are refused before a file is left behind.
  EXPECT_EQ(Entries(), std::set<std::string>{"in.tgrv"});
}

TEST(SceneRun, ReportsProgressInBlocksAndStopsAtTheFirstFault) {
  // Checks the calls as they arrive: StepMade must count up by one from 1, and StepsDone must name
  // the same total each time. The block reports are collected in `done` for comparison afterwards.
  struct Recorder : RunObserver {
    std::int64_t total = 0;
    std::int64_t made = 0;
    std::vector<std::int64_t> done;
    void StepMade(std::int64_t m, const orb::Global&) override { EXPECT_EQ(m, ++made) << "every step, in order"; }
    void StepsDone(std::int64_t d, std::int64_t t) override {
      EXPECT_EQ(t, total);
      done.push_back(d);
    }
  };
  struct Case {
    std::int64_t steps;
    std::vector<std::int64_t> reports;
  };
  orb::Stepper engine;
  // Reports come after each 64 steps and at the end: 150 steps give 64, 128 and 150. With 128
  // steps the end falls on a block and is reported once, and a run of no steps reports nothing.
  for (const Case& c : {Case{150, {64, 128, 150}}, Case{128, {64, 128}}, Case{1, {1}}, Case{0, {}}}) {
    SCOPED_TRACE(c.steps);
    Recorder recorder;
    recorder.total = c.steps;
    orb::Global g = orb::MakeEasySquareScene();
    const RunOutcome full = RunSceneSteps(engine, g, {}, c.steps, {&recorder});
    EXPECT_EQ(full.stepsDone, c.steps);
    EXPECT_FALSE(full.Faulted());
    EXPECT_EQ(recorder.done, c.reports);
    EXPECT_EQ(recorder.made, c.steps);
    // The scene must have moved exactly when a step was made, which shows that RunSceneSteps works
    // on the caller's scene.
    EXPECT_EQ(g.X[1] == orb::MakeEasySquareScene().X[1], c.steps == 0);
  }

  orb::Global pair = CollidingPair();
  const RunOutcome faulted = RunSceneSteps(engine, pair, {}, 1000);
  // stepsDone counts the good steps, while failedStep is the number, counted from 1, of the one
  // that faulted.
  EXPECT_EQ(faulted.stepsDone, 4);
  EXPECT_EQ(faulted.failedStep, 5);
}

// A clock the test moves by hand.
struct FakeClock {
  // The progress objects read this through a lambda that captures the clock by reference, so the
  // clock must outlive them and an Advance takes effect at their next call.
  TerminalProgress::Clock::time_point now{};
  void Advance(double seconds) {
    // The explicit cast is needed because seconds held in a double do not convert by themselves to
    // a clock that counts whole ticks.
    now += std::chrono::duration_cast<TerminalProgress::Clock::duration>(std::chrono::duration<double>(seconds));
  }
};

TEST(TerminalProgress, ShowsTheRateAndTimeLeftAfterASecondThenASummaryLine) {
  FakeClock clock;
  std::ostringstream terminal;
  TerminalProgress progress(terminal, true, [&clock] { return clock.now; });
  clock.Advance(0.9);
  progress.StepsDone(64, 1000);
  EXPECT_EQ(terminal.str(), "") << "quiet for the first second";

  // Now 2.0 seconds in: 500 steps make 250 steps/s, and the other 500 need 2 more seconds. Half of
  // the 40 cells are filled.
  clock.Advance(1.1);
  progress.StepsDone(500, 1000);
  // The carriage return goes back to the start of the line and the escape sequence erases to its
  // end, so a shorter text leaves nothing of a longer one.
  const std::string bar = "\r\x1b[K[" + std::string(20, '#') + std::string(20, ' ') +
                          "] 50%  500/1000 steps  250 steps/s  0:02 left";
  EXPECT_EQ(terminal.str(), bar);
  // Only 0.05 seconds after the last drawing, so the new count must not be drawn.
  clock.Advance(0.05);
  progress.StepsDone(510, 1000);
  EXPECT_EQ(terminal.str(), bar) << "at most ten redraws a second";

  // Brings the time to 0.9 + 1.1 + 0.05 + 1.95 = 4.0 seconds, hence 1000 / 4 = 250 steps/s in the
  // summary.
  clock.Advance(1.95);
  progress.Finish(1000, 1000, 4);
  EXPECT_EQ(terminal.str(), bar + "\r\x1b[K1000 steps in 4.0 s (250 steps/s), on 4 threads\n");
}

TEST(TerminalProgress, NamesARunThatStoppedEarlyAndStaysSilentWhenDisabledOrQuick) {
  FakeClock clock;
  std::ostringstream stopped, disabled, quick;
  TerminalProgress a(stopped, true, [&clock] { return clock.now; });
  TerminalProgress b(disabled, false, [&clock] { return clock.now; });
  TerminalProgress c(quick, true, [&clock] { return clock.now; });
  // Finished before the clock moves at all, so this one never gets to draw a bar.
  c.Finish(10, 10);
  // Eight steps in 80 seconds are 0.1 steps/s, so the two that remain take 20 seconds more.
  clock.Advance(80);
  for (TerminalProgress* p : {&a, &b}) p->StepsDone(8, 10);
  EXPECT_NE(stopped.str().find("] 80%  8/10 steps  0.1 steps/s  0:20 left"), std::string::npos) << stopped.str();
  for (TerminalProgress* p : {&a, &b}) p->Finish(8, 10);
  // The summary names both counts because the run stopped at 8 of 10, and without a thread count
  // given to Finish it ends after the rate.
  EXPECT_TRUE(stopped.str().ends_with("\r\x1b[K8 of 10 steps in 1:20 (0.1 steps/s)\n")) << stopped.str();
  EXPECT_EQ(disabled.str(), "");
  EXPECT_EQ(quick.str(), "") << "no summary for a run that drew no bar";
}

TEST(TerminalProgress, ClockText) {
  struct Case { double seconds; const char* text; };
  // Seconds are rounded before they are split, so 59.6 carries over to 1:00 and never shows as
  // 0:60. Hours appear only when needed: 3723 is 3600 + 2 * 60 + 3. A negative time shows as zero.
  for (const Case& c : {Case{0, "0:00"}, Case{7.4, "0:07"}, Case{59.6, "1:00"}, Case{750, "12:30"},
                        Case{3723, "1:02:03"}, Case{-1, "0:00"}}) {
    EXPECT_EQ(ClockText(c.seconds), c.text) << c.seconds;
  }
}

}  // namespace
}  // namespace tgrv

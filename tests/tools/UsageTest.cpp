#include <gtest/gtest.h>

#include <string>

#include "ToolFixture.h"
#include "figures/SampleScenes.h"

namespace tgrv {
namespace {

using testing::ToolResult;
using testing::ToolTest;

TEST_F(ToolTest, VersionAndHelp) {
  const ToolResult version = Tgrv({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tgrv 1.1\n");

  const ToolResult help = Tgrv({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* command : {"show", "export", "import", "new", "run", "diff"}) {
    EXPECT_NE(help.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
    const ToolResult own = Call({command, "--help"});
    EXPECT_EQ(own.status, 0) << command;
    EXPECT_EQ(own.out.rfind(std::string("Usage: tgrv ") + command + " ", 0), 0u) << own.out;
    EXPECT_EQ(own.err, "");
  }
}

TEST_F(ToolTest, UsageErrorsExitWithTwoAndPointToTheHelp) {
  WriteBytes(PathOf("s.tgrv"), RecordBytes(orb::PackScene(orb::MakeEasySquareScene())));
  const std::string s = PathOf("s.tgrv"), o = PathOf("o.tgrv");
  struct Case { std::vector<std::string> args; std::string message; };
  const Case cases[] = {
      {{}, "Usage: tgrv COMMAND"},
      {{"frobnicate"}, "tgrv: unknown command 'frobnicate'"},
      {{"show"}, "tgrv show: expects exactly one scene file"},
      {{"show", s, s}, "tgrv show: expects exactly one scene file"},
      {{"show", "--bogus", s}, "tgrv show: unknown option --bogus"},
      {{"show", "--all=yes", s}, "tgrv show: option --all takes no value"},
      {{"export", s, "--format", "xml"}, "tgrv export: unknown format 'xml'"},
      {{"export", s, "--format"}, "tgrv export: option --format needs a value"},
      {{"import", s}, "tgrv import: expects a scene text and an output file"},
      {{"new", o}, "tgrv new: name the scene to build (--square)"},
      {{"run", s, "-o", o}, "tgrv run: missing --steps N"},
      {{"run", s, "--steps", "10"}, "tgrv run: missing -o OUT.tgrv"},
      {{"run", s, "--steps", "-3", "-o", o}, "tgrv run: --steps takes a whole number 0 or more, not '-3'"},
      {{"run", s, "--steps", "1e3", "-o", o}, "not '1e3'"},
      {{"run", s, "--steps", "5", "--steps", "6", "-o", o}, "option --steps is given more than once"},
      {{"run", s, "--steps", "5", "-o", o, "--formula", "X"}, "tgrv run: unknown formula 'X'"},
      {{"run", s, "--steps", "5", "-o", o, "--mode", "up"}, "tgrv run: unknown mode 'up'"},
      {{"run", s, "--steps", "5", "-o", o, "--leave-out", "1,4"}, "comma list of 1, 2 and 3, not '1,4'"},
      {{"run", s, "--steps", "5", "-o", o, "--leave-out", ""}, "comma list of 1, 2 and 3"},
      {{"diff", s}, "tgrv diff: expects two scene files"},
  };
  for (const Case& c : cases) {
    const ToolResult result = Tgrv(c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(result.status, 2) << shown;
    EXPECT_EQ(result.out, "") << shown;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << shown << "\n" << result.err;
    if (!c.args.empty()) {
      EXPECT_NE(result.err.find("--help"), std::string::npos) << shown;
    }
  }
  EXPECT_EQ(Entries(), std::set<std::string>{"s.tgrv"}) << "no usage error writes a file";
}

TEST_F(ToolTest, FileErrorsNameTheFileAndTheReason) {
  WriteBytes(PathOf("short.tgrv"), std::string(3823, '\0'));
  WriteBytes(PathOf("empty.tgrv"), "");
  struct Case { std::vector<std::string> args; std::string message; };
  const Case cases[] = {
      {{"show", PathOf("none.tgrv")}, "tgrv show: Cannot open '" + PathOf("none.tgrv") + "': No such file or directory"},
      {{"export", PathOf("short.tgrv")},
       "tgrv export: " + PathOf("short.tgrv") + ": 3823 bytes, a scene file has 3824\n"},
      {{"run", PathOf("short.tgrv"), "--steps", "1", "-o", PathOf("o.tgrv")},
       "tgrv run: " + PathOf("short.tgrv") + ": 3823 bytes, a scene file has 3824\n"},
      {{"show", PathOf("empty.tgrv")}, "tgrv show: " + PathOf("empty.tgrv") + ": 0 bytes, a scene file has 3824\n"},
      {{"import", PathOf("none.csv"), PathOf("o.tgrv")},
       "tgrv import: " + PathOf("none.csv") + ": cannot be opened: No such file or directory"},
      {{"new", PathOf("no/such/folder/x.tgrv"), "--square"}, "tgrv new: Cannot create '" + PathOf("no/such/folder/x.tgrv")},
  };
  for (const Case& c : cases) {
    const ToolResult result = Tgrv(c.args);
    EXPECT_EQ(result.status, 1) << c.message;
    EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << "wanted: " << c.message << "\ngot: " << result.err;
  }
  EXPECT_FALSE(Exists("o.tgrv"));
}

}  // namespace
}  // namespace tgrv

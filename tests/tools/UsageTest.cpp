/*
 * Pins down what the tool says and returns when it is asked for help, misused, given unusable
 * files or unable to write its output. Tests pass it an argument list and compare exit status and
 * message text, mostly from tables of cases. Status 2 stands for a usage error or lost output,
 * status 1 for a file that cannot be read or created. Failing calls must also leave no output file
 * behind, which is checked once after a loop for the cases in it.
 */
#include <gtest/gtest.h>

#include <sstream>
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
  // The general help must list a command at the start of a line, indented by two spaces, and the
  // command's own help must open with its usage line.
  for (const char* command : {"show", "export", "import", "new", "run", "diff", "stats"}) {
    EXPECT_NE(help.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
    const ToolResult own = Call({command, "--help"});
    EXPECT_EQ(own.status, 0) << command;
    // A search with rfind from position 0 can match at the start alone, so 0 means that the text
    // begins with the usage line.
    EXPECT_EQ(own.out.rfind(std::string("Usage: tgrv ") + command + " ", 0), 0u) << own.out;
    EXPECT_EQ(own.err, "");
  }
}

TEST_F(ToolTest, UsageErrorsExitWithTwoAndPointToTheHelp) {
  // This scene is valid, so a refusal can come from the arguments alone; o is a path that must not
  // come into being.
  WriteBytes(PathOf("s.tgrv"), RecordBytes(orb::PackScene(orb::MakeEasySquareScene())));
  const std::string s = PathOf("s.tgrv"), o = PathOf("o.tgrv");
  struct Case { std::vector<std::string> args; std::string message; };
  // Messages are matched as parts of standard error, so some rows give just the telling end. The
  // rows cover missing or surplus operands, options that are unknown, repeated, lacking a value or
  // given one they do not take, and bad values such as -3 (below the range) or 1e3 (not read as a
  // whole number).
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
      {{"new", o}, "tgrv new: name one scene to build (--square or --sample NAME)"},
      {{"run", s, "-o", o}, "tgrv run: missing --steps N"},
      {{"run", s, "--steps", "10"}, "tgrv run: missing -o OUT.tgrv"},
      {{"run", s, "--steps", "-3", "-o", o}, "tgrv run: --steps takes a whole number 0 or more, not '-3'"},
      {{"run", s, "--steps", "1e3", "-o", o}, "not '1e3'"},
      {{"run", s, "--steps", "5", "--steps", "6", "-o", o}, "option --steps is given more than once"},
      {{"run", s, "--steps", "5", "-o", o, "--formula", "X"}, "tgrv run: unknown formula 'X'"},
      {{"run", s, "--steps", "5", "-o", o, "--mode", "up"}, "tgrv run: unknown mode 'up'"},
      {{"run", s, "--steps", "5", "-o", o, "--leave-out", "1,4"}, "comma list of 1, 2 and 3, not '1,4'"},
      {{"run", s, "--steps", "5", "-o", o, "--leave-out", ""}, "comma list of 1, 2 and 3"},
      {{"run", s, "--steps", "5", "-o", o, "--threads", "-1"}, "--threads takes a whole number 0 or more, not '-1'"},
      {{"run", s, "--steps", "5", "-o", o, "--threads", "all"}, "not 'all'"},
      {{"diff", s}, "tgrv diff: expects two scene files"},
      {{"show", s, "--format", "csv", "--format", "json"}, "tgrv show: option --format is given more than once"},
      {{"stats"}, "tgrv stats: expects exactly one scene file"},
      {{"stats", s, "--format", "xml"}, "tgrv stats: unknown format 'xml' (expected text, csv or json)"},
      {{"stats", s, "--formula", "X"}, "tgrv stats: unknown formula 'X'"},
      {{"stats", s, "--steps", "3"}, "tgrv stats: unknown option --steps"},
  };
  for (const Case& c : cases) {
    const ToolResult result = Tgrv(c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(result.status, 2) << shown;
    EXPECT_EQ(result.out, "") << shown;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << shown << "\n" << result.err;
    // A call without arguments prints the usage itself, so the pointer to --help is asked of the
    // other cases.
    if (!c.args.empty()) {
      EXPECT_NE(result.err.find("--help"), std::string::npos) << shown;
    }
  }
  // Comparing the exact set of names catches a file left by any case, whatever it is called.
  EXPECT_EQ(Entries(), std::set<std::string>{"s.tgrv"}) << "no usage error writes a file";
}

TEST_F(ToolTest, FileErrorsNameTheFileAndTheReason) {
  // 3823 bytes is one short of a scene file's 3824, so a size check that is off by one would let
  // it through.
  WriteBytes(PathOf("short.tgrv"), std::string(3823, '\0'));
  WriteBytes(PathOf("empty.tgrv"), "");
  struct Case { std::vector<std::string> args; std::string message; };
  // Rows whose message ends in a newline fix the whole line; the others leave what follows open.
  const Case cases[] = {
      {{"show", PathOf("none.tgrv")}, "tgrv show: Cannot open '" + PathOf("none.tgrv") + "': No such file or directory"},
      {{"export", PathOf("short.tgrv")},
       "tgrv export: " + PathOf("short.tgrv") + ": 3823 bytes, a scene file has 3824\n"},
      {{"run", PathOf("short.tgrv"), "--steps", "1", "-o", PathOf("o.tgrv")},
       "tgrv run: " + PathOf("short.tgrv") + ": 3823 bytes, a scene file has 3824\n"},
      {{"show", PathOf("empty.tgrv")}, "tgrv show: " + PathOf("empty.tgrv") + ": 0 bytes, a scene file has 3824\n"},
      {{"stats", PathOf("short.tgrv")}, "tgrv stats: " + PathOf("short.tgrv") + ": 3823 bytes, a scene file has 3824\n"},
      {{"import", PathOf("none.csv"), PathOf("o.tgrv")},
       "tgrv import: " + PathOf("none.csv") + ": cannot be opened: No such file or directory"},
      {{"new", PathOf("no/such/folder/x.tgrv"), "--square"}, "tgrv new: Cannot create '" + PathOf("no/such/folder/x.tgrv")},
  };
  for (const Case& c : cases) {
    const ToolResult result = Tgrv(c.args);
    EXPECT_EQ(result.status, 1) << c.message;
    // The message has to open standard error, with nothing before it.
    EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << "wanted: " << c.message << "\ngot: " << result.err;
  }
  EXPECT_FALSE(Exists("o.tgrv"));
}

// Whatever the command, output that cannot be written is status 2 (for diff
// not "the files differ") with one message.
TEST_F(ToolTest, LostOutputIsStatusTwoWithOneMessage) {
  const std::string bytes = RecordBytes(orb::PackScene(orb::MakeEasySquareScene()));
  WriteBytes(PathOf("a.tgrv"), bytes);
  // Ten bytes are replaced without changing the length, so diff gets past the size check and has a
  // difference to print.
  WriteBytes(PathOf("b.tgrv"), bytes.substr(0, 10) + std::string(10, '\x7F') + bytes.substr(20));
  const std::string a = PathOf("a.tgrv"), b = PathOf("b.tgrv");
  struct Case { std::vector<std::string> args; std::string who; };
  const Case cases[] = {
      {{"show", a}, "tgrv show"},
      {{"show", a, "--format", "json"}, "tgrv show"},
      {{"export", a}, "tgrv export"},
      {{"export", a, "--decimal", "--format", "json"}, "tgrv export"},
      {{"diff", a, b}, "tgrv diff"},
      {{"diff", a, a}, "tgrv diff"},
      {{"stats", a, "--format", "csv"}, "tgrv stats"},
      {{"show", "--help"}, "tgrv show"},
      {{"--help"}, "tgrv"},
      {{"--version"}, "tgrv"},
  };
  for (const Case& c : cases) {
    const std::string shown = ::testing::PrintToString(c.args);
    // A stream built on a null buffer has its badbit set from the start. RunTool gets it as the
    // output, with a fresh err for the case, so the exact match below allows one message and no
    // more.
    std::ostream lost(nullptr);  // every write fails
    std::ostringstream err;
    ToolIo io{lost, err, false};
    EXPECT_EQ(RunTool(c.args, io), 2) << shown;
    EXPECT_EQ(err.str(), c.who + ": standard output: write failed\n") << shown;
  }
  // The real program on a full device, the cases that went wrong before.
  for (const auto& args : {std::vector<std::string>{"diff", a, b}, std::vector<std::string>{"export", a}}) {
    // On Linux /dev/full can be opened, but writes to it fail for lack of space, which a buffered
    // program may learn no sooner than at the flush.
    const ToolResult result = Tgrv(args, "/dev/full");
    EXPECT_EQ(result.status, 2) << args[0];
    EXPECT_EQ(result.err, "tgrv " + args[0] + ": standard output: write failed\n");
  }
}

TEST_F(ToolTest, MessagesShowControlBytesAndInvalidUtf8Escaped) {
  WriteBytes(PathOf("bad.csv"), "tgrv-scene,1\nDt,\x1B[2J\xFF\xC3(\n");
  const ToolResult quoted = Tgrv({"import", PathOf("bad.csv"), PathOf("o.tgrv")});
  EXPECT_EQ(quoted.status, 1);
  EXPECT_EQ(quoted.err, "tgrv import: " + PathOf("bad.csv") +
                            ": line 2, column 4: Dt must be 20 hexadecimal digits, found '\\x1b[2J\\xff\\xc3('\n");

  // File names are escaped in the same way: the newline becomes \x0a, so it cannot break the
  // message in two, and the lone continuation byte becomes \x9b.
  const ToolResult named = Tgrv({"import", PathOf("no\nsuch\x9B.csv"), PathOf("o.tgrv")});
  EXPECT_EQ(named.status, 1);
  EXPECT_EQ(named.err.rfind("tgrv import: " + PathOf("no\\x0asuch\\x9b.csv") + ": cannot be opened", 0), 0u)
      << named.err;

  // The bell character inside the word makes it an unknown command, and the echo of it is escaped
  // too.
  const ToolResult word = Tgrv({"sh\x07ow"});
  EXPECT_EQ(word.status, 2);
  EXPECT_EQ(word.err, "tgrv: unknown command 'sh\\x07ow'\nTry 'tgrv --help'.\n");
  EXPECT_FALSE(Exists("o.tgrv"));
}

}  // namespace
}  // namespace tgrv

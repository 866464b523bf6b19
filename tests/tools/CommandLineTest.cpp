/*
 * Checks how a command's words are sorted into operands, flags and option values, and what is
 * printed when they are refused or help is asked for. Each test hands a word list to a Probe,
 * which declares its options, parses at once and keeps the status and both outputs for the checks.
 * An empty status stands for an accepted line; a set one is the exit code the command ends with.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace tgrv {
namespace {

constexpr char kHelp[] = "Usage: tgrv probe A B [--all] [--format F] [-o OUT]\n";

// A command that takes two operands, a flag and two valued options.
struct Probe {
  // The operand count and its message are fixed here, so a line with one or three operands yields
  // "expects two operands".
  CommandLine line{"probe", kHelp, 2, "expects two operands"};
  std::optional<int> status;
  std::string out, err;

  explicit Probe(const std::vector<std::string>& words) {
    // Options are declared before Parse runs. Only --all is a flag, so "--all=yes" is refused
    // while "--format=json" is split at the sign.
    line.Flag("--all").Valued("--format").Valued("-o");
    std::ostringstream outStream, errStream;
    ToolIo io{outStream, errStream, false};
    status = line.Parse(words, io);
    // The streams end with this constructor, so their text is copied into members that the checks
    // can still read.
    out = outStream.str();
    err = errStream.str();
  }
};

using Words = std::vector<std::string>;

TEST(CommandLine, KeepsEveryWordAsGiven) {
  struct Case {
    Words words;
    Words operands;
    std::optional<std::string> format;
    bool all;
  };
  const Case cases[] = {
      {{"a", "b"}, {"a", "b"}, std::nullopt, false},
      {{"--format=json", "a", "b"}, {"a", "b"}, "json", false},
      {{"a", "--format", "json", "b", "--all"}, {"a", "b"}, "json", true},
      // The word after a valued option is its value, whatever it looks like.
      {{"a", "--format", "--all", "b"}, {"a", "b"}, "--all", false},
      {{"a", "b", "--format", "-3"}, {"a", "b"}, "-3", false},
      {{"a", "b", "--format", ""}, {"a", "b"}, "", false},
      // Brackets and commas are no list syntax.
      {{"[a,b]", "{}", "--format", "[1,2]"}, {"[a,b]", "{}"}, "[1,2]", false},
      // "-" is an operand; after "--" every word is one.
      {{"-", "--", "--all"}, {"-", "--all"}, std::nullopt, false},
      {{"a", "--", "--"}, {"a", "--"}, std::nullopt, false},
      {{"--all", "a", "--all", "b"}, {"a", "b"}, std::nullopt, true},
  };
  for (const Case& c : cases) {
    const Probe probe(c.words);
    const std::string shown = ::testing::PrintToString(c.words);
    EXPECT_EQ(probe.status, std::nullopt) << shown << "\n" << probe.err;
    EXPECT_EQ(probe.line.Operands(), c.operands) << shown;
    // The optional tells an option given an empty value from one not given at all: the case with
    // "" expects an empty string, not nullopt.
    EXPECT_EQ(probe.line.Value("--format"), c.format) << shown;
    EXPECT_EQ(probe.line.Has("--all"), c.all) << shown;
    EXPECT_EQ(probe.out + probe.err, "") << shown;
  }
  EXPECT_EQ(Probe({"a", "-o", "out", "b"}).line.Value("-o"), "out");
}

TEST(CommandLine, RefusesWordsItDoesNotKnowWithAUsageError) {
  struct Case { Words words; std::string message; };
  // Some cases break two rules and so pin which one is reported: "--help=1" has no operands, yet
  // the option is named, and "--bogus" after "--help" is refused instead of help being printed.
  const Case cases[] = {
      {{"a", "b", "--bogus"}, "unknown option --bogus"},
      {{"--bogus=1", "a", "b"}, "unknown option --bogus"},
      {{"a", "-x", "b"}, "unknown option -x"},
      {{"a", "b", "--form", "csv"}, "unknown option --form"},
      {{"a", "b", "--ALL"}, "unknown option --ALL"},
      {{"a", "b", "--all=yes"}, "option --all takes no value"},
      {{"--help=1"}, "option --help takes no value"},
      {{"a", "b", "--format"}, "option --format needs a value"},
      {{"a", "b", "-o"}, "option -o needs a value"},
      {{"--format", "csv", "a", "b", "--format=json"}, "option --format is given more than once"},
      {{"a"}, "expects two operands"},
      {{"a", "b", "c"}, "expects two operands"},
      {{"--help", "--bogus"}, "unknown option --bogus"},
  };
  for (const Case& c : cases) {
    const Probe probe(c.words);
    const std::string shown = ::testing::PrintToString(c.words);
    EXPECT_EQ(probe.status, kExitUsage) << shown;
    EXPECT_EQ(probe.out, "") << shown;
    EXPECT_EQ(probe.err, "tgrv probe: " + c.message + "\nTry 'tgrv probe --help'.\n") << shown;
  }
}

TEST(CommandLine, HelpIsPrintedAsWrittenWhateverTheOperands) {
  // Neither list has two operands (none, then three), so help must be answered before operands are
  // counted.
  for (const Words& words : {Words{"--help"}, Words{"a", "--help", "b", "c"}}) {
    const Probe probe(words);
    EXPECT_EQ(probe.status, kExitOk);
    EXPECT_EQ(probe.out, kHelp);
    EXPECT_EQ(probe.err, "");
  }
}

}  // namespace
}  // namespace tgrv

#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Commands.h"

namespace tgrv {

// The command line of one subcommand: the options it declares, read with
// CLI11, and the checks every subcommand makes before its own work. A word
// that is not valid is a usage error, --help prints the help text, and the
// number of operands must be the one the command takes.
class CommandLine {
 public:
  // `help` is printed as it stands for --help; `operands` is how many operands
  // the command takes, and `operandsError` the usage message for any other number.
  CommandLine(std::string command, std::string_view help, std::size_t operands, std::string operandsError);

  // Declares an option that stands alone ("--all"); --help is always declared.
  CommandLine& Flag(std::string name);

  // Declares an option that takes a value, given at most once: "--steps 10"
  // or "--steps=10" for a long name, "-o OUT" for a short one. The word after
  // the option is its value even when it starts with '-'.
  CommandLine& Valued(std::string name);

  // Reads the words after the command's name; "--" ends the options and "-"
  // is an operand. Returns the exit status when the command ends here, with
  // its help printed (kExitOk) or a usage error reported (kExitUsage), and
  // nothing when the command goes on.
  std::optional<int> Parse(const std::vector<std::string>& words, ToolIo& io);

  // Whether the flag was given.
  bool Has(const std::string& flag) const { return given_.count(flag) != 0; }

  // The value given to an option, if it was given.
  std::optional<std::string> Value(const std::string& option) const;

  // The operands in order: as many as the command takes once Parse goes on.
  const std::vector<std::string>& Operands() const { return operands_; }

 private:
  // Sorts the words into flags, values and operands; the usage error, or empty.
  std::string Read(const std::vector<std::string>& words);

  std::string command_;
  std::string_view help_;
  std::size_t operandCount_;
  std::string operandsError_;
  std::vector<std::string> flagNames_ = {"--help"};
  std::vector<std::string> valuedNames_;

  std::set<std::string> given_;
  std::vector<std::pair<std::string, std::string>> values_;
  std::vector<std::string> operands_;
};

}  // namespace tgrv

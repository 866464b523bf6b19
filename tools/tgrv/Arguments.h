#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tgrv {

// What a subcommand accepts: options that stand alone and options that take
// a value ("--steps 10", "--steps=10"; a one-letter option such as "-o" takes
// its value from the next word only).
struct OptionTable {
  std::set<std::string> flags;
  std::set<std::string> valued;
};

// The words of one subcommand, sorted into options and operands.
struct Arguments {
  std::vector<std::string> operands;
  std::set<std::string> flags;
  std::map<std::string, std::string> values;

  bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
  std::optional<std::string> Value(const std::string& option) const;
};

// The parse of a word list, or the reason it is not a valid one.
struct ParseResult {
  Arguments arguments;
  std::string error;  // empty on success
};

// Sorts words by the table; "--" ends the options, "-" alone is an operand.
// "--help" is always accepted as a flag. A repeated valued option is an error.
ParseResult ParseArguments(const std::vector<std::string>& words, const OptionTable& table);

}  // namespace tgrv

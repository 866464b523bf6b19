#include "CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "CommandSupport.h"

namespace tgrv {

namespace {

// Operands go into a list of a fixed length: in a list of open length CLI11
// splits a word such as "[a,b]" into items, and a fixed one keeps every word
// whole. No command line comes near this length.
constexpr int kMaxOperands = 1 << 20;

// The tool's own wording for the two mistakes CLI11 stops at: a flag given a
// value and an option given none. They are told apart by the messages CLI11
// builds for them, made here with its own functions.
std::string UsageMessage(const CLI::ParseError& e, const std::vector<std::pair<std::string, CLI::Option*>>& flags,
                         const std::vector<std::pair<std::string, CLI::Option*>>& valued) {
  const std::string_view message = e.what();
  for (const auto& [name, option] : flags) {
    const std::string bare = name.substr(name.find_first_not_of('-'));
    if (message == CLI::ArgumentMismatch::FlagOverride(bare).what()) return "option " + name + " takes no value";
  }
  for (const auto& [name, option] : valued) {
    if (message == CLI::ArgumentMismatch::TypedAtLeast(option->get_name(), 1, option->get_type_name()).what())
      return "option " + name + " needs a value";
  }
  return std::string(message);
}

}  // namespace

CommandLine::CommandLine(std::string command, std::string_view help, std::size_t operands, std::string operandsError)
    : command_(std::move(command)), help_(help), operandCount_(operands), operandsError_(std::move(operandsError)) {}

CommandLine& CommandLine::Flag(std::string name) {
  flagNames_.push_back(std::move(name));
  return *this;
}

CommandLine& CommandLine::Valued(std::string name) {
  valuedNames_.push_back(std::move(name));
  return *this;
}

std::optional<std::string> CommandLine::Value(const std::string& option) const {
  const auto it =
      std::find_if(values_.begin(), values_.end(), [&](const auto& entry) { return entry.first == option; });
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string CommandLine::Read(const std::vector<std::string>& words) {
  CLI::App app;
  app.set_help_flag();  // --help is one of the flags, answered with the command's own text
  app.allow_extras();   // unknown options are left over and reported below
  // Every option keeps all it was given, so that a repeat is ours to report.
  std::vector<std::pair<std::string, CLI::Option*>> flags, valued;
  for (const std::string& name : flagNames_) {
    flags.emplace_back(name, app.add_flag(name)->disable_flag_override()->multi_option_policy(
                                 CLI::MultiOptionPolicy::TakeAll));
  }
  for (const std::string& name : valuedNames_)
    valued.emplace_back(name, app.add_option(name)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll));
  CLI::Option* operands =
      app.add_option("operands")->expected(kMaxOperands)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);

  std::vector<std::string> lastFirst(words.rbegin(), words.rend());  // the order CLI11 reads
  try {
    app.parse(lastFirst);
  } catch (const CLI::ParseError& e) {
    return UsageMessage(e, flags, valued);
  }
  for (const std::string& word : app.remaining()) {
    if (word == "--") continue;  // CLI11 keeps the end-of-options mark among the words left over
    return "unknown option " + (word.rfind("--", 0) == 0 ? word.substr(0, word.find('=')) : word);
  }
  for (const auto& [name, option] : valued) {
    if (option->count() > 1) return "option " + name + " is given more than once";
    if (option->count() == 1) values_.emplace_back(name, option->results().front());
  }
  for (const auto& [name, option] : flags) {
    if (option->count() > 0) given_.insert(name);
  }
  operands_ = operands->results();
  return {};
}

std::optional<int> CommandLine::Parse(const std::vector<std::string>& words, ToolIo& io) {
  if (const std::string error = Read(words); !error.empty()) return UsageError(io, command_, error);
  if (Has("--help")) {
    io.out << help_;
    return kExitOk;
  }
  if (operands_.size() != operandCount_) return UsageError(io, command_, operandsError_);
  return std::nullopt;
}

}  // namespace tgrv

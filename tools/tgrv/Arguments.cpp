/*
 * Sorts a subcommand's words into operands, flags and valued options in one pass from left to
 * right. It stops at the first error, and the arguments then hold only what was read before it.
 */
#include "Arguments.h"

namespace tgrv {

std::optional<std::string> Arguments::Value(const std::string& option) const {
  const auto it = values.find(option);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

ParseResult ParseArguments(const std::vector<std::string>& words, const OptionTable& table) {
  ParseResult result;
  Arguments& a = result.arguments;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // An empty word and a lone "-" are shorter than two characters, so they count as operands.
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      a.operands.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = word;
    std::optional<std::string> inlineValue;
    // "-o=x" is not split here, so it is looked up whole.
    if (word.rfind("--", 0) == 0) {
      const auto eq = word.find('=');
      if (eq != std::string::npos) {
        name = word.substr(0, eq);
        inlineValue = word.substr(eq + 1);
      }
    }
    if (name == "--help" || table.flags.count(name)) {
      if (inlineValue) {
        result.error = "option " + name + " takes no value";
        return result;
      }
      a.flags.insert(name);
      continue;
    }
    if (table.valued.count(name)) {
      std::string value;
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < words.size()) {
        // The next word is taken whatever it looks like, so "--steps -5" gives "-5".
        value = words[++i];
      } else {
        result.error = "option " + name + " needs a value";
        return result;
      }
      // emplace keeps the first value and reports the duplicate.
      if (!a.values.emplace(name, value).second) {
        result.error = "option " + name + " is given more than once";
        return result;
      }
      continue;
    }
    result.error = "unknown option " + name;
    return result;
  }
  return result;
}

}  // namespace tgrv

/*
 * Declares the law options on a command line and, once that line is parsed, turns their values
 * into law settings. Both functions spell the option names themselves, so a renamed option must
 * change in both.
 */
#include "LawOptions.h"

#include <algorithm>
#include <cctype>

namespace tgrv {

namespace {

std::string Lower(std::string text) {
  // The unsigned char parameter matters: tolower is undefined for negative values other than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

void DeclareLawOptions(CommandLine& line) {
  line.Flag("--cool").Valued("--formula").Valued("--mode").Valued("--leave-out");
}

// Settings are written as they are read, so s may be partly changed when an error comes back.
std::string ReadLawOptions(const CommandLine& line, orb::LawSettings& s) {
  if (const auto formula = line.Value("--formula")) {
    const std::string f = Lower(*formula);
    if (f == "e") s.formula = orb::Formula::E;
    else if (f == "pe") s.formula = orb::Formula::PE;
    else if (f == "pes") s.formula = orb::Formula::PES;
    else return "unknown formula '" + *formula + "' (expected E, PE or PES)";
  }
  if (const auto mode = line.Value("--mode")) {
    const std::string m = Lower(*mode);
    if (m == "gravoscope") s.mode = orb::DisplayMode::Gravoscope;
    else if (m == "taoscope") s.mode = orb::DisplayMode::Taoscope;
    else return "unknown mode '" + *mode + "' (expected gravoscope or taoscope)";
  }
  // Assigned either way, so a missing --cool clears the setting, while the other options leave s
  // alone when absent.
  s.Cool = line.Has("--cool");
  if (const auto list = line.Value("--leave-out")) {
    std::size_t start = 0;
    while (true) {
      const auto comma = list->find(',', start);
      // For "1,3" the items are "1", then "3" up to the end. An empty item, as in "1,,3", matches
      // nothing and is refused; a repeated one changes nothing.
      const std::string item = list->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (item == "1") s.LeaveOutT1 = true;
      else if (item == "2") s.LeaveOutT2 = true;
      else if (item == "3") s.LeaveOutT3 = true;
      else return "--leave-out takes a comma list of 1, 2 and 3, not '" + *list + "'";
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return {};
}

}  // namespace tgrv

/*
 * Turns the text of the view options into a PictureOptions. DeclareViewOptions names the options
 * to the command line first; ReadViewOptions then looks each one up, checks it through ReadNumbers
 * or ReadWhole, and stops at the first bad one with its message.
 */
#include "ViewOptions.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "view/NumberText.h"

namespace tgrv {

namespace {

// The parts of a text between the separator, each read as a finite number.
bool ReadNumbers(const std::string& text, char separator, std::size_t count, std::vector<orb::Extended>& values) {
  values.clear();
  std::size_t start = 0;
  while (true) {
    // A separator at the very end leaves start equal to the text's length, which substr accepts,
    // so ParseNumber gets an empty part.
    const std::size_t end = text.find(separator, start);
    const auto value = orb::ParseNumber(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (!value || !std::isfinite(*value)) return false;
    values.push_back(*value);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Too many parts fail as well as too few: "1,2,3" with a count of 2 is refused.
  return values.size() == count;
}

}  // namespace

bool ReadWhole(const std::string& text, std::int64_t min, std::int64_t max, std::int64_t& value) {
  std::int64_t read = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), read);
  // The ptr test refuses trailing characters: "12px" stops at 'p'. value is written only after all
  // tests pass, so a failure leaves it unchanged.
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || read < min || read > max) return false;
  value = read;
  return true;
}

void DeclareViewOptions(CommandLine& line) {
  line.Flag("--fit").Flag("--numbers");
  line.Valued("--size").Valued("--angles").Valued("--zoom").Valued("--pan").Valued("--point-size").Valued("--trails");
}

// Fields are set as their options are read, so after an error picture may be partly changed.
std::string ReadViewOptions(const CommandLine& line, orb::DisplayMode mode, PictureOptions& picture) {
  orb::ViewSettings& view = picture.view;
  view.mode = mode;
  if (const auto size = line.Value("--size")) {
    const std::size_t x = size->find('x');
    std::int64_t w = 0, h = 0;
    // "1280x720" has x at 4, giving "1280" and "720"; in "1280x720x2" the second part is "720x2",
    // which ReadWhole refuses.
    if (x == std::string::npos || !ReadWhole(size->substr(0, x), 1, 16384, w) ||
        !ReadWhole(size->substr(x + 1), 1, 16384, h))
      return "--size takes WIDTHxHEIGHT in pixels, 1 to 16384 each, such as 1280x720, not '" + *size + "'";
    picture.width = static_cast<int>(w);
    picture.height = static_cast<int>(h);
  }
  std::vector<orb::Extended> values;
  if (const auto angles = line.Value("--angles")) {
    if (!ReadNumbers(*angles, ',', 3, values))
      return "--angles takes three numbers THETA,PSI,PHI in radians, not '" + *angles + "'";
    view.theta = values[0];
    view.psi = values[1];
    view.phi = values[2];
  }
  if (const auto zoom = line.Value("--zoom")) {
    if (!ReadNumbers(*zoom, ',', 1, values)) return "--zoom takes a number (the Scale, 120 by default), not '" + *zoom + "'";
    view.scale = values[0];
  }
  if (const auto pan = line.Value("--pan")) {
    if (!ReadNumbers(*pan, ',', 2, values)) return "--pan takes two numbers X,Y in pixels, not '" + *pan + "'";
    view.panX = values[0];
    view.panY = values[1];
  }
  // Unlike the valued options, which keep the field's earlier value when absent, an absent flag
  // sets its field to false.
  picture.fit = line.Has("--fit");
  view.showNumbers = line.Has("--numbers");
  std::int64_t whole = 0;
  if (const auto size = line.Value("--point-size")) {
    if (!ReadWhole(*size, 1, orb::ViewSettings::MaxPointSize, whole))
      return "--point-size takes a whole number 1 to 6, not '" + *size + "'";
    view.pointSize = static_cast<int>(whole);
  }
  if (const auto trails = line.Value("--trails")) {
    // The range lets 1 through, so it is refused separately.
    if (!ReadWhole(*trails, 0, 100000, whole) || whole == 1)
      return "--trails takes 0 (none) or a whole number 2 to 100000, not '" + *trails + "'";
    picture.trails = static_cast<std::size_t>(whole);
  }
  return {};
}

}  // namespace tgrv

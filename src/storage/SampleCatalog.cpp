/*
 * Turns the text list of sample scenes into a catalog that can be searched by name and yields
 * scene paths. The lookup tries the given folder and then the build's source folder, reads the
 * list from the first that has a readable one, and hands the text to the parser. Parsing is all or
 * nothing: one bad line empties the samples and leaves only the problem text.
 */
#include "storage/SampleCatalog.h"

#include <sstream>

#include "storage/FileIo.h"

namespace orb {

namespace {

constexpr char kListName[] = "samples.txt";
constexpr std::size_t kListLimit = 1 << 16;

bool ReadFormula(const std::string& word, Formula& f) {
  if (word == "E") f = Formula::E;
  else if (word == "PE") f = Formula::PE;
  else if (word == "PES") f = Formula::PES;
  else return false;
  return true;
}

bool ReadMode(const std::string& word, DisplayMode& m) {
  if (word == "Gravoscope") m = DisplayMode::Gravoscope;
  else if (word == "Taoscope") m = DisplayMode::Taoscope;
  else return false;
  return true;
}

// "1,3" sets LeaveOutT1 and LeaveOutT3, while "-" leaves the flags alone. Flags set before a bad
// item stay set, but the parser then drops the whole entry.
bool ReadLeaveOut(const std::string& word, LawSettings& s) {
  if (word == "-") return true;
  std::istringstream list(word);
  std::string item;
  while (std::getline(list, item, ',')) {
    if (item == "1") s.LeaveOutT1 = true;
    else if (item == "2") s.LeaveOutT2 = true;
    else if (item == "3") s.LeaveOutT3 = true;
    else return false;
  }
  return true;
}

}  // namespace

// The pointer refers into samples, so it holds only while that vector is unchanged.
const SampleScene* SampleCatalog::find(std::string_view name) const {
  for (const SampleScene& s : samples)
    if (s.name == name) return &s;
  return nullptr;
}

std::string SampleCatalog::pathOf(const SampleScene& sample) const { return folder + "/" + sample.name + ".tgrv"; }

SampleCatalog ParseSampleCatalog(std::string_view text) {
  SampleCatalog catalog;
  std::istringstream lines{std::string(text)};
  std::string line;
  // Skipped lines count too, so the reported number matches the line in the file.
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    SampleScene s;
    std::string formula, mode, leaveOut;
    words >> s.name >> formula >> mode >> leaveOut;
    // The title is the rest of the line, inner spaces included.
    std::getline(words >> std::ws, s.title);
    if (s.name.empty() && formula.empty()) continue;  // white space only
    // A slash is refused because pathOf joins the name to the folder.
    if (s.name.empty() || s.name.find('/') != std::string::npos || !ReadFormula(formula, s.law.formula) ||
        !ReadMode(mode, s.law.mode) || !ReadLeaveOut(leaveOut, s.law) || s.title.empty()) {
      catalog.samples.clear();
      catalog.problem = "line " + std::to_string(number) + " is not NAME FORMULA MODE LEAVE-OUT TITLE";
      return catalog;
    }
    catalog.samples.push_back(std::move(s));
  }
  return catalog;
}

// A malformed list in the first folder is returned with its problem; the second folder is not
// tried.
SampleCatalog FindSampleCatalog(const std::string& installed) {
  for (const std::string& folder : {installed, std::string(ORB_SOURCE_SAMPLES_DIR)}) {
    std::string text;
    if (folder.empty() || !ReadFileBytes(folder + "/" + kListName, kListLimit, text).ok()) continue;
    SampleCatalog catalog = ParseSampleCatalog(text);
    catalog.folder = folder;
    return catalog;
  }
  SampleCatalog none;
  none.problem = "no sample scenes were found (looked in " + installed + " and " + ORB_SOURCE_SAMPLES_DIR + ")";
  return none;
}

std::string InstalledSampleFolder(const std::string& programFolder) {
  return programFolder + "/../share/orbilume/samples";
}

}  // namespace orb

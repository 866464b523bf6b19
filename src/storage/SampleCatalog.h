#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/LawSettings.h"

namespace orb {

// The sample scenes that come with the program: NAME.tgrv files in one
// folder with the list "samples.txt" beside them, which gives each the law
// settings it is meant to run under (a scene file holds none) and its title.
struct SampleScene {
  std::string name;   // the file's name without ".tgrv"
  LawSettings law;    // formula, display mode, "PES" summands left out; Cool off
  std::string title;  // as File > Samples shows it
};

struct SampleCatalog {
  std::string folder;  // where the files and the list lie; empty when none was found
  std::vector<SampleScene> samples;
  std::string problem;  // why the list could not be read; empty when it was

  // The sample of that name, or null.
  const SampleScene* find(std::string_view name) const;
  // The path of a sample's scene file.
  std::string pathOf(const SampleScene& sample) const;
};

// The list's text read: lines "NAME FORMULA MODE LEAVE-OUT TITLE...", blank
// lines and lines starting with '#' skipped. A malformed line makes the
// problem name its number and leaves the samples empty.
SampleCatalog ParseSampleCatalog(std::string_view text);

// The catalog of the first of these folders that holds a "samples.txt":
// `installed` (the program's share/orbilume/samples), then the source
// tree's samples folder of this build, so that a program run from its build
// tree finds them too.
SampleCatalog FindSampleCatalog(const std::string& installed);

// The installed folder relative to a program's folder (bin): ../share/orbilume/samples.
std::string InstalledSampleFolder(const std::string& programFolder);

}  // namespace orb

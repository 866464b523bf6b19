/*
 * Runs the stored inputs of each fuzz target through that target's check as ordinary tests. Each
 * target is one test parameter, and its name selects the corpus folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testkit/FuzzProperties.h"
#include "testkit/SceneTextProperties.h"

namespace orb::fuzz {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte as stored. A file that cannot be opened yields an empty vector, the
// same as an empty file.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CorpusReplay : public ::testing::TestWithParam<Target> {};

// Every file of a target's corpus, the starting inputs and the fixtures of
// past findings alike, keeps every property of that target.
TEST_P(CorpusReplay, EveryCorpusFileKeepsTheProperties) {
  const Target target = GetParam();
  const fs::path folder = fs::path(ORB_FUZZ_CORPUS_DIR) / target.name;
  ASSERT_TRUE(fs::is_directory(folder)) << folder;
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting keeps the order of reports stable.
  std::sort(files.begin(), files.end());
  // Without a minimum, an empty folder would pass with nothing checked.
  ASSERT_GE(files.size(), 5u) << "the corpus of " << target.name << " is missing";
  for (const fs::path& file : files) {
    const std::vector<std::uint8_t> bytes = ReadFile(file);
    // ADD_FAILURE does not stop the test, so all violations of all files are reported.
    for (const std::string& violation : target.check(bytes)) ADD_FAILURE() << file.filename() << ": " << violation;
  }
}

// Test names allow only letters, digits and underscores, which limits target names too.
std::string TargetName(const ::testing::TestParamInfo<Target>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay, ::testing::ValuesIn(Targets().begin(), Targets().end()), TargetName);
INSTANTIATE_TEST_SUITE_P(SceneText, CorpusReplay,
                         ::testing::ValuesIn(SceneTextTargets().begin(), SceneTextTargets().end()), TargetName);

}  // namespace
}  // namespace orb::fuzz

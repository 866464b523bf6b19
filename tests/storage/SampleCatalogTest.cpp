// The list of sample scenes: what a line says, what a malformed one does,
// and where the list is looked for.
#include "storage/SampleCatalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "testkit/TempFolder.h"

namespace orb {
namespace {

TEST(SampleCatalog, ReadsEachLineAndRefusesAMalformedOne) {
  const SampleCatalog read = ParseSampleCatalog(
      "# a comment\n"
      "\n"
      "pair   E    Gravoscope  -      Bound pair: two taons\n"
      "shells PES  Taoscope    1,3    PES without two summands\n"
      "   \n"
      "plain  PE   Gravoscope  2      x\n");
  ASSERT_EQ(read.problem, "");
  ASSERT_EQ(read.samples.size(), 3u);
  const SampleScene& pair = read.samples[0];
  EXPECT_EQ(pair.name, "pair");
  EXPECT_EQ(pair.title, "Bound pair: two taons");
  EXPECT_EQ(pair.law.formula, Formula::E);
  EXPECT_EQ(pair.law.mode, DisplayMode::Gravoscope);
  EXPECT_FALSE(pair.law.LeaveOutT1 || pair.law.LeaveOutT2 || pair.law.LeaveOutT3 || pair.law.Cool);
  const SampleScene& shells = read.samples[1];
  EXPECT_EQ(shells.law.formula, Formula::PES);
  EXPECT_EQ(shells.law.mode, DisplayMode::Taoscope);
  EXPECT_TRUE(shells.law.LeaveOutT1 && !shells.law.LeaveOutT2 && shells.law.LeaveOutT3);
  EXPECT_EQ(read.samples[2].law.formula, Formula::PE);
  EXPECT_TRUE(read.samples[2].law.LeaveOutT2);
  EXPECT_EQ(read.find("shells"), &read.samples[1]);
  EXPECT_EQ(read.find("nope"), nullptr);

  const char* malformed[] = {
      "a E Gravoscope -\n",              // no title
      "a F Gravoscope - t\n",            // no such formula
      "a E gravo - t\n",                 // no such mode
      "a E Gravoscope 4 t\n",            // no such summand
      "a E Gravoscope 1;2 t\n",          // not a comma list
      "../a E Gravoscope - t\n",         // a name that leaves the folder
  };
  for (const char* line : malformed) {
    const SampleCatalog bad = ParseSampleCatalog(std::string("ok E Gravoscope - fine\n") + line);
    EXPECT_EQ(bad.problem, "line 2 is not NAME FORMULA MODE LEAVE-OUT TITLE") << line;
    EXPECT_TRUE(bad.samples.empty()) << line;
  }
}

// The installed folder comes first; without its list the source tree's
// samples are found, which are the ones shipped.
using SampleFolderTest = testing::TempFolderTest;

TEST_F(SampleFolderTest, FindsTheInstalledListBeforeTheSourceTreesOne) {
  const std::string installed = PathOf("share/orbilume/samples");
  const SampleCatalog source = FindSampleCatalog(installed);
  ASSERT_EQ(source.problem, "");
  EXPECT_NE(source.folder, installed);
  EXPECT_GE(source.samples.size(), 5u);
  for (const char* name : {"bound-pair", "three-taon-orbit", "pes-cluster", "taoscope-cube", "sixty-taons"})
    EXPECT_NE(source.find(name), nullptr) << name;

  std::filesystem::create_directories(installed);
  std::ofstream(installed + "/samples.txt") << "only E Taoscope - The only one\n";
  const SampleCatalog found = FindSampleCatalog(installed);
  EXPECT_EQ(found.folder, installed);
  ASSERT_EQ(found.samples.size(), 1u);
  EXPECT_EQ(found.pathOf(found.samples[0]), installed + "/only.tgrv");
  EXPECT_EQ(InstalledSampleFolder("/usr/bin"), "/usr/bin/../share/orbilume/samples");
}

}  // namespace
}  // namespace orb

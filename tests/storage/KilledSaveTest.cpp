// A save killed at any point leaves the target whole, old or new, and what
// it left beside the target is gone after the next save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "storage/FileIo.h"
#include "testkit/TempFolder.h"

namespace orb {
namespace {

// Two contents that differ in every byte, so a torn file cannot pass for either.
std::string Pattern(char first) {
  std::string bytes(3824, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(first + i % 7);
  return bytes;
}

const std::string kOld = Pattern('a');
const std::string kNew = Pattern('A');

// Bounds of the run: enough kills to land in every step of a save many
// times over, in a few seconds for each kind of temporary.
constexpr int Kills = 250;
constexpr auto TimeLimit = std::chrono::seconds(8);

class KilledSave : public testing::TempFolderTest, public ::testing::WithParamInterface<TemporaryKind> {};

TEST_P(KilledSave, LeavesTheWholeOldOrNewFileAndNothingAfterTheNextSave) {
  const TemporaryKind kind = GetParam();
  const std::string target = PathOf("scene.tgrv");
  ASSERT_TRUE(WriteFileAtomically(target, kOld.data(), kOld.size(), {.temporary = kind}).ok());
  std::mt19937 random(20240611u);
  // The child's first saves come after its start; the kill lands within
  // some saves of it.
  std::uniform_int_distribution<int> delayUs(300, 3000);
  const auto deadline = std::chrono::steady_clock::now() + TimeLimit;
  int kills = 0, leftBehind = 0;
  while (kills < Kills && std::chrono::steady_clock::now() < deadline) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (bool next = true;; next = !next) {
        const std::string& bytes = next ? kNew : kOld;
        WriteFileAtomically(target, bytes.data(), bytes.size(), {.temporary = kind});
      }
    }
    ::usleep(static_cast<useconds_t>(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";
    ++kills;

    const std::string content = ReadBytes(target);
    ASSERT_TRUE(content == kOld || content == kNew) << "torn after kill " << kills << ": " << content.size() << " bytes";
    if (Entries().size() > 1) ++leftBehind;
    ASSERT_TRUE(WriteFileAtomically(target, kOld.data(), kOld.size(), {.temporary = kind}).ok());
    ASSERT_EQ(Entries(), std::set<std::string>{"scene.tgrv"}) << "after kill " << kills << " and the next save";
  }
  EXPECT_GT(kills, 50) << "too few kills in the time allowed";
  // Named temporaries exist for most of a save, so some kills must have
  // left one; otherwise the clean-up was never put to the test.
  if (kind == TemporaryKind::Named) {
    EXPECT_GT(leftBehind, 0);
  }
  RecordProperty("kills", kills);
  RecordProperty("left_behind", leftBehind);
}

INSTANTIATE_TEST_SUITE_P(Temporaries, KilledSave,
                         ::testing::Values(TemporaryKind::UnnamedWherePossible, TemporaryKind::Named),
                         [](const auto& info) {
                           return info.param == TemporaryKind::Named ? std::string("Named")
                                                                     : std::string("UnnamedWherePossible");
                         });

}  // namespace
}  // namespace orb

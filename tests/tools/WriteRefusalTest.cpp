// tgrv writes through the storage layer: an output that is no regular file
// is refused and stays what it is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "ToolFixture.h"

namespace tgrv::testing {
namespace {

class WriteRefusalTest : public ToolTest {
 protected:
  // lstat looks at a link itself and does not follow it, so a link replaced by a regular file
  // changes the kind. If the call fails, the zeroed struct gives 0.
  mode_t KindOf(const std::string& path) const {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & S_IFMT;
  }
};

// The square and its exported text are made first as valid inputs, so that the output alone can be
// the ground for refusal.
TEST_F(WriteRefusalTest, NewImportAndRunRefuseAFifoOrADeviceAsTheirOutput) {
  ASSERT_EQ(Tgrv({"new", PathOf("square.tgrv"), "--square"}).status, 0);
  const ToolResult text = Tgrv({"export", PathOf("square.tgrv")});
  ASSERT_EQ(text.status, 0) << text.err;
  WriteBytes(PathOf("square.txt"), text.out);
  // Nothing reads from this fifo, so a plain blocking open for writing would wait without end.
  ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
  std::vector<std::string> outputs = {PathOf("fifo")};
  // A null-like device (1,3) made in the folder, never the system's own.
  if (::geteuid() == 0 && ::mknod(PathOf("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    // The target is relative and resolves to the device next to the link.
    ASSERT_EQ(::symlink("null", PathOf("link-to-null").c_str()), 0);
    outputs.push_back(PathOf("link-to-null"));
  }
  for (const std::string& output : outputs) {
    const mode_t kind = KindOf(output);
    const std::vector<std::vector<std::string>> calls = {
        {"new", output, "--square"},
        {"import", PathOf("square.txt"), output},
        {"run", PathOf("square.tgrv"), "--steps", "1", "-o", output},
    };
    for (const std::vector<std::string>& call : calls) {
      const ToolResult result = Tgrv(call);
      EXPECT_NE(result.status, 0) << call[0] << " " << output;
      EXPECT_NE(result.err.find("not a regular file"), std::string::npos) << result.err;
      EXPECT_EQ(KindOf(output), kind) << call[0] << " replaced " << output;
    }
  }
  // For the link KindOf saw the link alone, so the device behind it is checked here.
  if (outputs.size() > 1) {
    EXPECT_EQ(KindOf(PathOf("null")), static_cast<mode_t>(S_IFCHR));
  }
}


// Every target of a run is checked before its first step: a device or FIFO
// as the figures' file or as the output is a usage error (exit 2), nothing
// is written to it or anywhere else, and an earlier figures file stays as
// it was when the output cannot be written.
TEST_F(WriteRefusalTest, RunChecksItsTargetsBeforeTheFirstStepAndKeepsTheOldFiguresWhenTheOutputIsRefused) {
  ASSERT_EQ(Tgrv({"new", PathOf("square.tgrv"), "--square"}).status, 0);
  ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
  std::vector<std::string> specials = {PathOf("fifo")};
  if (::geteuid() == 0 && ::mknod(PathOf("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    ASSERT_EQ(::symlink("null", PathOf("link-to-null").c_str()), 0);
    specials.push_back(PathOf("link-to-null"));
  }
  WriteBytes(PathOf("old.csv"), "old figures\n");
  const std::string in = PathOf("square.tgrv"), out = PathOf("out.tgrv");
  for (const std::string& special : specials) {
    SCOPED_TRACE(special);
    const mode_t kind = KindOf(special);
    const std::vector<std::vector<std::string>> calls = {
        {"run", in, "--steps", "100000000", "-o", out, "--diagnostics", special},
        {"run", in, "--steps", "100000000", "-o", special, "--diagnostics", PathOf("old.csv")},
    };
    for (const std::vector<std::string>& call : calls) {
      const ToolResult result = Tgrv(call);
      EXPECT_EQ(result.status, 2) << result.err;
      EXPECT_NE(result.err.find("not a regular file"), std::string::npos) << result.err;
      EXPECT_EQ(KindOf(special), kind);
    }
  }
  const ToolResult missing =
      Tgrv({"run", in, "--steps", "3", "-o", PathOf("no/folder/out.tgrv"), "--diagnostics", PathOf("old.csv")});
  EXPECT_EQ(missing.status, 1) << missing.err;
  EXPECT_FALSE(Exists("out.tgrv")) << "no step was made for a result nobody could keep";
  EXPECT_EQ(ReadBytes(PathOf("old.csv")), "old figures\n");
}

}  // namespace
}  // namespace tgrv::testing

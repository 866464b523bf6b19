#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Commands.h"
#include "model/Global.h"
#include "storage/SceneFile.h"
#include "storage/SceneRecord.h"
#include "testkit/TempFolder.h"

extern char** environ;

namespace tgrv::testing {

// What one call of the tool gave.
struct ToolResult {
  int status = -1;
  std::string out;
  std::string err;
};

// A temporary folder and two ways to call the tool: the built executable
// (TGRV_EXECUTABLE) as a child process, or its command functions in process.
class ToolTest : public orb::testing::TempFolderTest {
 protected:
  // Runs the tgrv executable with the arguments; standard output and error
  // go to files in the folder and are read back. Standard output may go to
  // another file instead (such as /dev/full); `out` is then empty.
  ToolResult Tgrv(const std::vector<std::string>& args, const std::string& stdoutPath = "") {
    const std::string outPath = stdoutPath.empty() ? PathOf(".stdout") : stdoutPath, errPath = PathOf(".stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> words = {TGRV_EXECUTABLE};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ToolResult result;
    const int spawned = posix_spawn(&pid, TGRV_EXECUTABLE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << "cannot start " << TGRV_EXECUTABLE;
    if (spawned != 0) return result;
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    if (stdoutPath.empty()) {
      result.out = ReadBytes(outPath);
      std::remove(outPath.c_str());
    }
    result.err = ReadBytes(errPath);
    std::remove(errPath.c_str());
    return result;
  }

  // Calls the tool's entry point directly, as main does.
  static ToolResult Call(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    ToolIo io{out, err, false};
    ToolResult result;
    result.status = RunTool(args, io);
    result.out = out.str();
    result.err = err.str();
    return result;
  }

  static std::string RecordBytes(const orb::SceneRecord& record) {
    return std::string(reinterpret_cast<const char*>(record.data()), record.size());
  }

  bool Exists(const std::string& name) const { return Entries().count(name) != 0; }
};

// A state as the tool holds one after opening the scene file at path.
inline orb::Global Loaded(const std::string& path) {
  orb::Global g;
  orb::ApplyStartDefaults(g);
  g.SpiralMode = 0;
  orb::ApplyFinalDefaults(g);
  EXPECT_TRUE(orb::ReadSceneFile(path, g).ok()) << path;
  return g;
}

}  // namespace tgrv::testing

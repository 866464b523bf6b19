#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "figures/SampleScenes.h"
#include "session/SceneSession.h"
#include "storage/SceneFile.h"
#include "storage/SceneRecord.h"
#include "testkit/TempFolder.h"

namespace orb::testing {

// The easy square with values that show where they come from: its own time
// step and A1, taon 7 present, velocities, and a velocity in an absent slot.
inline Global SceneA() {
  Global s = MakeEasySquareScene();
  s.Dt = 0.005L;
  s.A1 = 1.5L;
  s.TaonPresent[7] = 1;
  s.X[7] = 0.5L;
  s.U[1] = 0.25L;
  s.W[3] = -1;
  s.V[40] = 2;
  return s;
}

// Sixty present taons with a time step of their own.
inline Global SceneB() {
  Global s = MakeSixtyTaonScene();
  s.Dt = 0.002L;
  return s;
}

// The state a scene has once it is loaded: stored values, next-step and plot
// arrays set from them.
inline Global Loaded(const Global& scene) {
  Global g;
  UnpackScene(PackScene(scene), g);
  return g;
}

inline std::string RecordBytes(const Global& g) {
  const SceneRecord r = PackScene(g);
  return std::string(reinterpret_cast<const char*>(r.data()), r.size());
}

// Same stored values, next-step and plot arrays, bit for bit.
inline ::testing::AssertionResult SameScene(const Global& got, const Global& want) {
  if (PackScene(got) != PackScene(want)) return ::testing::AssertionFailure() << "stored values differ";
  for (int k = 1; k <= MaxTaons; ++k) {
    const bool same = got.XNext[k] == want.XNext[k] && got.YNext[k] == want.YNext[k] &&
                      got.ZNext[k] == want.ZNext[k] && got.UNext[k] == want.UNext[k] &&
                      got.VNext[k] == want.VNext[k] && got.WNext[k] == want.WNext[k] &&
                      got.PlotX[k] == want.PlotX[k] && got.PlotY[k] == want.PlotY[k] && got.PlotZ[k] == want.PlotZ[k];
    if (!same) return ::testing::AssertionFailure() << "next-step or plot values of taon " << k << " differ";
  }
  return ::testing::AssertionSuccess();
}

// SameScene, and the names and flags the scene commands set.
inline ::testing::AssertionResult SameState(const Global& got, const Global& want) {
  if (::testing::AssertionResult scene = SameScene(got, want); !scene) return scene;
  if (got.SceneFileName != want.SceneFileName)
    return ::testing::AssertionFailure() << "scene name " << got.SceneFileName << ", was " << want.SceneFileName;
  if (got.StartEntry != want.StartEntry)
    return ::testing::AssertionFailure() << "start entry " << got.StartEntry << ", was " << want.StartEntry;
  if (got.SpiralMode != want.SpiralMode || got.Stopped != want.Stopped || got.StepCount != want.StepCount ||
      got.CommentChanged != want.CommentChanged)
    return ::testing::AssertionFailure() << "SpiralMode, Stopped, StepCount or CommentChanged differ";
  return ::testing::AssertionSuccess();
}

// Taons 1 to 4 are the easy square, its companions included.
inline ::testing::AssertionResult HoldsEasySquare(const Global& g) {
  const Global square = MakeEasySquareScene();
  for (int k = 1; k <= 4; ++k) {
    const bool same = g.TaonPresent[k] && g.X[k] == square.X[k] && g.Y[k] == square.Y[k] && g.Z[k] == square.Z[k] &&
                      g.U[k] == 0 && g.V[k] == 0 && g.W[k] == 0 && g.XNext[k] == square.X[k] &&
                      g.UNext[k] == 0 && g.PlotX[k] == square.X[k] && g.PlotZ[k] == square.Z[k];
    if (!same) return ::testing::AssertionFailure() << "taon " << k << " is not the easy square's";
  }
  return ::testing::AssertionSuccess();
}

// The figure is shown: SpiralMode set and the tetra-spiral in the plot points.
inline ::testing::AssertionResult HoldsFigure(const Global& g) {
  if (!g.SpiralMode) return ::testing::AssertionFailure() << "SpiralMode is clear";
  const Global figure = MakeTetraSpiralScene();
  for (int k = 1; k <= 19; ++k) {
    if (g.PlotX[k] != figure.PlotX[k] || g.PlotY[k] != figure.PlotY[k] || g.PlotZ[k] != figure.PlotZ[k])
      return ::testing::AssertionFailure() << "point " << k << " is not the tetra-spiral's";
  }
  return ::testing::AssertionSuccess();
}

// A session on `g` with its start file in the temporary folder, and the
// places where files cannot be made. Tests run as root, so a failure is
// made by the shape of the file system, never by permissions.
class SessionTest : public TempFolderTest {
 protected:
  std::string StartPath() const { return startPath_.empty() ? PathOf("Start.-tg-") : startPath_; }
  // The start file lives at `path` for the session made next.
  void UseStartFile(const std::string& path) {
    startPath_ = path;
    session_.reset();
  }
  SceneSession& Session() {
    if (!session_) session_.emplace(g, StartPath());
    return *session_;
  }

  // A path whose folder is a regular file: nothing can be created there
  // (the system says "Not a directory").
  std::string UnderAFile(const std::string& name) {
    WriteBytes(PathOf("plain"), "a file, not a folder");
    return PathOf("plain/" + name);
  }
  static std::string NotADirectory() { return std::strerror(ENOTDIR); }

  // A regular file that opens and cannot be read: the process's own memory
  // file, whose first page is never mapped (the read fails with EIO, as a
  // failing disk would).
  static std::string UnreadableFile() { return "/proc/self/mem"; }

  std::string WriteScene(const std::string& name, const Global& scene) {
    const std::string path = PathOf(name);
    EXPECT_TRUE(WriteSceneFile(path, scene).ok()) << path;
    return path;
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
  std::string StartFileContent() const { return Exists(StartPath()) ? ReadBytes(StartPath()) : "<missing>"; }

  // A scene in use as the window has it after opening `name`: loaded, named,
  // and named in the start file.
  std::string UseScene(const std::string& name, const Global& scene) {
    const std::string path = WriteScene(name, scene);
    UnpackScene(PackScene(scene), g);
    g.SceneFileName = g.StartEntry = path;
    g.TaonCount = MaxTaons;
    g.Stopped = 1;
    WriteBytes(StartPath(), path);
    return path;
  }

  Global g;

 private:
  std::string startPath_;
  std::optional<SceneSession> session_;
};

}  // namespace orb::testing

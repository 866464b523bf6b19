// Start-up and the reload: the scene the start file names, or the figure,
// or the easy square.
#include "figures/Figures.h"
#include "session/SceneNames.h"
#include "session/SceneSession.h"
#include "storage/SceneFile.h"
#include "storage/StartFile.h"
#include "view/Projection.h"

namespace orb {

Outcome<StartFileLoad> SceneSession::StartUp(int outerWidth, int panTop) {
  ComputeCenter(g_, outerWidth, panTop);
  ApplyStartDefaults(g_);  // Scale, spin angles, SpiralMode, TaonCount, FigureKind
  BuildSpinMatrix(g_);
  // The start file's path was bound when the session was made, once.
  Outcome<StartFileLoad> loaded = LoadFromStartFile({true, FigureSceneName});
  ApplyFinalDefaults(g_);  // PanStep, ZoomStep, AngleStep
  return loaded;
}

void SceneSession::FinishStartUp() {
  g_.Stopped = 1;
  g_.Dt = 0.001L;
}

Outcome<StartFileLoad> SceneSession::Reload() {
  g_.SpiralMode = 0;
  return LoadFromStartFile({false, EasySquareSceneName});
}

Outcome<StartFileLoad> SceneSession::LoadFromStartFile(const StartFileRules& rules) {
  const IoResult start = ReadStartFile(startFilePath_, g_);
  if (!start.ok()) {
    const bool missing = start.missing;
    const StartFileLoad result = missing ? StartFileLoad::NoStartFile : StartFileLoad::StartFileUnreadable;
    if (!rules.atStartUp) {
      return {result, missing ? NoticeMessage(std::string(StartFileNotFoundNotice)) : ErrorMessage(start.error)};
    }
    // A missing start file is made, so that it exists from now on; when even
    // that fails the user is told and start-up goes on with the figure. One
    // that exists but cannot be opened or read (no permission, a folder, a
    // failing disk) is reported and never emptied: it may still name the
    // user's scene.
    sceneFile_.Forget();
    SessionMessage message;
    if (missing) {
      if (const IoResult created = CreateStartFile(startFilePath_); !created.ok()) message = ErrorMessage(created.error);
    } else {
      message = ErrorMessage(start.error);
    }
    BuildFigure(g_);  // SpiralMode is set: the tetra-spiral
    g_.SceneFileName = rules.nameWithoutScene;
    return {result, message};
  }

  if (g_.StartEntry.empty()) {
    // The tetra-spiral at start-up (SpiralMode set), the easy square on reload.
    sceneFile_.Forget();
    BuildFigure(g_);
    g_.SceneFileName = rules.nameWithoutScene;
    return {StartFileLoad::NoEntry, {}};
  }

  g_.SpiralMode = 0;
  g_.SceneFileName = g_.StartEntry;
  // Seen before the read: a change made meanwhile then shows at Save.
  const FileIdentity seen = IdentifyFile(g_.SceneFileName);
  const IoResult scene = ReadSceneFile(g_.SceneFileName, g_);
  sceneFile_.NoteRead(g_.SceneFileName, seen, !scene.ok() && !scene.missing);
  if (scene.kind == IoResult::Kind::CannotOpen) {
    BuildFigure(g_);  // SpiralMode is clear: the easy square
    return {StartFileLoad::SceneMissing, {}};
  }
  // A short or unreadable scene leaves the state as it was.
  if (!scene.ok()) return {StartFileLoad::SceneUnreadable, ErrorMessage(scene.error)};
  return {StartFileLoad::SceneLoaded, {}};
}

}  // namespace orb

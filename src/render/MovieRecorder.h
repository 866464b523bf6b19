#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/Global.h"
#include "render/MovieFile.h"
#include "render/SceneRenderer.h"
#include "storage/FileIo.h"
#include "view/TrailHistory.h"
#include "view/ViewSettings.h"

namespace orb {

// How a run becomes a movie: the picture's size and view, a frame every
// `every` steps, the frame rate, and trails of the last `trailLength` steps
// (0: none).
struct MovieSettings {
  MovieFile::Format format;
  std::int64_t every = 1;
  ViewSettings view;
  bool fit = false;  // Scale and pan chosen at the first frame so that every taon shows
  std::size_t trailLength = 0;
};

// A run recorded as pictures, one every `every` steps from the state it
// starts from: into a movie (.mp4, .webm) or, when the target is a folder,
// as numbered PNG pictures frame00000.png, frame00001.png, ... in it. Every
// file is written atomically: a movie appears whole at Finish, each picture
// whole as it is made. The application object must exist (EnsureGuiApplication).
class MovieRecorder {
 public:
  // What a target names: a movie, a folder for numbered pictures, or
  // neither (an error for the user).
  enum class Target { Movie, Frames };
  static std::optional<Target> TargetOf(const std::string& path);

  explicit MovieRecorder(const MovieSettings& settings);
  ~MovieRecorder();

  // Opens the target and makes the first frame from the state the run
  // starts from.
  IoResult Open(const std::string& path, const Global& start);
  // After every good step, `made` steps from the start: records the trails
  // and makes a frame every `every` steps.
  IoResult StepMade(std::int64_t made, const Global& g);
  // Ends the recording after `made` steps; with `lastState` the state after
  // them becomes the last frame if it is not one yet (a run that ended early
  // shows where it ended). A movie is put in place only here.
  IoResult Finish(std::int64_t made, const Global& g, bool lastState);

  std::int64_t Frames() const { return frames_; }
  // The view the frames are drawn in (after the fit, if one was asked for).
  const ViewSettings& View() const { return view_; }

 private:
  IoResult Frame(std::int64_t made, const Global& g);
  std::int32_t TrailStep(std::int64_t made) const;

  MovieSettings settings_;
  ViewSettings view_;
  SceneRenderer renderer_;
  std::optional<TrailHistory> trails_;
  std::unique_ptr<MovieFile> movie_;
  std::string folder_;  // for numbered pictures, with its trailing slash
  IoResult failure_;
  std::int64_t frames_ = 0;
  std::int64_t lastFrameStep_ = -1;
};

// The name of numbered picture n in a folder: frame00000.png, ...
std::string FrameFileName(std::int64_t n);

}  // namespace orb

/*
 * Drives a recording from a run's states: each chosen state is drawn by the scene renderer and
 * goes either to a MovieFile or to a numbered PNG in a folder. Open must come first, as it picks
 * the target, fixes the view and makes frame 0; StepMade follows for each step, and Finish closes
 * the recording. The first failure stays in failure_, and the later calls return it without
 * drawing.
 */
#include "render/MovieRecorder.h"

#include <sys/stat.h>

#include <cstdio>

namespace orb {

// The name is tested before the disk, so a folder called "run.mp4" still counts as a movie. A
// folder must already exist; a missing one gives nullopt.
std::optional<MovieRecorder::Target> MovieRecorder::TargetOf(const std::string& path) {
  if (MovieFile::CodecFor(path)) return Target::Movie;
  struct stat status {};
  if (!path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return Target::Frames;
  return std::nullopt;
}

// Five digits are a minimum: 7 gives frame00007.png and 100000 gives frame100000.png, which sorts
// by name before frame99999.png.
std::string FrameFileName(std::int64_t n) {
  char name[40];
  std::snprintf(name, sizeof name, "frame%05lld.png", static_cast<long long>(n));
  return name;
}

MovieRecorder::MovieRecorder(const MovieSettings& settings)
    : settings_(settings), view_(settings.view), renderer_(settings.format.width, settings.format.height) {
  // StepMade divides by this, so zero must not get through.
  if (settings_.every < 1) settings_.every = 1;
  if (settings_.trailLength > 0) trails_.emplace(settings_.trailLength);
}

MovieRecorder::~MovieRecorder() = default;

// Wraps instead of overflowing: 2147483648 steps become -2147483648, and neighbouring steps still
// get different numbers.
std::int32_t MovieRecorder::TrailStep(std::int64_t made) const {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(made));
}

IoResult MovieRecorder::Open(const std::string& path, const Global& start) {
  const auto target = TargetOf(path);
  if (!target) {
    failure_.kind = IoResult::Kind::CannotOpen;
    failure_.error = "Cannot write " + path + ": a movie's name ends in .mp4 or .webm; numbered pictures go to a folder";
    return failure_;
  }
  if (*target == Target::Movie) {
    movie_ = std::make_unique<MovieFile>();
    if (IoResult opened = movie_->Open(path, settings_.format); !opened.ok()) return failure_ = opened;
  } else {
    // The path is not empty here, since TargetOf refuses an empty one, so back() is valid.
    folder_ = path.back() == '/' ? path : path + "/";
  }
  // Fitted once, before the first frame, so that the scale and pan stay the same through the whole
  // recording.
  if (settings_.fit) view_ = renderer_.fitted(start, view_);
  return Frame(0, start);
}

IoResult MovieRecorder::Frame(std::int64_t made, const Global& g) {
  if (!failure_.ok()) return failure_;
  // Trails tell their drawings apart by step: counted here, since not every
  // caller counts StepCount.
  const QImage& picture = renderer_.render(g, view_, trails_ ? &*trails_ : nullptr, TrailStep(made));
  if (movie_) {
    failure_ = movie_->AddFrame(picture.constBits(), picture.bytesPerLine());
  } else {
    const std::string bytes = PngBytes(picture);
    const std::string file = folder_ + FrameFileName(frames_);
    if (bytes.empty()) {
      failure_.kind = IoResult::Kind::IoError;
      failure_.error = "Cannot write " + file + ": the picture could not be encoded as PNG";
    } else {
      failure_ = WriteFileAtomically(file, bytes.data(), bytes.size());
    }
  }
  // Only a frame that was written counts, so the picture numbers have no gaps.
  if (failure_.ok()) {
    ++frames_;
    lastFrameStep_ = made;
  }
  return failure_;
}

IoResult MovieRecorder::StepMade(std::int64_t made, const Global& g) {
  if (!failure_.ok()) return failure_;
  // With every = 3, steps 3 and 6 become frames while 1, 2, 4 and 5 only feed the trails.
  // Rendering a frame records its own trail point, hence the return before recordTrails.
  if (made % settings_.every == 0) return Frame(made, g);
  if (trails_) renderer_.recordTrails(g, view_, *trails_, TrailStep(made));
  return {};
}

IoResult MovieRecorder::Finish(std::int64_t made, const Global& g, bool lastState) {
  // With every = 3 and 7 steps made, the last frame shows step 6, so step 7 is added; after 6
  // steps nothing is added twice. The result of Frame is also in failure_, which the next line
  // checks.
  if (lastState && made != lastFrameStep_) Frame(made, g);
  if (!failure_.ok()) return failure_;
  if (movie_) failure_ = movie_->Finish();
  return failure_;
}

}  // namespace orb

/*
 * Turns a scene file into one PNG picture, a movie or a folder of numbered pictures. RenderCommand
 * reads and checks the options first, decides from the output name what is to be made, and only
 * then loads the scene. A PNG goes through WritePicture; other targets go through a MovieRecorder
 * that is told of each step by the callback of the step loop. The loop and the recorder share one
 * scene object, which the steps change in place, so a picture has to be taken before the next step
 * is made.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "CommandLine.h"
#include "CommandSupport.h"
#include "LawOptions.h"
#include "OutputFile.h"
#include "SceneRun.h"
#include "TerminalProgress.h"
#include "ViewOptions.h"
#include "dynamics/RunLoop.h"
#include "render/HeadlessGui.h"
#include "render/MovieRecorder.h"
#include "render/SceneRenderer.h"

namespace tgrv {

namespace {

// The help is kept in two halves because RenderCommand puts the shared view and law option texts
// between them. The defaults named in it (0, 1, 30) are written again as initial values in
// RenderCommand, so the two must be changed together.
constexpr char kHelpStart[] =
    "Usage: tgrv render FILE --steps N -o OUT [options]\n"
    "\n"
    "Draws the scene file FILE as the window draws it, then makes N time steps\n"
    "and draws a picture every K-th step: the pictures of steps 0, K, 2K, ...\n"
    "up to N. OUT says what is written:\n"
    "  OUT.mp4                    a movie, H.264\n"
    "  OUT.webm                   a movie, VP9\n"
    "  FOLDER                     numbered pictures FOLDER/frame00000.png, ...\n"
    "                             (an existing folder)\n"
    "  OUT.png                    one picture of the scene as it is (--steps 0)\n"
    "Each file is written through a temporary file and a rename: a render that\n"
    "fails or is interrupted leaves an older file of that name as it was.\n"
    "Settings not given are the window's defaults: its start view, the origin at\n"
    "the middle of the picture.\n"
    "\n"
    "  --steps N                  number of steps (0 or more; 0 by default)\n"
    "  --every K                  a picture every K steps (1)\n"
    "  --fps F                    a movie's frames per second, 1 to 240 (30)\n"
    "  -o, --output OUT           the file or folder to write\n";

constexpr char kHelpEnd[] =
    "  --threads N                share each step among at most N threads (0, the\n"
    "                             default: automatic); the pictures do not change\n"
    "  --help                     show this text\n"
    "\n"
    "A movie's width and height are even numbers, since its colour is stored at\n"
    "half the resolution (4:2:0, which every player plays); a taon's 2-pixel\n"
    "square thus shows paler in a movie than in a PNG picture (--point-size 4\n"
    "keeps its colour). A floating-point fault (as when two present taons share\n"
    "a position) ends the run: the movie or the pictures end with the state after\n"
    "the last good step, and the exit status is 1. On a terminal, a render that\n"
    "takes more than a second shows a progress bar on standard error, with the\n"
    "rate and the time left.\n";

// Looks at the last four bytes in lower case, so "A.PNG" counts as well. Shorter paths are turned
// away first because size() - 4 is unsigned and would wrap around.
bool IsPng(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ending = path.substr(path.size() - 4);
  // The parameter is unsigned char because tolower is undefined for negative values, which the
  // bytes of a non-ASCII name can be where char is signed.
  std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
  return ending == ".png";
}

// One picture of the scene as it stands.
int WritePicture(ToolIo& io, const std::string& path, const orb::Global& g, const PictureOptions& picture) {
  // The renderer is made before the view is settled, since a fitted view is asked of the renderer
  // itself and it already has the picture's size.
  orb::SceneRenderer renderer(picture.width, picture.height);
  const orb::ViewSettings view = picture.fit ? renderer.fitted(g, picture.view) : picture.view;
  const std::string bytes = orb::PngBytes(renderer.render(g, view));
  // An encoding failure shows as an empty string. Testing it before the write keeps an existing
  // file from being replaced by an empty one.
  if (bytes.empty()) return Failure(io, "render", path + ": the picture could not be encoded as PNG");
  if (const orb::IoResult written = orb::WriteFileAtomically(path, bytes.data(), bytes.size()); !written.ok())
    return Failure(io, "render", written.error);
  return kExitOk;
}

}  // namespace

// Returns kExitOk only when every picture was written and no step faulted. A write error is
// reported ahead of a fault, and a fault still ends in a finished movie or folder.
int RenderCommand(const std::vector<std::string>& words, ToolIo& io) {
  const std::string help = std::string(kHelpStart) + kViewOptionsHelp + kLawOptionsHelp + kHelpEnd;
  CommandLine line("render", help, 1, "expects exactly one scene file");
  DeclareLawOptions(line);
  DeclareViewOptions(line);
  line.Valued("--steps").Valued("--every").Valued("--fps").Valued("--threads").Valued("-o").Valued("--output");
  if (const auto status = line.Parse(words, io)) return *status;
  // Index 0 relies on the operand count of 1 given to the CommandLine and on Parse having returned
  // no status.
  const std::string& inPath = line.Operands()[0];

  std::int64_t steps = 0, every = 1, fps = 30, threads = 0;
  // 2^62 is half the range of a signed 64-bit number, so sums such as run.steps + 1 below cannot
  // overflow.
  constexpr std::int64_t kMost = std::int64_t{1} << 62;
  if (const auto text = line.Value("--steps"); text && !ReadWhole(*text, 0, kMost, steps))
    return UsageError(io, "render", "--steps takes a whole number 0 or more, not '" + *text + "'");
  if (const auto text = line.Value("--every"); text && !ReadWhole(*text, 1, kMost, every))
    return UsageError(io, "render", "--every takes a whole number 1 or more, not '" + *text + "'");
  if (const auto text = line.Value("--fps"); text && !ReadWhole(*text, 1, 240, fps))
    return UsageError(io, "render", "--fps takes a whole number 1 to 240, not '" + *text + "'");
  // The upper bound of 1 << 20 (1048576) fits an int, so the cast for SetThreads below loses
  // nothing; the bound of 240 does the same for fps.
  if (const auto text = line.Value("--threads"); text && !ReadWhole(*text, 0, 1 << 20, threads))
    return UsageError(io, "render", "--threads takes a whole number 0 or more, not '" + *text + "'");

  std::string outError;
  const std::string outPath = OutputOption(line, "OUT", outError);
  if (!outError.empty()) return UsageError(io, "render", outError);

  orb::LawSettings settings;
  if (const std::string error = ReadLawOptions(line, settings); !error.empty())
    return UsageError(io, "render", error);
  // The view options are read after the law options because they are given the mode that
  // ReadLawOptions has put into settings.
  PictureOptions picture;
  if (const std::string error = ReadViewOptions(line, settings.mode, picture); !error.empty())
    return UsageError(io, "render", error);

  // What OUT names decides what is made; every refusal comes before any work.
  const bool png = IsPng(outPath);
  const auto target = orb::MovieRecorder::TargetOf(outPath);
  // With --steps 0 a name such as a.png passes and with --steps 5 it is refused here. A name that
  // is neither a PNG nor a target known to the recorder is refused by the next test.
  if (png && steps > 0)
    return UsageError(io, "render", "a .png file is one picture (--steps 0); numbered pictures go to a folder");
  if (!png && !target)
    return UsageError(io, "render",
                      outPath + ": a movie's name ends in .mp4 or .webm and a picture's in .png; numbered "
                                "pictures go to an existing folder");
  orb::MovieSettings movie;
  movie.format = {picture.width, picture.height, static_cast<int>(fps)};
  movie.every = every;
  movie.view = picture.view;
  movie.fit = picture.fit;
  movie.trailLength = picture.trails;
  // An empty target compares unequal to Movie, so a PNG skips this test and its size is not held
  // to a movie's limits. The message gives both size and rate because the format holds both.
  if (target == orb::MovieRecorder::Target::Movie) {
    if (const std::string error = orb::MovieFile::FormatError(movie.format); !error.empty())
      return UsageError(io, "render", "--size " + std::to_string(picture.width) + "x" +
                                          std::to_string(picture.height) + ", --fps " + std::to_string(fps) + ": " +
                                          error);
  }
  // Only targets that are single files are checked here. A folder goes on to recorder.Open, whose
  // error is reported below.
  if (png || target == orb::MovieRecorder::Target::Movie) {
    if (const auto refused = CheckOutput(io, "render", outPath)) return *refused;
  }

  orb::Global g;
  if (!LoadScene(io, "render", inPath, g)) return kExitFailure;
  // Declared before the recorder and before the call of WritePicture, so that it is there when
  // they start drawing and, as locals are destroyed in reverse order, outlives them.
  const orb::GuiApplicationScope gui;
  if (png) return WritePicture(io, outPath, g, picture);

  orb::MovieRecorder recorder(movie);
  // Open is given the scene before any step is made, the only moment at which the state of step 0
  // still exists.
  if (const orb::IoResult opened = recorder.Open(outPath, g); !opened.ok()) return Failure(io, "render", opened.error);

  TerminalProgress progress(io.err, io.errIsTerminal);
  orb::Stepper engine;
  engine.SetThreads(static_cast<int>(threads));
  // The callback below sets written, and it is read after the loop. With --steps 0 the loop is
  // skipped and both results go through the later checks in their default state.
  orb::IoResult written;
  orb::RunResult run;
  if (steps > 0) {
    run = orb::RunScene(
        engine, g, [&settings] { return settings; },
        [&](std::int64_t made) {
          // The recorder is told of every step, not just every K-th one; it received K in
          // movie.every.
          written = recorder.StepMade(made, g);
          // The progress display is updated at multiples of the stride and at the last step, so a
          // run shorter than the stride still reports its end.
          if (made % kRunReportStride == 0 || made == steps) progress.StepsDone(made, steps);
          // This return value is what ends the run at N: with 3 steps it is GoOn after steps 1 and
          // 2 and Stop after 3. A failed write also stops the run, since further steps could not
          // be kept.
          return made < steps && written.ok() ? orb::RunControl::GoOn : orb::RunControl::Stop;
        });
  }
  // Without steps the engine has no last step to ask about, so 0 is passed as the thread count.
  progress.Finish(run.steps, steps, steps > 0 ? engine.LastStepThreadCount() : 0);
  if (!written.ok()) return Failure(io, "render", written.error);

  const bool faulted = run.end == orb::RunEnd::FloatFault;
  // The recorder is finished before a fault is reported, because the message below says how the
  // output ends and how many pictures it has.
  if (const orb::IoResult finished = recorder.Finish(run.steps, g, faulted); !finished.ok())
    return Failure(io, "render", finished.error);
  if (faulted) {
    const std::int64_t frames = recorder.Frames();
    // run.steps counts the good steps, so the failed one is the next: a fault in step 8 leaves 7
    // here, and the message names step 8 as failed and step 7 as the last state drawn.
    return Failure(io, "render",
                   inPath + ": step " + std::to_string(run.steps + 1) + " of " + std::to_string(steps) +
                       " failed with a floating-point fault (an invalid operation, a division by zero, an "
                       "overflow or a non-finite value); " +
                       outPath + " ends with the state after step " + std::to_string(run.steps) + " (" +
                       std::to_string(frames) + (frames == 1 ? " picture)" : " pictures)"));
  }
  return kExitOk;
}

}  // namespace tgrv

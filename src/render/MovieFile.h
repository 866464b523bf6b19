#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "storage/FileIo.h"

namespace orb {

// A movie file written frame by frame with FFmpeg's libraries: H.264 in an
// MP4 file or VP9 in a WebM file, in 4:2:0 colour (what every player plays)
// at a fixed frame rate. The file is written through the atomic writer: until
// Finish puts it in place, the target is the whole old file (or none), even
// when the process is killed. Plain C++; no Qt.
class MovieFile {
 public:
  enum class Codec { H264, Vp9 };
  struct Format {
    int width = 1280, height = 720;  // even, at least 16
    int framesPerSecond = 30;        // 1 to 240
  };

  // The codec a file name asks for: ".mp4" H.264, ".webm" VP9 (any case).
  static std::optional<Codec> CodecFor(std::string_view path);
  // What is wrong with a format for a movie, or "" when nothing is.
  static std::string FormatError(const Format& format);

  MovieFile();
  ~MovieFile();
  MovieFile(const MovieFile&) = delete;
  MovieFile& operator=(const MovieFile&) = delete;

  // Checks the target and the format, opens the encoder and the temporary
  // beside the target, and writes the file's header.
  IoResult Open(const std::string& path, const Format& format);
  // Adds one frame: width x height pixels of 32 bits, 0xffRRGGBB in the
  // machine's byte order (QImage::Format_RGB32), rows `stride` bytes apart.
  IoResult AddFrame(const std::uint8_t* pixels, std::ptrdiff_t stride);
  // Encodes what the encoder holds back, writes the file's index and puts
  // the file in place of the target. A movie of no frame is refused.
  IoResult Finish();

  std::int64_t Frames() const { return frames_; }

 private:
  struct Encoder;
  IoResult Fail(const std::string& what, int averror);
  IoResult Drain(bool flushing);

  std::string path_;
  AtomicFileWriter writer_;
  std::unique_ptr<Encoder> encoder_;
  IoResult failure_;
  std::int64_t frames_ = 0;
};

}  // namespace orb

/*
 * Turns 32-bit pictures into an H.264 or VP9 movie through FFmpeg. Open builds the chain of
 * scaler, encoder, muxer and custom I/O; AddFrame pushes a picture through it, and Drain moves
 * finished packets from the encoder to the muxer, whose bytes reach the atomic writer through the
 * Write and Seek callbacks. Finish flushes the same chain, writes the trailer and commits the
 * file. The first failure is kept in failure_, ends the encoding and is what later AddFrame and
 * Finish calls return.
 */
#include "render/MovieFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace orb {

namespace {

constexpr int kIoBufferSize = 1 << 16;

// Only the characters of the path are lowered, so the ending must be given in lower case:
// "Run.MP4" matches ".mp4", but nothing would match ".MP4".
bool EndsWith(std::string_view path, std::string_view ending) {
  if (path.size() < ending.size()) return false;
  return std::equal(ending.begin(), ending.end(), path.end() - static_cast<std::ptrdiff_t>(ending.size()),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

std::string AvErrorText(int averror) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(averror, text, sizeof text);
  return text;
}

}  // namespace

// Everything FFmpeg holds for one movie, freed in the reverse order.
struct MovieFile::Encoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  // Belongs to the format context and is freed with it, so the destructor leaves it alone.
  AVStream* stream = nullptr;
  AVIOContext* io = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  bool headerWritten = false;
  // Where the muxer writes next in the temporary, and how long it is.
  std::int64_t position = 0, size = 0;
  AtomicFileWriter* writer = nullptr;
  IoResult* failure = nullptr;

  // Also runs on a half-built encoder when Open fails midway: the FFmpeg free functions used here
  // accept null, and io is tested because its buffer is reached through it. That buffer is taken
  // from io, not from the pointer Open allocated, since libavformat may have replaced it.
  ~Encoder() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    sws_freeContext(scaler);
    avcodec_free_context(&codec);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
    avformat_free_context(format);
  }

  // The muxer's writes go to the temporary at its own position: MP4 and
  // WebM go back to fill in sizes and the index once the frames are in.
  static int Write(void* opaque, std::uint8_t* data, int size) {
    auto* e = static_cast<Encoder*>(opaque);
    // After one failed write each later one is refused, so the first reason stays in failure_ and
    // nothing more reaches the temporary.
    if (!e->failure->ok()) return AVERROR(EIO);
    if (IoResult r = e->writer->WriteAt(static_cast<std::uint64_t>(e->position), data, static_cast<std::size_t>(size));
        !r.ok()) {
      *e->failure = r;
      return AVERROR(EIO);
    }
    e->position += size;
    // Rewriting earlier bytes must not shrink the size. After 100 bytes, a seek to 40 and a write
    // of 8, position is 48 and size is still 100.
    e->size = std::max(e->size, e->position);
    return size;
  }

  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto* e = static_cast<Encoder*>(opaque);
    // FFmpeg may add the AVSEEK_FORCE bit to whence; it is masked off so that the cases match.
    // AVSEEK_SIZE asks for the length and moves nothing.
    switch (whence & ~AVSEEK_FORCE) {
      case AVSEEK_SIZE: return e->size;
      case SEEK_SET: break;
      case SEEK_CUR: offset += e->position; break;
      case SEEK_END: offset += e->size; break;
      default: return AVERROR(EINVAL);
    }
    if (offset < 0) return AVERROR(EINVAL);
    e->position = offset;
    return offset;
  }
};

std::optional<MovieFile::Codec> MovieFile::CodecFor(std::string_view path) {
  if (EndsWith(path, ".mp4")) return Codec::H264;
  if (EndsWith(path, ".webm")) return Codec::Vp9;
  return std::nullopt;
}

std::string MovieFile::FormatError(const Format& format) {
  if (format.width < 16 || format.height < 16 || format.width > 8192 || format.height > 8192)
    return "a movie is 16 to 8192 pixels wide and high";
  if (format.width % 2 != 0 || format.height % 2 != 0)
    return "a movie's width and height are even numbers (its colour is stored at half the resolution)";
  if (format.framesPerSecond < 1 || format.framesPerSecond > 240) return "a movie has 1 to 240 frames per second";
  return {};
}

// Constructor and destructor are defined here because the header only declares Encoder, and
// unique_ptr needs the complete type to delete it.
MovieFile::MovieFile() = default;
MovieFile::~MovieFile() = default;  // an unfinished movie's temporary goes with the writer

// Records the failure unless one is already there: when Write has stored the disk's own error, the
// muxer's later EIO does not replace it. An averror of 0 means that FFmpeg has no text to add. The
// encoder is destroyed here, so a caller holding a reference to it must return at once.
IoResult MovieFile::Fail(const std::string& what, int averror) {
  if (failure_.ok()) {
    failure_.kind = IoResult::Kind::IoError;
    failure_.error = "Cannot write " + path_ + ": " + what + (averror < 0 ? " (" + AvErrorText(averror) + ")" : "");
  }
  encoder_.reset();
  return failure_;
}

IoResult MovieFile::Open(const std::string& path, const Format& format) {
  path_ = path;
  // Name, format and encoder are checked before the writer opens, so a refused request creates no
  // temporary.
  const auto codecKind = CodecFor(path);
  if (!codecKind) return Fail("a movie's name ends in .mp4 (H.264) or .webm (VP9)", 0);
  if (const std::string error = FormatError(format); !error.empty()) return Fail(error, 0);
  const bool h264 = *codecKind == Codec::H264;
  const char* encoderName = h264 ? "libx264" : "libvpx-vp9";
  const AVCodec* codec = avcodec_find_encoder_by_name(encoderName);
  if (!codec) return Fail(std::string("this machine's libavcodec has no ") + encoderName + " encoder", 0);
  if (IoResult opened = writer_.Open(path); !opened.ok()) return failure_ = opened;

  av_log_set_level(AV_LOG_ERROR);
  encoder_ = std::make_unique<Encoder>();
  Encoder& e = *encoder_;
  // The callbacks reach the writer and the failure through these pointers into this object. They
  // stay valid because a MovieFile cannot be copied and the encoder is destroyed before writer_.
  e.writer = &writer_;
  e.failure = &failure_;
  int status = avformat_alloc_output_context2(&e.format, nullptr, h264 ? "mp4" : "webm", nullptr);
  if (status < 0 || !e.format) return Fail("no muxer", status);

  e.codec = avcodec_alloc_context3(codec);
  if (!e.codec) return Fail("out of memory", AVERROR(ENOMEM));
  AVCodecContext& c = *e.codec;
  c.width = format.width;
  c.height = format.height;
  // One tick is one frame, which lets AddFrame use the plain frame number as the time stamp.
  c.time_base = AVRational{1, format.framesPerSecond};
  c.framerate = AVRational{format.framesPerSecond, 1};
  c.pix_fmt = AV_PIX_FMT_YUV420P;
  c.gop_size = 10 * format.framesPerSecond;  // a key frame every ten seconds
  c.color_range = AVCOL_RANGE_MPEG;
  c.colorspace = AVCOL_SPC_BT709;
  c.color_primaries = AVCOL_PRI_BT709;
  c.color_trc = AVCOL_TRC_BT709;
  c.thread_count = 0;  // as many as the encoder finds worth it
  if (h264) {
    // Near lossless for dots on black, fast enough to keep up with the run.
    av_opt_set(c.priv_data, "preset", "veryfast", 0);
    av_opt_set(c.priv_data, "crf", "18", 0);
  } else {
    av_opt_set(c.priv_data, "deadline", "realtime", 0);
    av_opt_set(c.priv_data, "cpu-used", "8", 0);
    av_opt_set(c.priv_data, "row-mt", "1", 0);
    av_opt_set(c.priv_data, "crf", "30", 0);
    c.bit_rate = 0;  // quality alone decides the size
  }
  // Formats such as MP4 keep the codec's parameters in the file header instead of in the packets.
  // The flag has to be set before avcodec_open2, which produces those parameters.
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((status = avcodec_open2(&c, codec, nullptr)) < 0) return Fail("the encoder refused the settings", status);

  e.stream = avformat_new_stream(e.format, nullptr);
  if (!e.stream) return Fail("out of memory", AVERROR(ENOMEM));
  // Only a wish: avformat_write_header may choose another time base, which is why Drain rescales
  // each packet.
  e.stream->time_base = c.time_base;
  if ((status = avcodec_parameters_from_context(e.stream->codecpar, &c)) < 0) return Fail("no stream", status);

  auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
  if (!buffer) return Fail("out of memory", AVERROR(ENOMEM));
  // The context keeps the raw address of the Encoder, which stays put because it lives on the heap
  // behind encoder_. The 1 makes it a writing context, so there is no read callback.
  e.io = avio_alloc_context(buffer, kIoBufferSize, 1, &e, nullptr, &Encoder::Write, &Encoder::Seek);
  if (!e.io) {
    // The buffer passes to io only on success; until then the destructor cannot reach it.
    av_free(buffer);
    return Fail("out of memory", AVERROR(ENOMEM));
  }
  e.io->seekable = AVIO_SEEKABLE_NORMAL;
  e.format->pb = e.io;
  // Tells libavformat that pb is ours, so that it does not close it; the destructor frees it.
  e.format->flags |= AVFMT_FLAG_CUSTOM_IO;
  if ((status = avformat_write_header(e.format, nullptr)) < 0) return Fail("the header", status);
  e.headerWritten = true;

  e.scaler = sws_getContext(format.width, format.height, AV_PIX_FMT_RGB32, format.width, format.height, AV_PIX_FMT_YUV420P,
                            SWS_BILINEAR, nullptr, nullptr, nullptr);
  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  if (!e.scaler || !e.frame || !e.packet) return Fail("out of memory", AVERROR(ENOMEM));
  // The picture as the encoder's colour space stores it: BT.709, studio range.
  const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
  // Source range 1 is full and target range 0 is studio: white 255 becomes luma 235, and black 0
  // becomes 16. This must agree with the colour tags set on the codec, or players show shifted
  // colours. The last three values are neutral: brightness 0, and contrast and saturation 1.0 in
  // 16.16 fixed point.
  sws_setColorspaceDetails(e.scaler, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
  e.frame->format = AV_PIX_FMT_YUV420P;
  e.frame->width = format.width;
  e.frame->height = format.height;
  if ((status = av_frame_get_buffer(e.frame, 0)) < 0) return Fail("out of memory", status);
  return {};
}

// Takes packets until the encoder has no more to give. EAGAIN means it wants another frame; the
// end of the stream is a normal result only while flushing.
IoResult MovieFile::Drain(bool flushing) {
  Encoder& e = *encoder_;
  while (true) {
    const int status = avcodec_receive_packet(e.codec, e.packet);
    if (status == AVERROR(EAGAIN) || (flushing && status == AVERROR_EOF)) return {};
    if (status < 0) return Fail("the encoder failed", status);
    // Every frame lasts one frame's time; an MP4's last frame without a
    // duration would fall outside the movie's length and never be shown.
    if (e.packet->duration <= 0) e.packet->duration = 1;
    // From frames to the muxer's ticks: at 30 frames per second, frame 3 becomes 100 in a time
    // base of 1/1000. The duration is rescaled too, so it has to be set before this.
    av_packet_rescale_ts(e.packet, e.codec->time_base, e.stream->time_base);
    e.packet->stream_index = e.stream->index;
    // The muxer takes over the packet's data and leaves the packet blank, ready for the next turn
    // of the loop.
    if (const int written = av_interleaved_write_frame(e.format, e.packet); written < 0)
      return Fail("a frame", written);
  }
}

IoResult MovieFile::AddFrame(const std::uint8_t* pixels, std::ptrdiff_t stride) {
  if (!failure_.ok()) return failure_;
  if (!encoder_) return Fail("the movie is not open", 0);
  Encoder& e = *encoder_;
  // The encoder may still hold references to the last picture's buffer; scaling into it directly
  // would alter a frame not yet encoded.
  if (int status = av_frame_make_writable(e.frame); status < 0) return Fail("out of memory", status);
  const std::uint8_t* planes[1] = {pixels};
  const int strides[1] = {static_cast<int>(stride)};
  sws_scale(e.scaler, planes, strides, 0, e.codec->height, e.frame->data, e.frame->linesize);
  // Counted in the codec's time base: at 30 frames per second, frame 45 is shown at 1.5 seconds.
  e.frame->pts = frames_;
  if (const int status = avcodec_send_frame(e.codec, e.frame); status < 0) return Fail("the encoder failed", status);
  ++frames_;
  // Emptying the encoder after each frame makes room for the next send, which would otherwise end
  // in EAGAIN.
  return Drain(false);
}

IoResult MovieFile::Finish() {
  if (!failure_.ok()) return failure_;
  if (!encoder_) return Fail("the movie is not open", 0);
  if (frames_ == 0) return Fail("a movie has at least one frame", 0);
  Encoder& e = *encoder_;
  // A null frame starts the flush: the encoder takes no more pictures and hands out the ones it
  // was holding back.
  if (const int status = avcodec_send_frame(e.codec, nullptr); status < 0) return Fail("the encoder failed", status);
  if (IoResult drained = Drain(true); !drained.ok()) return drained;
  if (const int status = av_write_trailer(e.format); status < 0) return Fail("the index", status);
  // The last bytes may still sit in the I/O buffer. They must pass through Write before the
  // commit, and an error there shows only in io->error or failure_, so both are checked.
  avio_flush(e.io);
  if (e.io->error < 0) return Fail("the index", e.io->error);
  if (!failure_.ok()) return failure_;
  encoder_.reset();
  // Reached only when everything has been written. With the encoder gone, a further AddFrame or
  // Finish reports that the movie is not open.
  return failure_ = writer_.Commit();
}

}  // namespace orb

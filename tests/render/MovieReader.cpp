/*
 * Decodes the video stream of a movie file into RGB images. Packets go from libavformat to the
 * decoder, and each frame that comes out is converted by libswscale and appended in order. The ok
 * flag is set only after the decoder is drained, so a file that cannot be opened or has no usable
 * video stream returns with ok false. Past the first open, success and failure share one cleanup
 * at the end.
 */
#include "render/MovieReader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace orb::test {

ReadMovie ReadMovieFile(const std::string& path) {
  ReadMovie movie;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return movie;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  SwsContext* scaler = nullptr;
  const int stream = avformat_find_stream_info(format, nullptr) >= 0
                         ? av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)
                         : -1;
  if (stream >= 0) {
    const AVCodecParameters* p = format->streams[stream]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(p->codec_id);
    codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    if (codec && avcodec_parameters_to_context(codec, p) >= 0 && avcodec_open2(codec, decoder, nullptr) >= 0) {
      movie.container = format->iformat->name;
      movie.codec = decoder->name;
      movie.width = p->width;
      movie.height = p->height;
      movie.framesPerSecond = av_q2d(format->streams[stream]->avg_frame_rate);
      auto receive = [&] {
        // One packet may yield no frame or several, so this reads until the decoder wants more
        // input or has ended; both are negative codes.
        while (avcodec_receive_frame(codec, frame) >= 0) {
          // The scaler is reused while size and pixel format stay the same and replaced otherwise,
          // so the result must be stored back.
          scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format),
                                        frame->width, frame->height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr,
                                        nullptr, nullptr);
          QImage image(frame->width, frame->height, QImage::Format_RGB32);
          uint8_t* planes[1] = {image.bits()};
          const int strides[1] = {static_cast<int>(image.bytesPerLine())};
          sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
          movie.frames.push_back(image);
        }
      };
      while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(codec, packet) >= 0) receive();
        av_packet_unref(packet);
      }
      // A null packet starts draining; without it, frames the decoder still holds back would be
      // missing from the end.
      avcodec_send_packet(codec, nullptr);
      receive();
      movie.ok = true;
    }
  }
  // These calls accept null, so steps that were never reached need no checks of their own.
  sws_freeContext(scaler);
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&codec);
  avformat_close_input(&format);
  return movie;
}

}  // namespace orb::test

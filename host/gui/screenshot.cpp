// Screenshots: the screen buffer written as an RGB PNG by FFmpeg's PNG encoder.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <cstdio>

#include "gui/gui_host.h"
#include "gui/gui_state.h"

namespace {

// Encodes the screen as a single picture into the caller's packet. What is allocated here is
// released on success and failure alike.
bool encode(const GuiState& s, AVPacket* packet, std::string* error) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PNG);
  AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
  AVFrame* frame = av_frame_alloc();
  bool ok = false;
  if (context && frame) {
    context->width = s.width;
    context->height = s.height;
    context->pix_fmt = AV_PIX_FMT_RGB24;
    context->time_base = {1, 1};
    frame->format = AV_PIX_FMT_RGB24;
    frame->width = s.width;
    frame->height = s.height;
    // The frame's format and size must be set before this, since av_frame_get_buffer allocates
    // from them.
    if (avcodec_open2(context, codec, nullptr) == 0 && av_frame_get_buffer(frame, 0) == 0) {
      for (int32_t y = 0; y < s.height; ++y) {
        // Rows may be padded for alignment, so each start comes from linesize and not from three
        // times the width.
        uint8_t* row = frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0];
        const uint32_t* words = s.screen.data() + static_cast<size_t>(y) * s.width;
        for (int32_t x = 0; x < s.width; ++x) {
          // A word 0x00112233 gives the bytes 11, 22, 33; the top byte is dropped.
          row[3 * x] = static_cast<uint8_t>(words[x] >> 16);
          row[3 * x + 1] = static_cast<uint8_t>(words[x] >> 8);
          row[3 * x + 2] = static_cast<uint8_t>(words[x]);
        }
      }
      // The null frame tells the encoder that no more follow, so it hands out what it holds.
      ok = avcodec_send_frame(context, frame) == 0 && avcodec_send_frame(context, nullptr) == 0 &&
           avcodec_receive_packet(context, packet) == 0;
    }
  }
  if (!ok) *error = "the PNG encoder failed";
  av_frame_free(&frame);
  avcodec_free_context(&context);
  return ok;
}

}  // namespace

bool guiWriteScreenshot(const std::string& path, std::string* error) {
  guiSyncScreenSize();
  AVPacket* packet = av_packet_alloc();
  // Encoding comes before the file is opened, so a failed encoding leaves an existing file as it
  // was.
  if (!packet || !encode(guiState(), packet, error)) {
    av_packet_free(&packet);
    return false;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  bool written = f && std::fwrite(packet->data, 1, static_cast<size_t>(packet->size), f) ==
                          static_cast<size_t>(packet->size);
  // Buffered bytes may reach the disk only on closing, so a failure here counts as a failed write.
  if (f && std::fclose(f) != 0) written = false;
  av_packet_free(&packet);
  if (!written) *error = "cannot write " + path;
  return written;
}

/*
 * Turns packed 4-byte words into planar frames in two stages: the bytes are first split into four
 * full-size planes, then swscale makes the target format from them unless the planes already are
 * that format. Opening a converter fixes the size, format and field mode and allocates the frames
 * that later calls reuse. A frame can also be packed into a flat byte buffer and loaded back from
 * one, which skips both stages. Closing releases everything and leaves the struct empty.
 */
#include "encode/frame_convert.h"

#include <cstddef>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace {

AVFrame* allocFrame(int width, int height, AVPixelFormat format) {
  AVFrame* frame = av_frame_alloc();
  if (!frame) return nullptr;
  frame->width = width;
  frame->height = height;
  frame->format = format;
  // On failure av_frame_free also sets `frame` to null, so the return below reports it.
  if (av_frame_get_buffer(frame, 0) < 0) av_frame_free(&frame);
  return frame;
}

// A type-1 word is bytes A, V, U, Y; each goes to its own plane.
void unpackWords(const FrameRows& frame, AVFrame* planes) {
  for (int y = 0; y < frame.height(); ++y) {
    const uint8_t* word = frame.row(y);
    // Rows are found through linesize, which may be larger than the width because the buffers are
    // padded for alignment.
    uint8_t* lumaRow = planes->data[0] + static_cast<ptrdiff_t>(y) * planes->linesize[0];
    uint8_t* uRow = planes->data[1] + static_cast<ptrdiff_t>(y) * planes->linesize[1];
    uint8_t* vRow = planes->data[2] + static_cast<ptrdiff_t>(y) * planes->linesize[2];
    uint8_t* alphaRow = planes->data[3] + static_cast<ptrdiff_t>(y) * planes->linesize[3];
    for (int x = 0; x < frame.width(); ++x, word += 4) {
      alphaRow[x] = word[0];
      vRow[x] = word[1];
      uRow[x] = word[2];
      lumaRow[x] = word[3];
    }
  }
}

// Runs the scaler over lines `first`, `first` + `step`, ...: the whole picture with
// step 1, one field with step 2.
void scaleLines(SwsContext* scale, const AVFrame* from, AVFrame* to, int first, int step) {
  const uint8_t* source[4];
  int sourceStride[4];
  uint8_t* target[4];
  int targetStride[4];
  for (int p = 0; p < 4; ++p) {
    source[p] = from->data[p] ? from->data[p] + static_cast<ptrdiff_t>(first) * from->linesize[p] : nullptr;
    sourceStride[p] = from->linesize[p] * step;
    // A field's first line in a subsampled chroma plane is the field's number too:
    // chroma lines alternate between the fields as luma lines do.
    target[p] = to->data[p] ? to->data[p] + static_cast<ptrdiff_t>(first) * to->linesize[p] : nullptr;
    targetStride[p] = to->linesize[p] * step;
  }
  sws_scale(scale, source, sourceStride, 0, from->height / step, target, targetStride);
}

// The frame the converter hands out: the converted one, or the unpacked planes when
// those are the target.
AVFrame* targetFrame(const FrameConverter* c) { return c->converted ? c->converted : c->planes; }

}  // namespace

// Overwrites `c` without freeing what it held, so an open converter has to be closed first. A
// false return leaves no frames or scaler behind.
bool openFrameConverter(FrameConverter* c, int width, int height, AVPixelFormat format,
                        bool interlaced) {
  *c = FrameConverter{};
  c->interlaced = interlaced;
  if (interlaced && height % 2 != 0) return false;
  c->planes = allocFrame(width, height, AV_PIX_FMT_YUVA444P);
  if (!c->planes) return false;
  if (format == AV_PIX_FMT_YUVA444P) return true;
  c->converted = allocFrame(width, height, format);
  // The scaler sees one field at a time: 1080 interlaced lines need a context for 540, matching
  // the height scaleLines passes.
  const int lines = interlaced ? height / 2 : height;
  c->scale = sws_getContext(width, lines, AV_PIX_FMT_YUVA444P, width, lines, format,
                            SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr,
                            nullptr);
  if (!c->converted || !c->scale) {
    closeFrameConverter(c);
    return false;
  }
  // Type-1 words are studio-range BT.601; RGB targets get full range.
  const bool rgb = (av_pix_fmt_desc_get(format)->flags & AV_PIX_FMT_FLAG_RGB) != 0;
  const int* bt601 = sws_getCoefficients(SWS_CS_ITU601);
  // Brightness 0 with contrast and saturation at 1 << 16, which is 1.0 in 16.16 fixed point,
  // leaves the picture unadjusted apart from the range.
  sws_setColorspaceDetails(c->scale, bt601, 0, bt601, rgb ? 1 : 0, 0, 1 << 16, 1 << 16);
  return true;
}

AVFrame* convertFrame(FrameConverter* c, const FrameRows& frame) {
  // An encoder may still hold a reference to the frame handed out last time; this gives the
  // converter a buffer of its own before overwriting it.
  if (av_frame_make_writable(c->planes) < 0) return nullptr;
  unpackWords(frame, c->planes);
  if (!c->converted) return c->planes;
  if (av_frame_make_writable(c->converted) < 0) return nullptr;
  if (c->interlaced) {
    scaleLines(c->scale, c->planes, c->converted, 0, 2);
    scaleLines(c->scale, c->planes, c->converted, 1, 2);
  } else {
    scaleLines(c->scale, c->planes, c->converted, 0, 1);
  }
  return c->converted;
}

// Alignment 1 means no row padding: 1920x1080 in yuv420p takes 3110400 bytes. The converter must
// be open, since the size comes from its target frame.
int64_t packedFrameBytes(const FrameConverter* c) {
  const AVFrame* f = targetFrame(c);
  return av_image_get_buffer_size(static_cast<AVPixelFormat>(f->format), f->width, f->height, 1);
}

bool convertFramePacked(FrameConverter* c, const FrameRows& frame, uint8_t* bytes) {
  const AVFrame* f = convertFrame(c, frame);
  return f && av_image_copy_to_buffer(bytes, static_cast<int>(packedFrameBytes(c)), f->data, f->linesize,
                                      static_cast<AVPixelFormat>(f->format), f->width, f->height, 1) >= 0;
}

// Fills the same frame convertFrame returns, so a call to either replaces the other's picture.
AVFrame* unpackedFrame(FrameConverter* c, const uint8_t* bytes) {
  AVFrame* f = targetFrame(c);
  if (av_frame_make_writable(f) < 0) return nullptr;
  uint8_t* source[4];
  int stride[4];
  const auto format = static_cast<AVPixelFormat>(f->format);
  // Only points `source` into `bytes` plane by plane; the copy happens in the next call.
  if (av_image_fill_arrays(source, stride, bytes, format, f->width, f->height, 1) < 0) return nullptr;
  av_image_copy(f->data, f->linesize, const_cast<const uint8_t**>(source), stride, format, f->width, f->height);
  return f;
}

// Works on a partly opened or already closed converter too, as these free functions accept null.
void closeFrameConverter(FrameConverter* c) {
  av_frame_free(&c->planes);
  av_frame_free(&c->converted);
  sws_freeContext(c->scale);
  *c = FrameConverter{};
}

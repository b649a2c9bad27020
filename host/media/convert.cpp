#include "media/convert.h"

extern "C" {
#include <libavutil/csp.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/session.h"
#include "media/planes.h"
#include "media/rgba.h"
#include "media/scaler.h"
#include "media/video.h"
#include "media/yuv_words.h"

namespace {

// Type-1 rows are 4 bytes a pixel in a 16-bit line stride; masks 1 byte.
constexpr int32_t kMaxWordWidth = kHostMaxFrameWidth;
constexpr int32_t kMaxMaskWidth = 32767;
constexpr int32_t kMaxHeight = 32767;

struct ConvertState {
  MediaScaler toRgba;
  MediaScaler toPlanes;
  YuvaPlanes planes;
};
ConvertState gConvert;

// ---------------------------------------------------------------------------
// Set-up

bool isYuv(const AVPixFmtDescriptor* d) {
  return d && !(d->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL)) && d->nb_components >= 3;
}

// The full-range formats of old, as the plain formats they are otherwise.
AVPixelFormat plainFormat(AVPixelFormat f) {
  switch (f) {
    case AV_PIX_FMT_YUVJ420P: return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P: return AV_PIX_FMT_YUV411P;
    default: return f;
  }
}

bool isFullRange(const AVFrame* frame) {
  const auto f = static_cast<AVPixelFormat>(frame->format);
  return frame->color_range == AVCOL_RANGE_JPEG || plainFormat(f) != f;
}

// The conversion the frame's samples need: the identity when they are studio-range
// BT.601 already. Unknown colour spaces count as BT.601.
YuvMatrix studioBt601Matrix(const AVFrame* frame) {
  const AVLumaCoefficients* c = av_csp_luma_coeffs_from_avcsp(frame->colorspace);
  constexpr double kr6 = 0.299, kb6 = 0.114, kg6 = 1 - kr6 - kb6;
  const double kr = c ? av_q2d(c->cr) : kr6, kb = c ? av_q2d(c->cb) : kb6, kg = 1 - kr - kb;
  const bool full = isFullRange(frame);
  if (!full && std::fabs(kr - kr6) < 1e-4 && std::fabs(kb - kb6) < 1e-4) return kIdentityMatrix;
  // R, G and B as functions of normalised (y, pb, pr), then BT.601's y, pb, pr of them.
  const double r[3] = {1, 0, 2 * (1 - kr)};
  const double b[3] = {1, 2 * (1 - kb), 0};
  double rows[3][3];
  for (int i = 0; i < 3; ++i) {
    const double g = ((i == 0 ? 1 : 0) - kr * r[i] - kb * b[i]) / kg;
    rows[0][i] = kr6 * r[i] + kg6 * g + kb6 * b[i];
    rows[1][i] = (b[i] - rows[0][i]) / (2 * (1 - kb6));
    rows[2][i] = (r[i] - rows[0][i]) / (2 * (1 - kr6));
  }
  // Studio range: luminance spans 219 steps, colour differences 224; full range 255.
  constexpr double kStudio[3] = {219, 224, 224};
  constexpr double kFull[3] = {255, 255, 255};
  const double* in = full ? kFull : kStudio;
  YuvMatrix matrix;
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 3; ++i)
      matrix.m[row][i] = static_cast<int32_t>(std::lround(rows[row][i] * kStudio[row] / in[i] * 16384));
  matrix.lumaOffset = full ? 0 : 16;
  return matrix;
}

// The frame's own planes as the one-pass conversion reads them: 8-bit planar YUV with
// or without alpha, colour halved or not in each direction, sited on the even columns
// or between them. False for any other layout, which swscale brings to 4:4:4 first.
bool ownPlanes(const AVFrame* frame, YuvPlanes* out) {
  const AVPixelFormat format = plainFormat(static_cast<AVPixelFormat>(frame->format));
  switch (format) {
    case AV_PIX_FMT_YUV420P: case AV_PIX_FMT_YUV422P: case AV_PIX_FMT_YUV444P:
    case AV_PIX_FMT_YUV440P: case AV_PIX_FMT_YUVA420P: case AV_PIX_FMT_YUVA422P:
    case AV_PIX_FMT_YUVA444P: break;
    default: return false;
  }
  const AVChromaLocation site = frame->chroma_location;
  if (site != AVCHROMA_LOC_UNSPECIFIED && site != AVCHROMA_LOC_LEFT && site != AVCHROMA_LOC_CENTER)
    return false;
  const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
  const bool alpha = d->flags & AV_PIX_FMT_FLAG_ALPHA;
  for (int i = 0; i < 4; ++i) {
    out->plane[i] = i < 3 || alpha ? frame->data[i] : nullptr;
    out->stride[i] = frame->linesize[i];
  }
  out->width = frame->width;
  out->height = frame->height;
  out->chromaShiftX = d->log2_chroma_w;
  out->chromaShiftY = d->log2_chroma_h;
  out->chromaCentredX = site == AVCHROMA_LOC_CENTER;
  return true;
}

// YUV frames at their own size in one pass from the decoder's planes; at another size
// resampled by swscale into 4:4:4 planes first.
bool yuvFrameToWords(const AVFrame* frame, const PixelView& out) {
  const YuvMatrix matrix = studioBt601Matrix(frame);
  YuvPlanes own;
  if (frame->width == out.width && frame->height == out.height && ownPlanes(frame, &own)) {
    yuvToWordsRows(own, matrix, out, 0, out.height);
    return true;
  }
  SwsContext* sws = mediaScalerFor(&gConvert.toPlanes, frame->width, frame->height,
                                   plainFormat(static_cast<AVPixelFormat>(frame->format)),
                                   out.width, out.height, AV_PIX_FMT_YUVA444P);
  if (!sws) return false;
  YuvaPlanes& planes = gConvert.planes;
  yuvaPlanesResize(&planes, out.width, out.height);
  MediaQuiet quiet;
  if (sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes.plane, planes.stride) !=
      out.height)
    return false;
  YuvPlanes resampled{{planes.plane[0], planes.plane[1], planes.plane[2], planes.plane[3]},
                      {planes.stride[0], planes.stride[1], planes.stride[2], planes.stride[3]},
                      out.width, out.height, 0, 0, false};
  yuvToWordsRows(resampled, matrix, out, 0, out.height);
  return true;
}

// The frame scaled to the view's size as 0xRRGGBBAA words: A, B, G, R bytes, which is
// FFmpeg's ABGR. YUV sources are read with their own matrix and range.
bool frameToRgba(const AVFrame* frame, const PixelView& out) {
  const auto format = static_cast<AVPixelFormat>(frame->format);
  SwsContext* sws = mediaScalerFor(&gConvert.toRgba, frame->width, frame->height,
                                   plainFormat(format), out.width, out.height, AV_PIX_FMT_ABGR);
  if (!sws) return false;
  if (isYuv(av_pix_fmt_desc_get(format))) {
    const int space = frame->colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : frame->colorspace;
    sws_setColorspaceDetails(sws, sws_getCoefficients(space), isFullRange(frame),
                             sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
  }
  uint8_t* planes[4] = {out.data, nullptr, nullptr, nullptr};
  int strides[4] = {static_cast<int>(out.lineStride), 0, 0, 0};
  MediaQuiet quiet;
  return sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides) ==
         out.height;
}

uint16_t pixelAspectOf(const AVFrame* frame) {
  const AVRational sar = frame->sample_aspect_ratio;
  if (sar.num <= 0 || sar.den <= 0) return 1000;
  return static_cast<uint16_t>(std::clamp(std::lround(1000.0 * sar.num / sar.den), 100L, 10000L));
}

}  // namespace

bool mediaFrameFieldToWords(const AVFrame* frame, int32_t parity, const PixelView& field) {
  YuvPlanes own;
  if (!frame || field.width != frame->width || 2 * field.height != frame->height ||
      !isYuv(av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format))) || !ownPlanes(frame, &own))
    return false;
  yuvToWordsField(own, studioBt601Matrix(frame), parity, field);
  return true;
}

bool mediaFrameToWords(const AVFrame* frame, const PixelView& out) {
  if (!frame || out.width <= 0 || out.height <= 0) return false;
  if (isYuv(av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format))))
    return yuvFrameToWords(frame, out);
  if (!frameToRgba(frame, out)) return false;
  rgbaToYuvaRows(out, out, 0, out.height);
  return true;
}

Image* mediaFrameToImage(const AVFrame* frame, int32_t type, int32_t flags) {
  if (!frame || frame->width <= 0 || frame->height <= 0 ||
      (type != kImageYUVA && type != kImageMask))
    return nullptr;
  const int32_t maxWidth = type == kImageYUVA ? kMaxWordWidth : kMaxMaskWidth;
  const double shrink = std::min({1.0, static_cast<double>(maxWidth) / frame->width,
                                  static_cast<double>(kMaxHeight) / frame->height});
  const auto width = std::max<int32_t>(1, static_cast<int32_t>(frame->width * shrink));
  const auto height = std::max<int32_t>(1, static_cast<int32_t>(frame->height * shrink));
  Image* image = opAllocImage(width, height, type, flags);
  if (!image) return nullptr;
  image->pixelAspect = pixelAspectOf(frame);
  bool done = false;
  if (type == kImageYUVA) {
    done = mediaFrameToWords(frame, viewOf(image));
  } else {
    std::vector<uint32_t> words(static_cast<size_t>(width) * static_cast<size_t>(height));
    const PixelView rgba{reinterpret_cast<uint8_t*>(words.data()), width, height,
                         static_cast<ptrdiff_t>(width) * 4};
    done = frameToRgba(frame, rgba);
    if (done) rgbaToMaskRows(rgba, viewOf(image), rgbaHasTransparency(rgba), 0, height);
  }
  if (done) return image;
  opFreeImage(image);
  return nullptr;
}

// The plain kernel works in chunks of a fixed number of pixels, loops the compiler
// turns into vector code: first the colour samples of the chunk at every pixel, then
// the matrix and the packing. Colour values are carried 16 times their size (4 for
// the vertical weights 3/4 and 1/4, 4 for the horizontal ones), so the interpolation
// is exact and the result is rounded once, after the matrix. Where the processor has
// AVX2 or AVX-512BW, the middle of each row goes to a vector kernel, which computes the
// same.
#include "media/yuv_words.h"

#include <algorithm>

#include "core/cache_bypass.h"
#include "cpu_features.h"
#include "media/yuv_words_avx2.h"
#include "media/yuv_words_avx512.h"

namespace {

// Pixels a chunk: even, so that a chunk starts on a colour sample. The few pixels the
// vector kernel leaves at a row's ends go in short chunks.
constexpr int32_t kLongChunk = 64;
constexpr int32_t kShortChunk = 16;

YuvRow rowPointers(const YuvPlanes& in, int32_t y, bool streamed) {
  YuvRow r;
  r.shiftX = in.chromaShiftX;
  r.centred = in.chromaCentredX;
  r.streamed = streamed;
  r.luma = in.plane[0] + y * in.stride[0];
  r.alpha = in.plane[3] ? in.plane[3] + y * in.stride[3] : nullptr;
  int32_t near = y, far = y;
  if (in.chromaShiftY) {
    // Colour row k lies halfway between luma rows 2k and 2k + 1: the even row takes
    // 3/4 of row k and 1/4 of row k - 1, the odd row 3/4 of k and 1/4 of k + 1.
    const int32_t rows = (in.height + 1) >> 1;
    near = y >> 1;
    far = std::clamp(near + ((y & 1) ? 1 : -1), 0, rows - 1);
  }
  for (int c = 0; c < 2; ++c) {
    r.near[c] = in.plane[1 + c] + near * in.stride[1 + c];
    r.far[c] = in.plane[1 + c] + far * in.stride[1 + c];
  }
  return r;
}

// The colour samples of pixels x0 .. x0 + kChunk - 1, 16 times their value, for one
// of U and V. Columns past the last sample repeat it. Each pixel's value depends on
// its column alone, not on the chunk it falls in.
template <int32_t kChunk>
void chunkColour(const YuvPlanes& in, const uint8_t* near, const uint8_t* far, int32_t x0,
                 int32_t* out) {
  if (!in.chromaShiftX) {
    const int32_t last = in.width - 1;
    if (x0 + kChunk - 1 <= last) {
      for (int32_t i = 0; i < kChunk; ++i) out[i] = 4 * (3 * near[x0 + i] + far[x0 + i]);
    } else {
      for (int32_t i = 0; i < kChunk; ++i) {
        const int32_t x = std::min(x0 + i, last);
        out[i] = 4 * (3 * near[x] + far[x]);
      }
    }
    return;
  }
  // v[k]: column x0 / 2 - 1 + k with the vertical weights; the chunk's pixels lie on
  // and between columns x0 / 2 .. x0 / 2 + kChunk / 2.
  constexpr int32_t kSamples = kChunk / 2;
  const int32_t j0 = x0 / 2, last = ((in.width + 1) >> 1) - 1;
  const auto column = [&](int32_t j) { return 3 * near[j] + far[j]; };
  int32_t v[kSamples + 2];
  if (j0 + kSamples - 1 <= last) {
    for (int32_t k = 0; k < kSamples; ++k) v[k + 1] = 3 * near[j0 + k] + far[j0 + k];
  } else {
    for (int32_t k = 0; k < kSamples; ++k) v[k + 1] = column(std::min(j0 + k, last));
  }
  v[0] = column(std::max(j0 - 1, 0));
  v[kSamples + 1] = column(std::min(j0 + kSamples, last));
  int32_t even[kSamples], odd[kSamples];
  if (in.chromaCentredX) {
    // Sample j lies between pixels 2j and 2j + 1: 3/4 of it and 1/4 of the next one out.
    for (int32_t t = 0; t < kSamples; ++t) {
      even[t] = 3 * v[t + 1] + v[t];
      odd[t] = 3 * v[t + 1] + v[t + 2];
    }
  } else {
    // Sample j lies on pixel 2j; pixel 2j + 1 is halfway to the next one.
    for (int32_t t = 0; t < kSamples; ++t) {
      even[t] = 4 * v[t + 1];
      odd[t] = 2 * (v[t + 1] + v[t + 2]);
    }
  }
  for (int32_t t = 0; t < kSamples; ++t) {
    out[2 * t] = even[t];
    out[2 * t + 1] = odd[t];
  }
}

// Pixels x0 .. x0 + count - 1 of one row.
template <int32_t kChunk>
void chunkWords(const YuvPlanes& in, const YuvMatrix& matrix, const YuvRow& r, int32_t x0,
                int32_t count, uint32_t* out) {
  int32_t u[kChunk], v[kChunk];
  chunkColour<kChunk>(in, r.near[0], r.far[0], x0, u);
  chunkColour<kChunk>(in, r.near[1], r.far[1], x0, v);
  // The chunk may run past the row's end; those pixels repeat the last and are dropped.
  int32_t dy[kChunk];
  const uint8_t* luma = r.luma + x0;
  if (count == kChunk) {
    for (int32_t i = 0; i < kChunk; ++i) dy[i] = 16 * (luma[i] - matrix.lumaOffset);
  } else {
    for (int32_t i = 0; i < kChunk; ++i) dy[i] = 16 * (luma[std::min(i, count - 1)] - matrix.lumaOffset);
  }
  const int32_t m00 = matrix.m[0][0], m01 = matrix.m[0][1], m02 = matrix.m[0][2];
  const int32_t m10 = matrix.m[1][0], m11 = matrix.m[1][1], m12 = matrix.m[1][2];
  const int32_t m20 = matrix.m[2][0], m21 = matrix.m[2][1], m22 = matrix.m[2][2];
  constexpr int32_t kHalf = 1 << 17, kShift = 18;  // 14 bits of the matrix, 4 of the scale
  uint32_t words[kChunk];
  for (int32_t i = 0; i < kChunk; ++i) {
    const int32_t du = u[i] - 16 * 128, dv = v[i] - 16 * 128;
    const int32_t y = ((m00 * dy[i] + m01 * du + m02 * dv + kHalf) >> kShift) + 16;
    const int32_t cb = ((m10 * dy[i] + m11 * du + m12 * dv + kHalf) >> kShift) + 128;
    const int32_t cr = ((m20 * dy[i] + m21 * du + m22 * dv + kHalf) >> kShift) + 128;
    words[i] = static_cast<uint32_t>(std::clamp(y, 0, 255)) << 24 |
               static_cast<uint32_t>(std::clamp(cb, 0, 255)) << 16 |
               static_cast<uint32_t>(std::clamp(cr, 0, 255)) << 8;
  }
  if (r.alpha && count == kChunk) {
    for (int32_t i = 0; i < kChunk; ++i) out[i] = words[i] | r.alpha[x0 + i];
  } else if (r.alpha) {
    for (int32_t i = 0; i < count; ++i) out[i] = words[i] | r.alpha[x0 + i];
  } else if (count == kChunk) {
    for (int32_t i = 0; i < kChunk; ++i) out[i] = words[i] | 0xFFu;
  } else {
    for (int32_t i = 0; i < count; ++i) out[i] = words[i] | 0xFFu;
  }
}

// Pixels x0 .. x1 - 1 of a row in chunks; x0 even.
template <int32_t kChunk>
void chunksOfRow(const YuvPlanes& in, const YuvMatrix& matrix, const YuvRow& r, int32_t x0,
                 int32_t x1, uint32_t* words) {
  for (int32_t x = x0; x < x1; x += kChunk)
    chunkWords<kChunk>(in, matrix, r, x, std::min(kChunk, x1 - x), words + x);
}

bool fitsInt16(const YuvMatrix& matrix) {
  for (const auto& row : matrix.m)
    for (int32_t v : row)
      if (v < -32768 || v > 32767) return false;
  return true;
}

// Where the vector kernels start in a row: after the first 16 pixels where the colour is
// sited between columns (the kernels read the column before).
int32_t vectorStart(const YuvPlanes& in) { return in.chromaShiftX && in.chromaCentredX ? 16 : 0; }

// Where a vector kernel of `step` pixels a step that starts at x0 ends: after the last
// whole step that has the colour column after its last one.
int32_t vectorEnd(const YuvPlanes& in, int32_t x0, int32_t step) {
  int32_t end = in.width;
  if (in.chromaShiftX) end = std::min(end, 2 * ((in.width + 1) >> 1) - 2);
  return end <= x0 ? x0 : x0 + (end - x0) / step * step;
}

using RowKernel = void (*)(const YuvRow& row, const YuvMatrix& matrix, int32_t x0, int32_t x1, uint32_t* out);

// The pixels of a row the vector kernel takes and the kernel, none for the plain code;
// after a 32-pixel kernel, the AVX2 kernel takes the 16 pixels more that fit up to
// `tail`, faster than the short chunks would.
struct VectorSpan {
  int32_t x0 = 0, x1 = 0, tail = 0;
  RowKernel kernel = nullptr;
};

VectorSpan vectorSpanOf(const YuvPlanes& in, const YuvMatrix& matrix, YuvKernel kernel) {
  VectorSpan span;
  if (kernel == YuvKernel::kPlain || !fitsInt16(matrix)) return span;
  const bool wide = kernel == YuvKernel::kAvx512;
  span.kernel = wide ? yuvRowAvx512 : yuvRowAvx2;
  span.x0 = vectorStart(in);
  span.x1 = vectorEnd(in, span.x0, wide ? 32 : 16);
  span.tail = vectorEnd(in, span.x0, 16);
  return span;
}

// Row y of the picture into `words`.
void convertRow(const YuvPlanes& in, const YuvMatrix& matrix, const VectorSpan& span, int32_t y,
                bool streamed, uint32_t* words) {
  const YuvRow r = rowPointers(in, y, streamed);
  if (span.x1 > span.x0) {
    chunksOfRow<kShortChunk>(in, matrix, r, 0, span.x0, words);
    span.kernel(r, matrix, span.x0, span.x1, words);
    if (span.tail > span.x1) yuvRowAvx2(r, matrix, span.x1, span.tail, words);
    chunksOfRow<kShortChunk>(in, matrix, r, span.tail, in.width, words);
  } else {
    chunksOfRow<kLongChunk>(in, matrix, r, 0, in.width, words);
  }
}

}  // namespace

YuvKernel fastestYuvKernel() {
  const CpuFeatures& cpu = cpuFeatures();
  return cpu.avx512bw ? YuvKernel::kAvx512 : cpu.avx2 ? YuvKernel::kAvx2 : YuvKernel::kPlain;
}

void yuvToWordsRows(const YuvPlanes& in, const YuvMatrix& matrix, const PixelView& out, int32_t y0,
                    int32_t y1, YuvKernel kernel) {
  const VectorSpan span = vectorSpanOf(in, matrix, kernel);
  const bool streamed = bypassesCache(out.bytesSpanned());
  for (int32_t y = y0; y < y1; ++y) convertRow(in, matrix, span, y, streamed, out.words(y));
  if (streamed) finishStreaming();
}

void yuvToWordsField(const YuvPlanes& in, const YuvMatrix& matrix, int32_t parity, const PixelView& field,
                     YuvKernel kernel) {
  const VectorSpan span = vectorSpanOf(in, matrix, kernel);
  // The field's rows lie in its frame, whose size is what the cache has to hold.
  const bool streamed = bypassesCache(field.bytesSpanned());
  for (int32_t y = 0; y < field.height; ++y)
    convertRow(in, matrix, span, 2 * y + parity, streamed, field.words(y));
  if (streamed) finishStreaming();
}

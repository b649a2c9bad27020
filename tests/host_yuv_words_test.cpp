// Planar YUV into YUVA words in one pass, against a plain conversion kept here: every
// pixel's colour taken by its position on the colour grid, linear between the two
// nearest samples each way with the edges repeated, then the matrix in doubles, rounded
// once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "cpu_features.h"
#include "media/clip_frames.h"
#include "media/yuv_words.h"
#include "media/yuv_words_avx2.h"
#include "media/yuv_words_avx512.h"
#include "support/media_files.h"
#include "support/test_home.h"

namespace {

struct Plane {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> bytes;
  uint8_t at(int32_t x, int32_t y) const {
    return bytes[static_cast<size_t>(std::clamp(y, 0, height - 1)) * static_cast<size_t>(width) +
                 static_cast<size_t>(std::clamp(x, 0, width - 1))];
  }
};

// The sample at (cx, cy) of the plane's grid, linear between its neighbours.
double sampleAt(const Plane& p, double cx, double cy) {
  const double x0 = std::floor(cx), y0 = std::floor(cy), fx = cx - x0, fy = cy - y0;
  const auto x = static_cast<int32_t>(x0), y = static_cast<int32_t>(y0);
  const double top = (1 - fx) * p.at(x, y) + fx * p.at(x + 1, y);
  const double bottom = (1 - fx) * p.at(x, y + 1) + fx * p.at(x + 1, y + 1);
  return (1 - fy) * top + fy * bottom;
}

struct Layout {
  int shiftX;
  int shiftY;
  bool centredX;
  bool alpha;
};

// Y, U, V and A of a picture and the colour of its pixel (x, y) on the colour grid:
// sited on the even columns or halfway between them, halfway between rows.
struct Picture {
  Layout layout;
  Plane plane[4];
  double colour(int c, int32_t x, int32_t y) const {
    const double cx = layout.shiftX ? (layout.centredX ? x / 2.0 - 0.25 : x / 2.0) : x;
    const double cy = layout.shiftY ? y / 2.0 - 0.25 : y;
    return sampleAt(plane[c], cx, cy);
  }
  YuvPlanes planes() const {
    YuvPlanes p{};
    for (int i = 0; i < 4; ++i) {
      p.plane[i] = i < 3 || layout.alpha ? plane[i].bytes.data() : nullptr;
      p.stride[i] = plane[i].width;
    }
    p.width = plane[0].width;
    p.height = plane[0].height;
    p.chromaShiftX = layout.shiftX;
    p.chromaShiftY = layout.shiftY;
    p.chromaCentredX = layout.centredX;
    return p;
  }
};

Picture noisePicture(const Layout& layout, int32_t width, int32_t height, std::mt19937* random) {
  Picture p{layout, {}};
  for (int i = 0; i < 4; ++i) {
    Plane& plane = p.plane[i];
    const bool colour = i == 1 || i == 2;
    plane.width = colour ? (width + (1 << layout.shiftX) - 1) >> layout.shiftX : width;
    plane.height = colour ? (height + (1 << layout.shiftY) - 1) >> layout.shiftY : height;
    plane.bytes.resize(static_cast<size_t>(plane.width) * static_cast<size_t>(plane.height));
    for (uint8_t& b : plane.bytes) b = static_cast<uint8_t>((*random)() & 0xFF);
  }
  return p;
}

uint8_t roundedByte(double v) { return static_cast<uint8_t>(std::clamp(std::floor(v + 0.5), 0.0, 255.0)); }

// The plain conversion of pixel (x, y) with a matrix of 14-bit entries.
uint32_t plainWord(const Picture& p, const YuvMatrix& m, int32_t x, int32_t y) {
  const double d[3] = {static_cast<double>(p.plane[0].at(x, y)) - m.lumaOffset, p.colour(1, x, y) - 128,
                       p.colour(2, x, y) - 128};
  uint32_t word = p.layout.alpha ? p.plane[3].at(x, y) : 0xFFu;
  for (int r = 0; r < 3; ++r) {
    const double v = (m.m[r][0] * d[0] + m.m[r][1] * d[1] + m.m[r][2] * d[2]) / 16384.0;
    word |= static_cast<uint32_t>(roundedByte(v + (r == 0 ? 16 : 128))) << (24 - 8 * r);
  }
  return word;
}

// Each kernel, one test apiece, so that a kernel this processor cannot run shows as
// skipped.
class YuvKernels : public ::testing::TestWithParam<YuvKernel> {};

const char* kernelName(YuvKernel kernel) {
  switch (kernel) {
    case YuvKernel::kAvx2: return "Avx2";
    case YuvKernel::kAvx512: return "Avx512";
    default: return "Plain";
  }
}

TEST_P(YuvKernels, EveryLayoutAndSizeMatchesThePlainConversionExactly) {
  const YuvKernel kernel = GetParam();
  if (kernel > fastestYuvKernel())
    GTEST_SKIP() << "the " << kernelName(kernel) << " kernel: this processor lacks its instructions";
  // Every chroma layout: 4:2:0 with its colour sited on the even columns and between
  // them, 4:2:2 both ways, 4:4:0 and 4:4:4, with and without alpha.
  const std::vector<Layout> layouts = {
      {1, 1, false, false}, {1, 1, true, false}, {1, 0, false, true}, {1, 0, true, false},
      {0, 1, false, false}, {0, 0, false, true}, {0, 0, false, false}, {1, 1, false, true},
      {1, 1, true, true},
  };
  // The identity, a matrix with every entry set and a luma offset of 0, as for
  // full-range sources, and one of entries at the ends of 16 bits, most words clamped.
  const std::vector<YuvMatrix> matrices = {
      kIdentityMatrix,
      {{{14027, -1555, 2638}, {262, 16610, -1750}, {-420, 1021, 16103}}, 0},
      {{{32767, -32768, 32767}, {-32768, 32767, -32768}, {32767, 32767, -32768}}, 16}};
  // Widths around the plain code's chunks of 64 pixels and the vector kernels' steps of
  // 16 and 32, odd sizes and leftovers of every kind included.
  const std::vector<int32_t> widths = {1, 2, 3, 17, 31, 33, 47, 49, 63, 64, 65, 95, 97, 129, 130, 161, 190};
  std::mt19937 random(20);
  for (const Layout& layout : layouts)
    for (int32_t width : widths)
      for (int32_t height : {1, 2, 7}) {
        const Picture picture = noisePicture(layout, width, height, &random);
        std::vector<uint32_t> words(static_cast<size_t>(width) * static_cast<size_t>(height));
        const PixelView out{reinterpret_cast<uint8_t*>(words.data()), width, height, width * 4};
        for (const YuvMatrix& matrix : matrices) {
          yuvToWordsRows(picture.planes(), matrix, out, 0, height, kernel);
          int wrong = 0;
          for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
              wrong += words[static_cast<size_t>(y * width + x)] != plainWord(picture, matrix, x, y);
          EXPECT_EQ(wrong, 0) << "shifts " << layout.shiftX << layout.shiftY << " centred "
                              << layout.centredX << " alpha " << layout.alpha << " size " << width
                              << "x" << height << " matrix m00 " << matrix.m[0][0];
        }
      }
}

INSTANTIATE_TEST_SUITE_P(, YuvKernels, ::testing::Values(YuvKernel::kPlain, YuvKernel::kAvx2, YuvKernel::kAvx512),
                         [](const ::testing::TestParamInfo<YuvKernel>& kernel) { return kernelName(kernel.param); });

// Rows of pictures too large for the cache are written with streaming stores where the
// row is aligned for them; the words must be those of ordinary stores, aligned or not.
TEST(YuvWords, StreamedRowsHoldTheWordsOfOrdinaryStores) {
  if (!cpuFeatures().avx2) GTEST_SKIP() << "this processor runs no vector kernel";
  constexpr int32_t kWidth = 256;
  std::mt19937 random(7);
  const Picture picture = noisePicture({1, 1, false, false}, kWidth, 2, &random);
  const YuvPlanes in = picture.planes();
  const YuvMatrix matrix = {{{14027, -1555, 2638}, {262, 16610, -1750}, {-420, 1021, 16103}}, 16};
  const auto row = [&](bool streamed) {
    return YuvRow{in.plane[0], nullptr, {in.plane[1], in.plane[2]}, {in.plane[1], in.plane[2]}, 1, false, streamed};
  };
  using Kernel = void (*)(const YuvRow&, const YuvMatrix&, int32_t, int32_t, uint32_t*);
  std::vector<std::pair<const char*, Kernel>> kernels = {{"Avx2", yuvRowAvx2}};
  if (cpuFeatures().avx512bw) kernels.emplace_back("Avx512", yuvRowAvx512);
  // Room for a row that starts on a cache line and for one that starts a word past it.
  alignas(64) uint32_t plain[kWidth + 16], streamed[kWidth + 16];
  for (const auto& [name, kernel] : kernels)
    for (int32_t shift : {0, 1}) {
      std::fill(std::begin(plain), std::end(plain), 0u);
      std::fill(std::begin(streamed), std::end(streamed), 0u);
      kernel(row(false), matrix, 0, kWidth - 32, plain + shift);
      kernel(row(true), matrix, 0, kWidth - 32, streamed + shift);
      EXPECT_TRUE(std::equal(std::begin(plain), std::end(plain), std::begin(streamed)))
          << name << " kernel, row " << shift << " words past a cache line";
      EXPECT_NE(plain[shift], 0u) << name;
    }
}

TEST(YuvWords, Bt709ClipsReachStudioBt601WithinOneStep) {
  // Noise in every plane, 4:2:0 tagged BT.709 studio range, as raw frames in Matroska and
  // the same planes as a plain file for the plain conversion to read.
  const std::string home = freshTestHome();
  const std::string clip = home + "/media/noise709.mkv", planes = home + "/media/noise709.yuv";
  constexpr int32_t kW = 70, kH = 40;
  ASSERT_TRUE(makeMedia(clip,
                        "nullsrc=s=70x40:r=25,format=yuv420p,"
                        "geq=lum='16+219*random(1)':cb='16+224*random(2)':cr='16+224*random(3)'",
                        "-frames:v 1 -c:v rawvideo -colorspace bt709 -color_range tv"));
  ASSERT_TRUE(runFfmpeg("-i \"" + clip + "\" -c:v rawvideo -f rawvideo \"" + planes + "\""));
  std::ifstream file(planes, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kW * kH * 3 / 2));
  Picture p{{1, 1, false, false}, {}};
  const int32_t sizes[3][2] = {{kW, kH}, {kW / 2, kH / 2}, {kW / 2, kH / 2}};
  size_t offset = 0;
  for (int i = 0; i < 3; ++i) {
    p.plane[i].width = sizes[i][0];
    p.plane[i].height = sizes[i][1];
    const size_t n = static_cast<size_t>(sizes[i][0] * sizes[i][1]);
    p.plane[i].bytes.assign(bytes.begin() + static_cast<ptrdiff_t>(offset),
                            bytes.begin() + static_cast<ptrdiff_t>(offset + n));
    offset += n;
  }

  const uint32_t* words = mediaClipFrame(clip, 0, kW, kH);
  ASSERT_NE(words, nullptr);
  // BT.709 to R'G'B' to BT.601, both studio range, in doubles.
  const auto toBt601 = [](double y, double cb, double cr, double out[3]) {
    const double l = (y - 16) / 219, pb = (cb - 128) / 224, pr = (cr - 128) / 224;
    const double r = l + 2 * (1 - 0.2126) * pr, b = l + 2 * (1 - 0.0722) * pb;
    const double g = (l - 0.2126 * r - 0.0722 * b) / 0.7152;
    const double l6 = 0.299 * r + 0.587 * g + 0.114 * b;
    out[0] = 16 + 219 * l6;
    out[1] = 128 + 224 * (b - l6) / (2 * (1 - 0.114));
    out[2] = 128 + 224 * (r - l6) / (2 * (1 - 0.299));
  };
  int worst = 0;
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      double want[3];
      toBt601(p.plane[0].at(x, y), p.colour(1, x, y), p.colour(2, x, y), want);
      const uint32_t got = words[y * kW + x];
      EXPECT_EQ(got & 0xFF, 0xFFu);
      for (int c = 0; c < 3; ++c)
        worst = std::max(worst, std::abs(static_cast<int>((got >> (24 - 8 * c)) & 0xFF) -
                                         roundedByte(want[c])));
    }
  EXPECT_LE(worst, 1);
}

}  // namespace

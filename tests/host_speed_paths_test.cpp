// The host's fast paths against their plain versions: pattern rows made from one row
// against the pattern's rule pixel by pixel, pattern fields made on their own against
// the whole frame, the area average of whole-factor reductions against the plain block
// mean on random pictures of odd sizes, and the clip frame cache serving both renders
// of a progressive frame from one generation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/session.h"
#include "host/nsl.h"
#include "host/op.h"
#include "host/ug.h"
#include "host/um.h"
#include "media/pattern.h"
#include "montavo3.h"
#include "sources/clip_frames.h"
#include "support/pattern_frame.h"
#include "support/test_home.h"

namespace {

// ---------------------------------------------------------------------------
// Patterns: the rule of each pixel, as the pattern header describes it.

constexpr uint32_t kBlack = 0x108080FFu;
constexpr uint32_t kWhite = 0xEB8080FFu;

int32_t wrapped(int64_t value, int32_t size) { return static_cast<int32_t>(((value % size) + size) % size); }

uint32_t yuva(int32_t y, int32_t u, int32_t v) {
  return static_cast<uint32_t>(y) << 24 | static_cast<uint32_t>(u) << 16 | static_cast<uint32_t>(v) << 8 | 0xFF;
}

uint32_t noiseHash(uint32_t x, uint32_t y, uint32_t frame) {
  uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u ^ frame * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  return h ^ (h >> 16);
}

uint32_t plainPatternPixel(PatternKind kind, int32_t frame, int32_t x, int32_t y, int32_t width,
                           int32_t height) {
  const int32_t cell = patternCellWidth(width);
  if (cell > 0 && y < patternStripRows(height)) {
    const int32_t bit = x / cell;
    return bit < kPatternStripCells && (frame >> (kPatternStripCells - 1 - bit)) & 1 ? kWhite : kBlack;
  }
  const int32_t shifted = wrapped(4LL * frame + x, width);
  switch (kind) {
    case PatternKind::kBars: {
      static constexpr uint32_t kBars[8] = {0xFFFFFFFF, 0xFFFF00FF, 0x00FFFFFF, 0x00FF00FF,
                                            0xFF00FFFF, 0xFF0000FF, 0x0000FFFF, 0x000000FF};
      const int64_t bar = shifted * ((int64_t{8} << 16) / width) >> 16;
      return ugRGB2YUV(kBars[std::min<int64_t>(7, bar)]);
    }
    case PatternKind::kGradient: {
      const int64_t luma = shifted * ((int64_t{219} << 16) / std::max(1, width - 1)) >> 16;
      return yuva(16 + static_cast<int32_t>(luma), 16 + 224 * y / std::max(1, height - 1), 128);
    }
    case PatternKind::kChecker: {
      const int32_t side = std::max(2, height / 8);
      const bool rowCell = wrapped(static_cast<int64_t>(y) - frame, 2 * side) >= side;
      const bool columnCell = wrapped(static_cast<int64_t>(x) - frame, 2 * side) >= side;
      return columnCell != rowCell ? kWhite : kBlack;
    }
    case PatternKind::kNoise:
      return yuva(16 + static_cast<int32_t>(noiseHash(x, y, frame) % 220), 128, 128);
    case PatternKind::kNone: break;
  }
  return 0;
}

TEST(HostSpeedPaths, PatternRowsFollowThePixelRuleInEveryRowRange) {
  struct Size {
    int32_t width, height;
  };
  // Too narrow for a strip, exactly one strip cell wide, odd, tall (checker squares of
  // 37 rows), and the layer size of the 4-PiP case.
  const std::vector<Size> sizes = {{1, 1}, {15, 3}, {16, 2}, {33, 34}, {37, 301}, {640, 360}};
  const PatternKind kinds[] = {PatternKind::kBars, PatternKind::kGradient, PatternKind::kChecker,
                               PatternKind::kNoise};
  constexpr uint32_t kUntouched = 0x12345678u;
  for (const Size& s : sizes)
    for (const PatternKind kind : kinds)
      for (const int32_t frame : {0, 1, 77, 65535, 70001}) {
        // The whole picture, a range starting inside the strip, one starting below it,
        // a single row and an empty range.
        const int32_t ranges[][2] = {{0, s.height},
                                     {1, (2 * s.height + 2) / 3},
                                     {s.height / 3, s.height},
                                     {s.height - 1, s.height},
                                     {s.height / 2, s.height / 2}};
        for (const auto& range : ranges) {
          SCOPED_TRACE(::testing::Message() << s.width << "x" << s.height << " kind "
                                            << static_cast<int>(kind) << " frame " << frame
                                            << " rows " << range[0] << ".." << range[1]);
          std::vector<uint32_t> words(static_cast<size_t>(s.width) * s.height, kUntouched);
          const PixelView view{reinterpret_cast<uint8_t*>(words.data()), s.width, s.height,
                               static_cast<ptrdiff_t>(s.width) * 4};
          patternRows(kind, frame, view, range[0], range[1]);
          int mismatches = 0;
          for (int32_t y = 0; y < s.height; ++y)
            for (int32_t x = 0; x < s.width; ++x) {
              const bool inRange = y >= range[0] && y < range[1];
              const uint32_t want = inRange ? plainPatternPixel(kind, frame, x, y, s.width, s.height) : kUntouched;
              if (words[static_cast<size_t>(y) * s.width + x] != want && ++mismatches <= 3)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex
                              << words[static_cast<size_t>(y) * s.width + x] << " for " << want;
            }
          EXPECT_EQ(mismatches, 0);
        }
      }
}

// Fields of a pattern clip: the frame's rows of the field's parity, every pixel
// written, in either field order.
TEST(HostSpeedPaths, PatternFieldsAreTheRowsOfTheirParityInTheWholeFrame) {
  freshTestHome();
  struct Size {
    int32_t width, fieldHeight;
  };
  // Too narrow for a strip; frames of 2 rows (all strip), of 34 rows (a strip of 2 and
  // checker squares of 4), of 54 (a strip of 3 rows, so the fields have 2 and 1 of
  // them) and of 90 (squares of 11 rows).
  const std::vector<Size> sizes = {{15, 3}, {16, 1}, {33, 17}, {98, 27}, {37, 45}};
  constexpr uint32_t kUntouched = 0x12345678u;
  for (const char* source : {"pattern:bars", "pattern:gradient", "pattern:checker", "pattern:noise"}) {
    hostSession().scenes = {{61, "Pattern", source, 300}};
    NslAVRecord* record = nslGetFirstScene();
    for (const Size& s : sizes)
      for (const int32_t frame : {0, 1, 257})
        for (const bool lowerFirst : {false, true}) {
          hostSession().lowerFieldFirst = lowerFirst;
          const int32_t frameHeight = 2 * s.fieldHeight;
          std::vector<uint32_t> whole(static_cast<size_t>(s.width) * frameHeight);
          patternRows(patternKind(source), frame,
                      {reinterpret_cast<uint8_t*>(whole.data()), s.width, frameHeight, s.width * 4}, 0,
                      frameHeight);
          for (const int32_t number : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << source << " " << s.width << "x" << frameHeight << " frame "
                                              << frame << " field " << number << " lower first " << lowerFirst);
            Image* field = opAllocImage(s.width, s.fieldHeight, kImageYUVA, 0);
            std::fill_n(static_cast<uint32_t*>(field->data), s.width * s.fieldHeight, kUntouched);
            ASSERT_EQ(umGetField(umOpen(0, 0), field, kUmModeNormal,
                                 2 * nslGetVideoFrameOffset(record, frame) + number),
                      0);
            const int32_t parity = number ^ (lowerFirst ? 1 : 0);
            int32_t wrongRows = 0;
            for (int32_t y = 0; y < s.fieldHeight; ++y)
              wrongRows += !std::equal(whole.begin() + (2 * y + parity) * s.width,
                                       whole.begin() + (2 * y + parity + 1) * s.width,
                                       static_cast<uint32_t*>(field->data) + y * s.width);
            EXPECT_EQ(wrongRows, 0);
            opFreeImage(field);
          }
        }
  }
  hostSession().lowerFieldFirst = false;
  EXPECT_EQ(hostSession().liveImages, 0);
}

// ---------------------------------------------------------------------------
// Area average: each byte the rounded mean of its block, byte by byte.

std::vector<uint8_t> plainBlockMeans(const std::vector<uint8_t>& source, int32_t width, int32_t height,
                                     int32_t toWidth, int32_t toHeight, int32_t bytesPerPixel) {
  const int32_t kx = width / toWidth, ky = height / toHeight, n = kx * ky;
  std::vector<uint8_t> out(static_cast<size_t>(toWidth) * toHeight * bytesPerPixel);
  for (int32_t y = 0; y < toHeight; ++y)
    for (int32_t x = 0; x < toWidth; ++x)
      for (int32_t c = 0; c < bytesPerPixel; ++c) {
        int32_t sum = 0;
        for (int32_t by = 0; by < ky; ++by)
          for (int32_t bx = 0; bx < kx; ++bx)
            sum += source[(static_cast<size_t>(y * ky + by) * width + x * kx + bx) * bytesPerPixel + c];
        out[(static_cast<size_t>(y) * toWidth + x) * bytesPerPixel + c] = static_cast<uint8_t>((sum + n / 2) / n);
      }
  return out;
}

TEST(HostSpeedPaths, WholeFactorReductionsAreThePlainBlockMean) {
  freshTestHome();
  struct Case {
    int32_t width, height, toWidth, toHeight;
  };
  // 3:1 both ways, 5:2, 1:3 (one axis kept), one block of 256 pixels (the most that
  // is averaged), 2:2 with odd sizes, and the 4-PiP reduction at a tenth of the size
  // and at full size. Blocks three pixels wide with 1, 2, 5 and 85 rows (255 pixels,
  // the largest sums), and rows of 1, 7, 8, 9, 15, 16 and 17 such blocks: whole groups
  // of blocks and the ones left over.
  const std::vector<Case> cases = {{33, 21, 11, 7},  {35, 14, 7, 7},     {17, 9, 17, 3},
                                   {16, 16, 1, 1},   {22, 18, 11, 9},    {192, 108, 64, 36},
                                   {48, 32, 3, 2},   {1920, 1080, 640, 360}, {3, 3, 1, 1},
                                   {21, 5, 7, 5},    {24, 6, 8, 3},      {27, 15, 9, 3},
                                   {45, 9, 15, 3},   {48, 10, 16, 2},    {51, 170, 17, 2}};
  std::mt19937 random(20240611);
  for (const Case& c : cases)
    for (const int32_t type : {kImageYUVA, kImageMask}) {
      SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " to " << c.toWidth << "x"
                                        << c.toHeight << " type " << type);
      const int32_t bytesPerPixel = type == kImageYUVA ? 4 : 1;
      Image* from = opAllocImage(c.width, c.height, type, 0);
      Image* to = opAllocImage(c.toWidth, c.toHeight, type, 0);
      auto* in = static_cast<uint8_t*>(from->data);
      const size_t count = static_cast<size_t>(c.width) * c.height * bytesPerPixel;
      // Random bytes, the first block all 255 so that the largest sum occurs too.
      for (size_t i = 0; i < count; ++i) in[i] = static_cast<uint8_t>(random());
      for (int32_t y = 0; y < c.height / c.toHeight; ++y)
        std::fill_n(in + static_cast<size_t>(y) * c.width * bytesPerPixel, c.width / c.toWidth * bytesPerPixel, 255);
      ASSERT_EQ(opScaleImage(from, to, 0), 0);
      const std::vector<uint8_t> want = plainBlockMeans(std::vector<uint8_t>(in, in + count), c.width,
                                                        c.height, c.toWidth, c.toHeight, bytesPerPixel);
      const auto* got = static_cast<const uint8_t*>(to->data);
      EXPECT_TRUE(std::equal(want.begin(), want.end(), got));
      opFreeImage(from);
      opFreeImage(to);
    }
  EXPECT_EQ(hostSession().liveImages, 0);
}

// ---------------------------------------------------------------------------
// The clip frame cache under the 4-PiP case's reads.

TEST(HostSpeedPaths, OnlyNoiseFramesAreGeneratedIntoTheCacheAndBothRendersShareThem) {
  freshTestHome();
  // The sources of the 4-PiP case, whose fields are made straight into the reader's
  // field, and a noise clip, whose frames come through the cache.
  hostSession().scenes = {{4097, "Background", "pattern:gradient", 20},
                          {4098, "Bars", "pattern:bars", 20},
                          {4099, "Checker", "pattern:checker", 20},
                          {4100, "Gradient", "pattern:gradient", 20},
                          {4101, "Bars again", "pattern:bars", 20},
                          {4102, "Noise", "pattern:noise", 20}};
  testState.composition.frameWidth = 98;
  testState.composition.frameHeight = 54;
  for (const int32_t frame : {3, 4}) {
    // A progressive frame is rendered for field 2f and again for field 2f + 1.
    for (const uint32_t field : {2u * frame, 2u * frame + 1}) {
      SCOPED_TRACE(field);
      const int64_t before = hostSession().framesDecoded;
      for (const uint32_t clip : {4097u, 4098u, 4099u, 4100u, 4101u, 4102u}) {
        Image* picture =
            fetchClipFrame(&testState, clipFieldAt(findClipById(clip), field), 98, 54, 0);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(patternFrameNumber(picture), frame);
        opFreeImage(picture);
      }
      EXPECT_EQ(hostSession().framesDecoded - before, field % 2 == 0 ? 1 : 0);
    }
  }
  EXPECT_EQ(hostSession().liveImages, 0);
}

}  // namespace

#include "media/pattern.h"

#include <string_view>

#include "host/ug.h"

namespace {

constexpr uint32_t kBlack = 0x10808000u | 0xFF;
constexpr uint32_t kWhite = 0xEB808000u | 0xFF;

uint32_t yuva(int32_t y, int32_t u, int32_t v) {
  return static_cast<uint32_t>(y) << 24 | static_cast<uint32_t>(u) << 16 |
         static_cast<uint32_t>(v) << 8 | 0xFF;
}

int32_t wrap(int64_t value, int32_t size) { return static_cast<int32_t>(((value % size) + size) % size); }

// A well-mixed 32-bit hash of a pixel and a frame (the finaliser of MurmurHash3).
uint32_t mix(uint32_t x, uint32_t y, uint32_t frame) {
  uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u ^ frame * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  return h ^ (h >> 16);
}

// A pattern's rows differ little from one another: each kind writes the first row of
// a range in full, stepping a phase along the columns and wrapping it by hand, scaled
// by 16-bit fixed-point factors (no division per pixel), and makes every further row
// from that one with a copy or one plain operation per word.
void barsRow(int32_t frame, uint32_t* out, int32_t width) {
  static constexpr uint32_t kBars[8] = {0xFFFFFFFF, 0xFFFF00FF, 0x00FFFFFF, 0x00FF00FF,
                                        0xFF00FFFF, 0xFF0000FF, 0x0000FFFF, 0x000000FF};
  uint32_t colours[8];
  for (int i = 0; i < 8; ++i) colours[i] = ugRGB2YUV(kBars[i]);
  const int64_t scale = (int64_t{8} << 16) / width;
  int32_t p = wrap(4LL * frame, width);
  for (int32_t x = 0; x < width; ++x, p = p + 1 == width ? 0 : p + 1)
    out[x] = colours[std::min<int64_t>(7, (p * scale) >> 16)];
}

int32_t gradientU(int32_t y, int32_t height) { return 16 + 224 * y / std::max(1, height - 1); }

void gradientRow(int32_t frame, int32_t y, int32_t height, uint32_t* out, int32_t width) {
  const int32_t u = gradientU(y, height);
  const int64_t scale = (int64_t{219} << 16) / std::max(1, width - 1);
  int32_t p = wrap(4LL * frame, width);
  for (int32_t x = 0; x < width; ++x, p = p + 1 == width ? 0 : p + 1)
    out[x] = yuva(16 + static_cast<int32_t>((p * scale) >> 16), u, 128);
}

// out = (from & keep) ^ flip, word by word: the one operation that makes a further row
// of a gradient (another U) or of a checker (black and white swapped) from the first.
// In chunks of a fixed length, which compilers turn into vector code even at -O2.
void recolourRow(const uint32_t* __restrict from, uint32_t keep, uint32_t flip,
                 uint32_t* __restrict out, int32_t width) {
  constexpr int32_t kChunk = 16;
  int32_t x = 0;
  for (; x + kChunk <= width; x += kChunk)
    for (int32_t k = 0; k < kChunk; ++k) out[x + k] = (from[x + k] & keep) ^ flip;
  for (; x < width; ++x) out[x] = (from[x] & keep) ^ flip;
}

// Rows of a gradient differ only in U.
void withU(const uint32_t* from, int32_t u, uint32_t* out, int32_t width) {
  recolourRow(from, 0xFF00FFFFu, static_cast<uint32_t>(u) << 16, out, width);
}

int32_t checkerSide(int32_t height) { return std::max(2, height / 8); }

bool checkerRowCell(int32_t frame, int32_t y, int32_t height) {
  const int32_t side = checkerSide(height);
  return wrap(static_cast<int64_t>(y) - frame, 2 * side) >= side;
}

void checkerRow(int32_t frame, int32_t y, int32_t height, uint32_t* out, int32_t width) {
  const int32_t side = checkerSide(height);
  const bool rowCell = checkerRowCell(frame, y, height);
  int32_t p = wrap(-static_cast<int64_t>(frame), 2 * side);
  for (int32_t x = 0; x < width; ++x, p = p + 1 == 2 * side ? 0 : p + 1)
    out[x] = (p >= side) != rowCell ? kWhite : kBlack;
}

// A checker row of the other row cell: every black square white and every white one
// black, which flipping the bits where the two colours differ does.
void swapBlackAndWhite(const uint32_t* from, uint32_t* out, int32_t width) {
  recolourRow(from, 0xFFFFFFFFu, kWhite ^ kBlack, out, width);
}

void noiseRow(int32_t frame, int32_t y, uint32_t* out, int32_t width) {
  for (int32_t x = 0; x < width; ++x) {
    const uint32_t h = mix(static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(frame));
    out[x] = yuva(16 + static_cast<int32_t>(h % 220), 128, 128);
  }
}

// The strip's cells, then black to the end of the row.
void stripRow(int32_t frame, uint32_t* out, int32_t width) {
  const int32_t cell = patternCellWidth(width);
  for (int32_t bit = 0; bit < kPatternStripCells; ++bit)
    std::fill_n(out + bit * cell, cell, (frame >> (kPatternStripCells - 1 - bit)) & 1 ? kWhite : kBlack);
  std::fill(out + kPatternStripCells * cell, out + width, kBlack);
}

void copyRow(const uint32_t* from, uint32_t* out, int32_t width) { std::copy_n(from, width, out); }

// Which rows of a frame `height` rows high go where: frame row first + i * step into
// row i of out, for every row of out.
struct FrameRows {
  PixelView out;
  int32_t height;
  int32_t first;
  int32_t step;

  int32_t frameRow(int32_t i) const { return first + i * step; }
};

// Rows i0 .. of out, all below the strip.
void bodyRows(PatternKind kind, int32_t frame, const FrameRows& rows, int32_t i0) {
  const PixelView& out = rows.out;
  if (i0 >= out.height) return;
  const uint32_t* first = out.words(i0);
  const int32_t width = out.width;
  const int32_t y0 = rows.frameRow(i0);
  switch (kind) {
    case PatternKind::kBars:
      barsRow(frame, out.words(i0), width);
      for (int32_t i = i0 + 1; i < out.height; ++i) copyRow(first, out.words(i), width);
      break;
    case PatternKind::kGradient:
      gradientRow(frame, y0, rows.height, out.words(i0), width);
      for (int32_t i = i0 + 1; i < out.height; ++i)
        withU(first, gradientU(rows.frameRow(i), rows.height), out.words(i), width);
      break;
    case PatternKind::kChecker: {
      checkerRow(frame, y0, rows.height, out.words(i0), width);
      const bool firstCell = checkerRowCell(frame, y0, rows.height);
      for (int32_t i = i0 + 1; i < out.height; ++i) {
        if (checkerRowCell(frame, rows.frameRow(i), rows.height) == firstCell) copyRow(first, out.words(i), width);
        else swapBlackAndWhite(first, out.words(i), width);
      }
      break;
    }
    case PatternKind::kNoise:
      for (int32_t i = i0; i < out.height; ++i) noiseRow(frame, rows.frameRow(i), out.words(i), width);
      break;
    case PatternKind::kNone: break;
  }
}

void frameRows(PatternKind kind, int32_t frame, const FrameRows& rows) {
  const PixelView& out = rows.out;
  // A picture too narrow for a cell shows the pattern in the strip's rows as well.
  const int32_t strip = patternCellWidth(out.width) == 0 ? 0 : patternStripRows(rows.height);
  const int32_t stripEnd = std::clamp((strip - rows.first + rows.step - 1) / rows.step, 0, out.height);
  if (stripEnd > 0) stripRow(frame, out.words(0), out.width);
  for (int32_t i = 1; i < stripEnd; ++i) copyRow(out.words(0), out.words(i), out.width);
  bodyRows(kind, frame, rows, stripEnd);
}

}  // namespace

PatternKind patternKind(const std::string& source) {
  if (!isPatternSource(source)) return PatternKind::kNone;
  const std::string_view name = std::string_view(source).substr(std::string_view(kPatternPrefix).size());
  if (name == "bars") return PatternKind::kBars;
  if (name == "gradient") return PatternKind::kGradient;
  if (name == "checker") return PatternKind::kChecker;
  if (name == "noise") return PatternKind::kNoise;
  return PatternKind::kNone;
}

bool patternFieldIsCheap(PatternKind kind) { return kind != PatternKind::kNone && kind != PatternKind::kNoise; }

void patternRows(PatternKind kind, int32_t frame, const PixelView& out, int32_t y0, int32_t y1) {
  const PixelView range{out.row(y0), out.width, std::max(0, y1 - y0), out.lineStride};
  frameRows(kind, frame, {range, out.height, y0, 1});
}

void patternField(PatternKind kind, int32_t frame, const PixelView& field, int32_t parity) {
  frameRows(kind, frame, {field, 2 * field.height, parity, 2});
}

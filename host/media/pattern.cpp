#include "media/pattern.h"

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

// Rows of a gradient differ only in U.
void withU(const uint32_t* from, int32_t u, uint32_t* out, int32_t width) {
  const uint32_t bits = static_cast<uint32_t>(u) << 16;
  for (int32_t x = 0; x < width; ++x) out[x] = (from[x] & 0xFF00FFFFu) | bits;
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
  for (int32_t x = 0; x < width; ++x) out[x] = from[x] ^ (kWhite ^ kBlack);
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

// Rows y0 .. y1 - 1 below the strip.
void bodyRows(PatternKind kind, int32_t frame, const PixelView& out, int32_t y0, int32_t y1) {
  if (y0 >= y1) return;
  const uint32_t* first = out.words(y0);
  const int32_t width = out.width;
  switch (kind) {
    case PatternKind::kBars:
      barsRow(frame, out.words(y0), width);
      for (int32_t y = y0 + 1; y < y1; ++y) copyRow(first, out.words(y), width);
      break;
    case PatternKind::kGradient:
      gradientRow(frame, y0, out.height, out.words(y0), width);
      for (int32_t y = y0 + 1; y < y1; ++y) withU(first, gradientU(y, out.height), out.words(y), width);
      break;
    case PatternKind::kChecker: {
      checkerRow(frame, y0, out.height, out.words(y0), width);
      const bool firstCell = checkerRowCell(frame, y0, out.height);
      for (int32_t y = y0 + 1; y < y1; ++y) {
        if (checkerRowCell(frame, y, out.height) == firstCell) copyRow(first, out.words(y), width);
        else swapBlackAndWhite(first, out.words(y), width);
      }
      break;
    }
    case PatternKind::kNoise:
      for (int32_t y = y0; y < y1; ++y) noiseRow(frame, y, out.words(y), width);
      break;
    case PatternKind::kNone: break;
  }
}

}  // namespace

PatternKind patternKind(const std::string& source) {
  if (!isPatternSource(source)) return PatternKind::kNone;
  const std::string name = source.substr(std::string(kPatternPrefix).size());
  if (name == "bars") return PatternKind::kBars;
  if (name == "gradient") return PatternKind::kGradient;
  if (name == "checker") return PatternKind::kChecker;
  if (name == "noise") return PatternKind::kNoise;
  return PatternKind::kNone;
}

void patternRows(PatternKind kind, int32_t frame, const PixelView& out, int32_t y0, int32_t y1) {
  // A picture too narrow for a cell shows the pattern in the strip's rows as well.
  const int32_t strip = patternCellWidth(out.width) == 0 ? 0 : patternStripRows(out.height);
  const int32_t stripEnd = std::clamp(strip, y0, std::max(y0, y1));
  if (y0 < stripEnd) stripRow(frame, out.words(y0), out.width);
  for (int32_t y = y0 + 1; y < stripEnd; ++y) copyRow(out.words(y0), out.words(y), out.width);
  bodyRows(kind, frame, out, stripEnd, y1);
}

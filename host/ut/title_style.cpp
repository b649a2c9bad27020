/*
 * Reads and writes the two colour words of a style record, low byte first, with one pair of host
 * colours serving records that lack the mark and records newly written.
 */
#include "ut/title_style.h"

#include <cstring>

namespace {

constexpr char kStyleMark[4] = {'S', 'A', 'H', '1'};
// Alpha is the low byte (0x99 is 153), luma the high one.
constexpr TitleColours kHostColours = {0xEB8080FFu, 0x10808099u};

uint32_t wordAt(const UtStyle* style, int32_t offset) {
  const uint8_t* p = style->bytes + offset;
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void putWordAt(UtStyle* style, int32_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) style->bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

TitleColours titleColoursOf(const UtStyle* style) {
  if (!style || std::memcmp(style->bytes + kUtStyleMagicOffset, kStyleMark, 4) != 0) {
    return kHostColours;
  }
  return {wordAt(style, kUtStyleFaceColourOffset), wordAt(style, kUtStyleShadowColourOffset)};
}

void writeHostStyle(UtStyle* style) {
  // Clearing the whole record first makes host styles equal byte for byte, which the title cache's
  // memcmp relies on.
  std::memset(style->bytes, 0, sizeof style->bytes);
  std::memcpy(style->bytes + kUtStyleMagicOffset, kStyleMark, 4);
  putWordAt(style, kUtStyleFaceColourOffset, kHostColours.face);
  putWordAt(style, kUtStyleShadowColourOffset, kHostColours.shadow);
}

/*
 * Fills a caption style block in place for a layer that is being created. The whole block is
 * cleared first and the set words and byte runs go over the zeros, so the memset has to stay ahead
 * of them.
 */
#include "format/default_style.h"

#include <cstring>

#include "composition.h"
#include "format/byte_io.h"

void setDefaultStyle(uint8_t* style) {
  std::memset(style, 0, kCaptionStyleBytes);
  std::memcpy(style, "SAH1", 4);
  putLE32(style + 8, 0x00000020);
  putLE32(style + 12, 0xEB8080FF);  // opaque white face
  putLE32(style + 16, 0xFFFFFFFF);
  putLE32(style + 20, 2);
  putLE32(style + 28, 511);
  putLE32(style + 32, 45);
  putLE32(style + 40, 0x10808099);  // black shadow, alpha 153
  putLE32(style + 56, 0xFFFFFFFF);
  putLE32(style + 460, 112);

  // Media reference of the title library's default texture.
  uint8_t* ref = style + 576;
  const uint8_t head[] = {0x58, 0x54, 0x70, 0x00, 0x00, 0x00, 0xFF, 0xCE};
  std::memcpy(ref, head, sizeof head);
  putLE32(ref + 8, 0x108080FF);  // opaque black
  const uint8_t tail[] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x13, 0x3C, 0x31};
  std::memcpy(ref + 12, tail, sizeof tail);
  const uint8_t at32[] = {0xFF, 0x86, 0x50, 0x90, 0xFF, 0x64, 0xC5, 0x19};
  std::memcpy(ref + 32, at32, sizeof at32);
  const char path[] = "/imagepool/grey/sys/";
  // The literal's terminator is left out of the copy; the zeros from the memset end the path.
  std::memcpy(ref + kMediaNamePathOffset, path, sizeof path - 1);
}

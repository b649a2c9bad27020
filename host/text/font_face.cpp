// Loading font faces with FreeType, one per file and pixel size, kept for the process.
#include <hb-ft.h>

#include <map>
#include <memory>
#include <utility>

#include "text/face.h"

namespace {

FT_Library freetype() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  return library;
}

// Faces live as long as the process: the GUI and the title library hold them freely,
// so the cache is never torn down (not even at exit, when fonts may still be drawn).
std::map<std::pair<std::string, int32_t>, std::unique_ptr<TextFace>>& faceCache() {
  static auto* cache = new std::map<std::pair<std::string, int32_t>, std::unique_ptr<TextFace>>;
  return *cache;
}

// Rounds a 26.6 value up to whole pixels.
int32_t ceilPixels(FT_Pos v) { return static_cast<int32_t>((v + 63) >> 6); }

}  // namespace

TextFace* textOpenFace(const std::string& file, int32_t pixelSize) {
  if (file.empty() || pixelSize <= 0 || !freetype()) return nullptr;
  auto key = std::make_pair(file, pixelSize);
  auto& cache = faceCache();
  if (auto it = cache.find(key); it != cache.end()) return it->second.get();
  FT_Face ft = nullptr;
  if (FT_New_Face(freetype(), file.c_str(), 0, &ft) != 0) return nullptr;
  if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    FT_Done_Face(ft);
    return nullptr;
  }
  auto face = std::make_unique<TextFace>();
  face->file = file;
  face->pixelSize = pixelSize;
  face->ft = ft;
  face->hb = hb_ft_font_create_referenced(ft);
  hb_ft_font_set_load_flags(face->hb, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT);
  face->metrics.ascent = ceilPixels(ft->size->metrics.ascender);
  face->metrics.descent = ceilPixels(-ft->size->metrics.descender);
  face->metrics.lineHeight = face->metrics.ascent + face->metrics.descent;
  TextFace* result = face.get();
  cache.emplace(std::move(key), std::move(face));
  return result;
}

TextFace* textOpenFamily(const std::string& family, int32_t pixelSize, bool bold) {
  return textOpenFace(textFindFontFile(family, bold), pixelSize);
}

TextMetrics textFaceMetrics(const TextFace* face) {
  return face ? face->metrics : TextMetrics{0, 0, 0};
}

// Loading font faces with FreeType, one per file and mode (and pixel size), kept for
// the process.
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

// Pixel faces shape with FreeType's hinted advances at their size.
bool makePixelFace(TextFace* face) {
  if (FT_Set_Pixel_Sizes(face->ft, 0, static_cast<FT_UInt>(face->pixelSize)) != 0) return false;
  face->hb = hb_ft_font_create_referenced(face->ft);
  hb_ft_font_set_load_flags(face->hb, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT);
  const FT_Size_Metrics& m = face->ft->size->metrics;
  face->metrics.ascent = ceilPixels(m.ascender);
  face->metrics.descent = ceilPixels(-m.descender);
  face->metrics.lineHeight = face->metrics.ascent + face->metrics.descent;
  return true;
}

// Scalable faces shape with HarfBuzz's own reading of the font file, unhinted, at
// whatever scale each call asks for.
bool makeScalableFace(TextFace* face) {
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(face->file.c_str());
  hb_face_t* shapeFace = blob ? hb_face_create(blob, 0) : nullptr;
  hb_blob_destroy(blob);
  if (!shapeFace || hb_face_get_glyph_count(shapeFace) == 0) {
    hb_face_destroy(shapeFace);
    return false;
  }
  face->hb = hb_font_create(shapeFace);
  hb_face_destroy(shapeFace);
  return true;
}

// The cached face of the file at pixelSize, 0 for the scalable one.
TextFace* openFace(const std::string& file, int32_t pixelSize) {
  if (file.empty() || pixelSize < 0 || !freetype()) return nullptr;
  auto key = std::make_pair(file, pixelSize);
  auto& cache = faceCache();
  if (auto it = cache.find(key); it != cache.end()) return it->second.get();
  auto face = std::make_unique<TextFace>();
  face->file = file;
  face->pixelSize = pixelSize;
  if (FT_New_Face(freetype(), file.c_str(), 0, &face->ft) != 0) return nullptr;
  if (!(pixelSize > 0 ? makePixelFace(face.get()) : makeScalableFace(face.get()))) {
    FT_Done_Face(face->ft);
    return nullptr;
  }
  TextFace* result = face.get();
  cache.emplace(std::move(key), std::move(face));
  return result;
}

}  // namespace

TextFace* textOpenFace(const std::string& file, int32_t pixelSize) {
  return pixelSize > 0 ? openFace(file, pixelSize) : nullptr;
}

TextFace* textOpenScalableFace(const std::string& file) { return openFace(file, 0); }

TextFace* textOpenFamily(const std::string& family, int32_t pixelSize, bool bold) {
  return textOpenFace(textFindFontFile(family, bold), pixelSize);
}

TextMetrics textFaceMetrics(const TextFace* face) {
  return face ? face->metrics : TextMetrics{0, 0, 0};
}

// Font lookup: the host's text library names the file (through fontconfig); the title
// library opens each file once, unhinted and sized per request, because its pictures
// must scale in proportion to the text size (the GUI's faces are hinted at whole pixels).
#include "ut/title_font.h"

#include <strings.h>

#include <map>
#include <memory>

#include "host/logger.h"
#include "text/text.h"
#include "xc/utf.h"

namespace {

constexpr char kFallbackFamily[] = "DejaVu Sans";

// Every font opened so far, by file, and the font each asked name
// resolved to, so that a name is looked up (and warned about) once.
struct FontCache {
  FT_Library library = nullptr;
  std::map<std::string, std::unique_ptr<TitleFont>> byFile;
  std::map<std::u16string, TitleFont*> byName;
};

// Never destroyed: fonts stay open while the process runs, and the fonts' own
// records are not freed at exit.
FontCache& fontCache() {
  static FontCache* cache = new FontCache;
  return *cache;
}

// Fonts are known by the family names the host offers (those the GUI lists), case
// ignored: fontconfig itself always answers with some font, even for a name it lacks.
bool familyInstalled(const std::string& name) {
  for (const std::string& family : textFontFamilies()) {
    if (strcasecmp(family.c_str(), name.c_str()) == 0) return true;
  }
  return false;
}

TitleFont* openFont(const std::string& file) {
  if (file.empty()) return nullptr;
  FontCache& cache = fontCache();
  if (auto it = cache.byFile.find(file); it != cache.byFile.end()) return it->second.get();
  if (!cache.library && FT_Init_FreeType(&cache.library) != 0) {
    cache.library = nullptr;
    return nullptr;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(cache.library, file.c_str(), 0, &face) != 0) return nullptr;
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
  hb_face_t* shapeFace = blob ? hb_face_create(blob, 0) : nullptr;
  hb_blob_destroy(blob);
  if (!shapeFace || hb_face_get_glyph_count(shapeFace) == 0) {
    hb_face_destroy(shapeFace);
    FT_Done_Face(face);
    return nullptr;
  }
  hb_font_t* shaper = hb_font_create(shapeFace);
  hb_face_destroy(shapeFace);
  auto font = std::make_unique<TitleFont>(TitleFont{face, shaper});
  TitleFont* opened = font.get();
  cache.byFile.emplace(file, std::move(font));
  return opened;
}

}  // namespace

TitleFont* titleFontFor(const std::u16string& name) {
  FontCache& cache = fontCache();
  if (auto it = cache.byName.find(name); it != cache.byName.end()) return it->second;
  std::string utf8;
  utf16ToUtf8(name, &utf8);
  TitleFont* font = !utf8.empty() && familyInstalled(utf8) ? openFont(textFindFontFile(utf8)) : nullptr;
  if (!font) {
    loggerMessage(kLogWarning, __LINE__, "ut", 0, "font \"%s\" is not installed; using %s",
                  utf8.c_str(), kFallbackFamily);
    font = openFont(textFindFontFile(kFallbackFamily));
  }
  if (font) cache.byName.emplace(name, font);
  return font;
}

// Font files and families through fontconfig.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "text/text.h"

namespace {

FcConfig* fontConfig() {
  static FcConfig* config = FcInitLoadConfigAndFonts();
  return config;
}

// The file fontconfig matched for a family and weight: the configuration is loaded
// once, so the match stays, and a match costs far more than the text drawn with it
// (the GUI asks for its font at every label and metric).
std::map<std::pair<std::string, bool>, std::string>& matchedFiles() {
  static auto* files = new std::map<std::pair<std::string, bool>, std::string>;
  return *files;
}

std::string matchFontFile(FcConfig* config, const std::string& family, bool bold) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string file;
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
    file = reinterpret_cast<const char*>(path);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

}  // namespace

std::string textFindFontFile(const std::string& family, bool bold) {
  FcConfig* config = fontConfig();
  if (!config) return {};
  auto key = std::make_pair(family, bold);
  auto& files = matchedFiles();
  if (auto it = files.find(key); it != files.end()) return it->second;
  std::string file = matchFontFile(config, family, bold);
  files.emplace(std::move(key), file);
  return file;
}

std::vector<std::string> textFontFamilies() {
  std::vector<std::string> families;
  FcConfig* config = fontConfig();
  if (!config) return families;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(config, pattern, objects);
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* name = nullptr;
    // The first family name of a font is its own; later ones are aliases.
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch)
      families.emplace_back(reinterpret_cast<const char*>(name));
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  std::sort(families.begin(), families.end());
  families.erase(std::unique(families.begin(), families.end()), families.end());
  return families;
}

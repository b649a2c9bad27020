// Font lookup: the host's text library names the file (through fontconfig) and opens
// it as a scalable face, unhinted and sized per request, because the title library's
// pictures must scale in proportion to the text size (the GUI's faces are hinted at
// whole pixels).
#include "ut/title_font.h"

#include <strings.h>

#include <map>

#include "host/logger.h"
#include "text/text.h"
#include "xc/utf.h"

namespace {

constexpr char kFallbackFamily[] = "DejaVu Sans";

// The face each asked name resolved to, so that a name is looked up (and warned
// about) once. Never destroyed, like the faces.
std::map<std::u16string, TextFace*>& byName() {
  static auto* names = new std::map<std::u16string, TextFace*>;
  return *names;
}

// Fonts are known by the family names the host offers (those the GUI lists), case
// ignored: fontconfig itself always answers with some font, even for a name it lacks.
bool familyInstalled(const std::string& name) {
  for (const std::string& family : textFontFamilies()) {
    if (strcasecmp(family.c_str(), name.c_str()) == 0) return true;
  }
  return false;
}

}  // namespace

TextFace* titleFontFor(const std::u16string& name) {
  auto& names = byName();
  if (auto it = names.find(name); it != names.end()) return it->second;
  std::string utf8;
  utf16ToUtf8(name, &utf8);
  TextFace* font = !utf8.empty() && familyInstalled(utf8) ? textOpenScalableFace(textFindFontFile(utf8)) : nullptr;
  if (!font) {
    loggerMessage(kLogWarning, __LINE__, "ut", 0, "font \"%s\" is not installed; using %s",
                  utf8.c_str(), kFallbackFamily);
    font = textOpenScalableFace(textFindFontFile(kFallbackFamily));
  }
  if (font) names.emplace(name, font);
  return font;
}

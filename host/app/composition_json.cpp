/*
 * Turns a composition into JSON and back by walking the field tables, in which a FieldDef gives a
 * field's name, kind, offset and limits. On export, recordToJson calls fieldToJson for the
 * composition, its layers and their keys. On import, recordFromJson calls fieldFromJson on records
 * that already hold defaults, so a field left out keeps its default. The two switches mirror each
 * other: a form written by one must be readable by the other. Bad input throws through
 * JsonObject::fail, and the catch blocks free what was built so far.
 */
#include "composition_json.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "composition_format.h"
#include "module.h"
#include "core/session.h"
#include "host/ug.h"
#include "tx/media_name.h"
#include "xc/utf.h"

namespace {

// Writes the high half of a byte first, in lower case: 0x3D becomes "3d".
std::string toHex(const uint8_t* bytes, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string out(2 * n, '0');
  for (size_t i = 0; i < n; ++i) {
    out[2 * i] = digits[bytes[i] >> 4];
    out[2 * i + 1] = digits[bytes[i] & 15];
  }
  return out;
}

// Wants exactly two digits per byte, in either case. A bad digit stops it with the bytes before
// already written, so callers must treat false as failure of the whole field.
bool fromHex(const std::string& text, uint8_t* bytes, size_t n) {
  if (text.size() != 2 * n) return false;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < n; ++i) {
    const int hi = nibble(text[2 * i]);
    const int lo = nibble(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[i] = static_cast<uint8_t>(hi << 4 | lo);
  }
  return true;
}

// JSON texts are UTF-8: anything else must travel as hex to come back byte for byte.
bool isUtf8(const std::string& text) {
  // The trip through UTF-16 and back must give the same bytes; a broken sequence fails the
  // conversion or comes back changed.
  std::string back;
  return utf16ToUtf8(utf8ToUtf16(text), &back) && back == text;
}

bool allZero(const uint8_t* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (bytes[i]) return false;
  return true;
}

// Prints the word's top byte first, the order in which parseColour puts it together again. The
// result takes 11 bytes with its terminator.
std::string colourText(uint32_t word) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", word);
  return text;
}

// A text whose array is exactly the string and zeros after it is a JSON string;
// anything else (bytes after the terminator, broken UTF-16) keeps every byte as hex.
Json textToJson(const XChar* chars, size_t count) {
  const size_t len = xcslen(chars);
  bool tailZero = true;
  // One nonzero unit behind the terminator is enough to need the hex form, since a JSON string
  // would lose it.
  for (size_t i = len; i < count; ++i) tailZero = tailZero && chars[i] == 0;
  std::string utf8;
  if (tailZero && utf16ToUtf8(std::u16string(chars, len), &utf8)) return utf8;
  // Units go out low byte first, whatever the machine's order: 0x0041 gives "4100". parseText
  // reads them in the same order.
  std::string bytes(2 * count, '\0');
  for (size_t i = 0; i < count; ++i) {
    bytes[2 * i] = static_cast<char>(chars[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(chars[i] >> 8);
  }
  return Json{{"hex", toHex(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())}};
}

Json fieldToJson(const FieldDef& f, const uint8_t* record) {
  // Values are copied out with memcpy, so a field's offset needs no particular alignment.
  const uint8_t* at = record + f.offset;
  switch (f.type) {
    case FieldType::Int32: { int32_t v; std::memcpy(&v, at, 4); return v; }
    case FieldType::UInt32: { uint32_t v; std::memcpy(&v, at, 4); return v; }
    case FieldType::Int16: { int16_t v; std::memcpy(&v, at, 2); return v; }
    case FieldType::Float64: { double v; std::memcpy(&v, at, 8); return v; }
    case FieldType::Colour: { uint32_t v; std::memcpy(&v, at, 4); return colourText(v); }
    case FieldType::Media: {
      std::string path;
      // An empty name must be caught first, to become null. A path is written when the host can
      // give one in valid UTF-8; any other name keeps its whole record as hex, so nothing is lost.
      if (allZero(at, kMediaNameBytes)) return nullptr;
      if (hostMediaNamePath(at, &path) && isUtf8(path)) return Json{{"path", path}};
      return toHex(at, kMediaNameBytes);
    }
    case FieldType::Text: return textToJson(reinterpret_cast<const XChar*>(at), f.chars);
    case FieldType::Style: {
      uint8_t standard[kCaptionStyleBytes];
      setDefaultStyle(standard);
      // A style equal to the default byte for byte is written as the word, which keeps 2720 digits
      // out of the file.
      if (std::memcmp(standard, at, kCaptionStyleBytes) == 0) return "default";
      return toHex(at, kCaptionStyleBytes);
    }
  }
  return nullptr;
}

Json recordToJson(std::span<const FieldDef> fields, const void* record) {
  Json out = Json::object();
  for (const FieldDef& f : fields) out[f.name] = fieldToJson(f, static_cast<const uint8_t*>(record));
  return out;
}

// Returns the YUVA word to store. "0x3D8BFDFF" is stored as it stands, while {"rgb": "#3D8BFDFF"}
// gives the same number first and then passes through ugRGB2YUV.
uint32_t parseColour(const JsonObject& o, const char* key) {
  const Json& v = o.json.at(key);
  std::string text;
  bool rgb = false;
  if (v.is_string()) {
    text = v.get<std::string>();
  } else if (v.is_object() && v.size() == 1 && v.contains("rgb") && v.at("rgb").is_string()) {
    text = v.at("rgb").get<std::string>();
    rgb = true;
  } else {
    o.fail(key, "must be \"0xYYUUVVAA\" or {\"rgb\": \"#RRGGBBAA\"}");
  }
  const std::string prefix = rgb ? "#" : "0x";
  uint8_t b[4];
  // rfind with position 0 tests whether the text starts with the prefix. It must come before
  // substr, which throws its own exception when the text is shorter than the prefix.
  if (text.rfind(prefix, 0) != 0 || !fromHex(text.substr(prefix.size()), b, 4))
    o.fail(key, rgb ? "must be \"#RRGGBBAA\"" : "must be \"0x\" and eight hex digits");
  const uint32_t word = static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
                        static_cast<uint32_t>(b[2]) << 8 | b[3];
  return rgb ? ugRGB2YUV(word) : word;
}

void parseMedia(const JsonObject& o, const char* key, uint8_t* at) {
  const Json& v = o.json.at(key);
  if (v.is_null()) {
    std::memset(at, 0, kMediaNameBytes);
  } else if (v.is_object() && v.size() == 1 && v.contains("path") && v.at("path").is_string()) {
    const std::string path = v.at("path").get<std::string>();
    if (path.empty() || path[0] != '/') o.fail(key, "path must start with / (below the home folder)");
    if (!hostMediaNameMake(at, path)) o.fail(key, "path is longer than 63 bytes");
  } else if (!v.is_string() || !fromHex(v.get<std::string>(), at, kMediaNameBytes)) {
    o.fail(key, "must be null, {\"path\": \"/imagepool/...\"} or 224 hex digits");
  }
}

void parseText(const JsonObject& o, const FieldDef& f, XChar* chars) {
  const Json& v = o.json.at(f.name);
  // Zeros first: a shorter text then ends in zeros to the end of the array, which textToJson needs
  // to write it as a plain string again.
  std::memset(chars, 0, 2u * f.chars);
  if (v.is_string()) {
    const std::u16string text = utf8ToUtf16(v.get<std::string>());
    // One unit stays free for the terminator: an array of 40 takes at most 39. Units are counted,
    // so a character needing a surrogate pair counts twice.
    if (text.size() >= f.chars)
      o.fail(f.name, "longer than " + std::to_string(f.chars - 1) + " characters");
    std::memcpy(chars, text.data(), 2 * text.size());
    return;
  }
  // fromHex fills 2 * f.chars bytes of this buffer, so a text field longer than kCaptionTextChars
  // would need a larger one.
  uint8_t bytes[2 * kCaptionTextChars];
  if (!v.is_object() || v.size() != 1 || !v.contains("hex") || !v.at("hex").is_string() ||
      !fromHex(v.at("hex").get<std::string>(), bytes, 2u * f.chars))
    o.fail(f.name, "must be a text or {\"hex\": ...} of " + std::to_string(4 * f.chars) + " digits");
  for (uint16_t i = 0; i < f.chars; ++i)
    chars[i] = static_cast<XChar>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  // Hex may fill the whole array; the last unit is forced to zero so that the text still ends
  // inside it.
  chars[f.chars - 1] = 0;
}

// The key must be present, because at() throws otherwise; recordFromJson checks that with has().
void fieldFromJson(const JsonObject& o, const FieldDef& f, uint8_t* record) {
  uint8_t* at = record + f.offset;
  const Json& v = o.json.at(f.name);
  switch (f.type) {
    case FieldType::Int32:
    case FieldType::UInt32: {
      // Signed and unsigned fields share this path, as the cast keeps the bits: -1 is stored as
      // 0xFFFFFFFF and reads back as -1 from an Int32 field.
      const auto n = static_cast<uint32_t>(o.integer(f.name, f.min, f.max));
      std::memcpy(at, &n, 4);
      return;
    }
    case FieldType::Int16: {
      const auto n = static_cast<int16_t>(o.integer(f.name, f.min, f.max));
      std::memcpy(at, &n, 2);
      return;
    }
    case FieldType::Float64: {
      // Whole numbers pass too and are stored as doubles; the table's limits are not applied here.
      if (!v.is_number()) o.fail(f.name, "must be a number");
      const double d = v.get<double>();
      std::memcpy(at, &d, 8);
      return;
    }
    case FieldType::Colour: {
      const uint32_t word = parseColour(o, f.name);
      std::memcpy(at, &word, 4);
      return;
    }
    case FieldType::Media: parseMedia(o, f.name, at); return;
    case FieldType::Text: parseText(o, f, reinterpret_cast<XChar*>(at)); return;
    case FieldType::Style:
      if (v == "default") setDefaultStyle(at);
      else if (!v.is_string() || !fromHex(v.get<std::string>(), at, kCaptionStyleBytes))
        o.fail(f.name, "must be \"default\" or 2720 hex digits");
      return;
  }
}

// Applies every field of the table that the object gives; fails on unknown keys.
void recordFromJson(const JsonObject& o, std::span<const FieldDef> fields, void* record,
                    std::initializer_list<const char*> extra) {
  // Unknown keys are refused before any field is written, so a misspelt name cannot pass silently
  // as a default. `extra` names the members that the caller reads itself.
  for (auto it = o.json.begin(); it != o.json.end(); ++it) {
    bool known = false;
    for (const FieldDef& f : fields) known = known || it.key() == f.name;
    for (const char* e : extra) known = known || it.key() == e;
    if (!known) o.fail(it.key(), "unknown field");
  }
  for (const FieldDef& f : fields)
    if (o.has(f.name)) fieldFromJson(o, f, static_cast<uint8_t*>(record));
}

// Gives an empty name when no scene has the id, which layerFromJson passes on as null.
std::u16string sceneName(int32_t clipId) {
  for (const HostScene& s : hostSession().scenes)
    if (static_cast<int32_t>(s.id) == clipId) return utf8ToUtf16(s.name);
  return u"";
}

Layer* layerFromJson(const JsonObject& o, const Composition& c) {
  // The type and clip are read ahead of the other fields because newLayer needs them to make the
  // layer's defaults. recordFromJson then stores them along with the rest.
  const auto type = static_cast<int32_t>(o.integer("sourceType", 1, 5));
  const std::u16string clip = sceneName(static_cast<int32_t>(o.integer("sourceClipId", INT32_MIN, INT32_MAX, 0)));
  Layer* layer = newLayer(c, type, clip.empty() ? nullptr : clip.c_str());
  if (!layer) o.fail("", "out of memory");
  // Until it is returned the layer belongs to this function, so a failure in any field or key must
  // free it before the exception goes on.
  try {
    recordFromJson(o, layerFields(), layer, {"keyframes"});
    const Json& keys = o.array("keyframes");
    if (keys.empty()) o.fail("keyframes", "a layer needs at least one key");
    for (size_t i = 0; i < keys.size(); ++i) {
      const JsonObject ko = o.element("keyframes", i);
      // These four have no useful default, so a key without one of them is refused.
      for (const char* needed : {"x", "y", "width", "height"})
        if (!ko.has(needed)) ko.fail(needed, "missing");
      Keyframe* key = newKeyframe(c, layer);
      if (!key) ko.fail("", "out of memory");
      // Linked before its fields are read: if one of them fails, the cleanup below reaches the key
      // through its layer.
      lstAddTail(&layer->keyframes, &key->link);
      recordFromJson(ko, keyFields(), key, {});
    }
  } catch (...) {
    freeLayerRecord(layer);
    throw;
  }
  return layer;
}

}  // namespace

Json compositionToJson(const Composition& c) {
  Json out = recordToJson(compositionFields(), &c);
  Json layers = Json::array();
  // The node pointer is used as the record itself, here and for the keys, so the link must stay
  // the first member of both Layer and Keyframe.
  for (ListNode* n = lstFirst(&c.layers); n; n = lstNext(n)) {
    const auto* layer = reinterpret_cast<const Layer*>(n);
    Json lj = recordToJson(layerFields(), layer);
    Json keys = Json::array();
    for (ListNode* k = lstFirst(&layer->keyframes); k; k = lstNext(k))
      keys.push_back(recordToJson(keyFields(), k));
    lj["keyframes"] = keys;
    layers.push_back(lj);
  }
  out["layers"] = layers;
  return out;
}

void compositionFromJson(const Json& json, const std::string& file, Composition* c) {
  const JsonObject top{json, file, ""};
  if (!json.is_object()) top.fail("", "must be a JSON object");
  c->editMode = 1;
  // Cleared so that a media name missing from the JSON means none, and not one left from earlier
  // contents.
  std::memset(&c->backgroundImageName, 0, sizeof c->backgroundImageName);
  std::memset(&c->backgroundAnimName, 0, sizeof c->backgroundAnimName);
  applyDefaultOptions(c);
  try {
    recordFromJson(top, compositionFields(), c, {"layers"});
    // Set after the fields are read, so a version given in the JSON has no effect.
    c->formatVersion = kSettingsVersion;
    // Without a length in the JSON, the effect's present length is taken as the stored one.
    if (!top.has("effectFrames")) c->storedEffectFrames = c->effectFrames;
    if (top.has("layers")) {
      const Json& list = top.array("layers");
      for (size_t i = 0; i < list.size(); ++i) {
        // Layers come after the composition's own fields because newLayer and newKeyframe work
        // from *c. A layer joins the list once complete; until then layerFromJson frees it on
        // failure.
        Layer* layer = layerFromJson(top.element("layers", i), *c);
        lstAddTail(&c->layers, &layer->link);
      }
    }
  } catch (...) {
    freeLayerRecords(&c->layers);
    throw;
  }
  // Comes last, when the options and layers are in place.
  selectStoredPositions(c);
}

// Overwrites *c without freeing layers, so a composition used before must have given them up. The
// list is set up after the assignment, which would wipe it.
bool openComposition(Composition* c) {
  *c = Composition{};
  lstInit(&c->layers);
  c->editMode = 1;
  return readEffectFacts(makeContext(kActionEdit), c) == 0;
}

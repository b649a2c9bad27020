/*
 * Builds a JSON Schema from the field tables that the import also walks, so names and integer
 * ranges come from one place. fieldSchema describes one field, recordSchema gathers a table into
 * an object, and compositionSchema nests keys in layers and layers in the composition. The
 * accepted forms of colours, media, texts and styles are written out by hand here, so a change to
 * the reader in composition_json.cpp needs the same change here.
 */
#include "composition_schema.h"

#include <span>
#include <string>

#include "composition.h"
#include "format/fields.h"
#include "tx/media_name.h"

namespace {

// What the numbered values of the enumerated fields mean; every other number is a
// quantity, a flag (0 off, anything else on) or an id.
struct ValueMeaning {
  // Must match the name in the field table. The record it belongs to is not considered, so fields
  // of the same name in two tables share their meanings.
  const char* field;
  const char* meanings[8];  // of 1, 2, ...; null ends the list
};
// Slots not given are null, which ends the list: borderType fills two and stops at the third.
const ValueMeaning kMeanings[] = {
    {"sourceType", {"scene clip", "still image", "animation", "colour area", "text"}},
    {"backgroundType", {"scene clip", "still image", "animation", "colour", "the host's video under the effect"}},
    {"backgroundFit", {"fill", "stretch", "tile"}},
    {"captionPosition", {"centred", "above", "right", "below", "left"}},
    {"borderType", {"image border", "colour border"}},
    {"kind", {"timed key", "path point (shapes the path only)"}},
    {"segmentType", {"curve to the next point", "straight line to the next point"}},
    {"easeOut", {"none", "soft", "medium", "strong"}},
    {"easeIn", {"none", "soft", "medium", "strong"}},
};

const ValueMeaning* meaningsOf(const char* field) {
  // Compared as strings, since == on two char pointers would compare addresses.
  for (const ValueMeaning& m : kMeanings)
    if (std::string(m.field) == field) return &m;
  return nullptr;
}

// Takes the size in bytes and asks for twice as many digits: 112 bytes give a pattern of 224. Both
// cases are allowed, as in fromHex.
Json hexString(size_t bytes) {
  return Json::object({{"type", "string"}, {"pattern", "^[0-9A-Fa-f]{" + std::to_string(2 * bytes) + "}$"}});
}

// An object of exactly one member, `key`.
Json wrapperOf(const char* key, const Json& member) {
  // The reader also insists on a single member, so further ones are ruled out here.
  return Json::object({{"type", "object"},
                       {"properties", Json::object({{key, member}})},
                       {"required", Json::array({key})},
                       {"additionalProperties", false}});
}

Json fieldSchema(const FieldDef& f) {
  switch (f.type) {
    case FieldType::Int32:
    case FieldType::UInt32:
    case FieldType::Int16: {
      // The same limits that fieldFromJson hands to integer().
      Json s = Json::object({{"type", "integer"}, {"minimum", f.min}, {"maximum", f.max}});
      if (const ValueMeaning* m = meaningsOf(f.name)) {
        Json choices = Json::array();
        // Value v has its text at v - 1, and the test against 8 stops a full list from running
        // past the array. oneOf admits just the values listed, so a new value within a field's
        // range needs its text in kMeanings too.
        for (int v = 1; v <= 8 && m->meanings[v - 1]; ++v)
          choices.push_back(Json::object({{"const", v}, {"title", m->meanings[v - 1]}}));
        s["oneOf"] = choices;
      }
      return s;
    }
    case FieldType::Float64: return Json::object({{"type", "number"}});
    // Either the stored word as "0x" and eight digits, or an RGBA colour in an object, which the
    // import converts.
    case FieldType::Colour: {
      Json word = Json::object({{"type", "string"}, {"pattern", "^0x[0-9A-Fa-f]{8}$"},
                                {"description", "the stored YUVA word"}});
      Json rgb = Json::object({{"type", "string"}, {"pattern", "^#[0-9A-Fa-f]{8}$"}});
      return Json::object({{"oneOf", Json::array({word, wrapperOf("rgb", rgb)})}});
    }
    // The three forms cannot overlap, being a null, an object and a string, so oneOf matches at
    // most one.
    case FieldType::Media: {
      Json none = Json::object({{"type", "null"}, {"description", "no media"}});
      Json path = Json::object({{"type", "string"}, {"pattern", "^/"}, {"maxLength", kHostMediaNamePathMax},
                                {"description", "below the home folder, as /imagepool/..."}});
      Json record = hexString(kMediaNameBytes);
      record["description"] = "the whole media name record, for a name not in the host's plain form";
      return Json::object({{"oneOf", Json::array({none, wrapperOf("path", path), record})}});
    }
    case FieldType::Text: {
      // One unit less than the array, for the terminator.
      Json plain = Json::object({{"type", "string"}, {"maxLength", f.chars - 1},
                                 {"description", "at most this many UTF-16 units"}});
      Json units = wrapperOf("hex", hexString(2u * f.chars));
      units["description"] = "the whole array of 16-bit units, little-endian";
      return Json::object({{"oneOf", Json::array({plain, units})}});
    }
    case FieldType::Style: {
      Json standard = Json::object({{"const", "default"}});
      return Json::object({{"oneOf", Json::array({standard, hexString(kCaptionStyleBytes)})}});
    }
  }
  return Json::object();
}

// additionalProperties turns away names outside `properties`, as the reader does with unknown
// fields. Members that are not in a table must therefore be added to `properties` by the caller.
Json recordSchema(std::span<const FieldDef> fields) {
  Json properties = Json::object();
  for (const FieldDef& f : fields) properties[f.name] = fieldSchema(f);
  return Json::object({{"type", "object"}, {"properties", properties}, {"additionalProperties", false}});
}

}  // namespace

// Works from the inside out: a schema is copied when it is placed in its parent, so key must be
// complete before layer takes it, and layer before composition does.
Json compositionSchema() {
  Json key = recordSchema(keyFields());
  // The four members without which layerFromJson refuses a key.
  key["required"] = Json::array({"x", "y", "width", "height"});
  Json layer = recordSchema(layerFields());
  layer["properties"]["keyframes"] = Json::object({{"type", "array"}, {"minItems", 1}, {"items", key}});
  layer["required"] = Json::array({"sourceType", "keyframes"});
  Json composition = recordSchema(compositionFields());
  composition["properties"]["layers"] = Json::object({{"type", "array"}, {"items", layer}});
  Json schema = Json::object({{"$schema", "https://json-schema.org/draft/2020-12/schema"},
                              {"title", "montavo3 composition"},
                              {"description", "What mo3 import reads and mo3 export writes; a field left out "
                                              "takes the default of a new composition, layer or key."}});
  // Merges the members at the top level; they share no name with the three above, so nothing is
  // overwritten.
  schema.update(composition);
  return schema;
}

// The JSON form keeps every stored byte: texts with bytes after their terminator,
// media records that are not the host's plain form, edited styles, exact angles;
// and the schema that describes it follows the field table.
#include <gtest/gtest.h>

#include <cstring>

#include "composition_json.h"
#include "composition_schema.h"
#include "format/fields.h"
#include "format/settings_codec.h"
#include "model/layers.h"
#include "montavo3.h"
#include "support/composition_fixture.h"
#include "support/test_home.h"

namespace {

TEST(CompositionJson, OddBytesSurviveTheRoundTrip) {
  freshTestHome();
  useFrame(1920, 1080, 50);
  testState.composition.editMode = 1;
  applyDefaultOptions(&testState.composition);
  Layer* layer = addLayer(kSourceText, 1);
  xcscpy(layer->captionText, u"long text here");
  xcscpy(layer->captionText, u"short");  // stale characters stay after the terminator
  layer->captionFont[3] = 0xD800;         // a lone surrogate
  layer->imageName.bytes[5] = 7;
  layer->captionStyle[1000] = 0x5A;
  auto* key = reinterpret_cast<Keyframe*>(lstFirst(&layer->keyframes));
  key->angle = 0.1 + 0.2;

  const Layer before = *layer;
  const Keyframe keyBefore = *key;
  const Json json = compositionToJson(testState.composition);
  const Json& lj = json["layers"][0];
  EXPECT_TRUE(lj["captionText"].is_object());
  EXPECT_TRUE(lj["captionFont"].is_object());
  EXPECT_TRUE(lj["imageName"].is_string());
  EXPECT_TRUE(lj["captionStyle"].is_string());
  EXPECT_NE(lj["captionStyle"], "default");

  compositionFromJson(json, "test.json", &testState.composition);
  ASSERT_EQ(lstCount(&testState.composition.layers), 1);
  const auto* after = reinterpret_cast<Layer*>(lstFirst(&testState.composition.layers));
  EXPECT_EQ(std::memcmp(after->captionText, before.captionText, sizeof before.captionText), 0);
  EXPECT_EQ(std::memcmp(after->captionFont, before.captionFont, sizeof before.captionFont), 0);
  EXPECT_EQ(std::memcmp(&after->imageName, &before.imageName, sizeof before.imageName), 0);
  EXPECT_EQ(std::memcmp(after->captionStyle, before.captionStyle, sizeof before.captionStyle), 0);
  EXPECT_EQ(after->layerId, before.layerId);
  const auto* keyAfter = reinterpret_cast<Keyframe*>(lstFirst(&after->keyframes));
  EXPECT_EQ(keyAfter->angle, keyBefore.angle);
  resetOperatorState(&testState);
}

TEST(CompositionJson, LeftOutFieldsTakeNewLayerAndKeyDefaults) {
  freshTestHome();
  useFrame(720, 576, 80);
  const Json json = Json::parse(R"({"layers": [{"sourceType": 4, "startFrame": 12,
      "keyframes": [{"x": 5, "y": 6, "width": 8, "height": 10}]}]})");
  compositionFromJson(json, "c.json", &testState.composition);
  const auto* layer = reinterpret_cast<Layer*>(lstFirst(&testState.composition.layers));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->endFrame, 79);
  EXPECT_EQ(layer->shadowDistance, 10);
  const auto* key = reinterpret_cast<Keyframe*>(lstFirst(&layer->keyframes));
  EXPECT_EQ(key->frame, 12);  // the layer's start
  EXPECT_EQ(key->keepAspect, 0);  // a colour area
  EXPECT_EQ(key->cropLeft, -1);
  EXPECT_EQ(key->opacity, 255);
  EXPECT_EQ(testState.composition.storedEffectFrames, 80u);  // the project's length
  EXPECT_EQ(testState.composition.currentLayer, layer);
  resetOperatorState(&testState);
}

// Every field of the table is in the schema where the reader looks for it, with the
// JSON type it takes and, for numbers, the range it checks; the meanings given to
// the values of an enumerated field cover exactly that range.
TEST(CompositionSchema, FollowsTheFieldTable) {
  const Json schema = compositionSchema();
  const Json& layer = schema["properties"]["layers"]["items"];
  const Json& key = layer["properties"]["keyframes"]["items"];
  struct Record {
    const char* what;
    std::span<const FieldDef> fields;
    const Json& schema;
    size_t extra;  // members that are not fields: "layers", "keyframes"
  };
  const Record records[] = {{"composition", compositionFields(), schema, 1},
                            {"layer", layerFields(), layer, 1},
                            {"key", keyFields(), key, 0}};
  int enumerated = 0;
  for (const Record& r : records) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.schema["additionalProperties"], false);
    EXPECT_EQ(r.schema["properties"].size(), r.fields.size() + r.extra);
    for (const FieldDef& f : r.fields) {
      SCOPED_TRACE(f.name);
      ASSERT_TRUE(r.schema["properties"].contains(f.name));
      const Json& s = r.schema["properties"][f.name];
      const bool number = f.type == FieldType::Int32 || f.type == FieldType::UInt32 || f.type == FieldType::Int16;
      if (number) {
        EXPECT_EQ(s["type"], "integer");
        EXPECT_EQ(s["minimum"].get<int64_t>(), f.min);
        EXPECT_EQ(s["maximum"].get<int64_t>(), f.max);
      }
      if (f.type == FieldType::Float64) {
        EXPECT_EQ(s["type"], "number");
      } else if (!number) {
        EXPECT_TRUE(s.contains("oneOf"));  // a text, colour, media name or style in one of its forms
      }
      if (number && s.contains("oneOf")) {
        ++enumerated;
        const Json& choices = s["oneOf"];
        ASSERT_EQ(static_cast<int64_t>(choices.size()), f.max - f.min + 1);
        for (size_t i = 0; i < choices.size(); ++i) {
          EXPECT_EQ(choices[i]["const"].get<int64_t>(), f.min + static_cast<int64_t>(i));
          EXPECT_FALSE(choices[i]["title"].get<std::string>().empty());
        }
      }
    }
  }
  EXPECT_EQ(enumerated, 9);  // sourceType, backgroundType, backgroundFit, captionPosition, borderType, kind,
                             // segmentType, easeOut, easeIn
  EXPECT_EQ(layer["required"], Json::array({"sourceType", "keyframes"}));
  EXPECT_EQ(key["required"], Json::array({"x", "y", "width", "height"}));
}

}  // namespace

// The archive layer records on any bytes, read as a composition archive (version,
// background, count, layers) and as a move archive (version, one layer), as the
// module reads them: the keys once the layer's span is inside the effect.
#include <cstdint>
#include <cstdlib>

#include "composition_format.h"
#include "fuzz_home.h"

namespace {

// A 720 x 576 effect of 100 frames; a layer over all of it, of a 320 x 240 source.
constexpr ArchiveWholes kWholes{720, 576, 100, 100, 320, 240};

// One layer record; false when the bytes hold none.
bool readLayer(ByteReader* in, uint32_t version, const char* path) {
  uint32_t keys = 0;
  Layer* layer = readArchiveLayerFields(in, version, kWholes, &keys, path);
  if (!layer) return false;
  // The module places the layer inside the effect before it reads the keys.
  layer->startFrame = 0;
  layer->endFrame = kWholes.layerSpan - 1;
  const bool read = readArchiveKeys(in, version, keys, kWholes, layer, path);
  freeLayerRecord(layer);
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzHome();
  {
    ByteReader in{data, size};
    const uint32_t version = archiveReadVersion(static_cast<uint32_t>(in.le(4)));
    Composition background{};
    readArchiveFields(compositionFields(), version, ArchiveWholes{}, &in, &background);
    const auto count = static_cast<uint32_t>(in.le(4));
    if (in.ok && count <= in.left() / smallestArchiveLayer(version))
      for (uint32_t i = 0; i < count && readLayer(&in, version, "fuzz.moc"); ++i) {
      }
  }
  {
    ByteReader in{data, size};
    const uint32_t version = archiveReadVersion(static_cast<uint32_t>(in.le(4)));
    readLayer(&in, version, "fuzz.mom");
  }
  return 0;
}

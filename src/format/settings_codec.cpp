// Reading and writing the settings file. The whole file is read into memory and
// parsed with bounds checks, so a truncated or corrupt file can never make the
// reader allocate for counts the file cannot hold.
#include "format/settings_codec.h"

#include <vector>

#include "format/byte_io.h"
#include "format/fields.h"
#include "format/file_io.h"
#include "format/records.h"
#include "format/settings_path.h"
#include "host/main.h"
#include "host/nxtl.h"
#include "host/ug.h"
#include "operator_log.h"

namespace {

// The keyframe record's size in the settings file, the same in every version so far; it must equal
// the sum of the rows in keyFields().
constexpr size_t kKeyBytes = 60;

// Version 0 is read as 1, and a number above kSettingsVersion is read with the newest known
// layout.
uint32_t effectiveVersion(uint32_t version) {
  if (version < 1) return 1;
  return version > kSettingsVersion ? kSettingsVersion : version;
}

// Reads one layer record and its keys; null after logging what went wrong.
Layer* readLayer(ByteReader* in, uint32_t version, const char* path) {
  Layer* layer = allocLayerRecord();
  if (!layer) {
    MO3_ERROR("out of memory reading %s", path);
    return nullptr;
  }
  readFields(layerFields(), version, in, layer);
  // Runs after the whole record is read, since it compares several fields with each other.
  applyLoadCorrections(layer);
  const auto keyCount = static_cast<uint32_t>(in->le(4));
  // Dividing the bytes left avoids the overflow a multiplication could bring. With 6000 bytes left
  // at most 100 keys fit, so a count of 1000 is refused before any key is allocated.
  if (!in->ok || keyCount > in->left() / kKeyBytes) {
    MO3_ERROR("settings file %s is cut short in a layer record", path);
    freeLayerRecord(layer);
    return nullptr;
  }
  for (uint32_t k = 0; k < keyCount; ++k) {
    Keyframe* key = allocKeyRecord();
    if (!key) {
      MO3_ERROR("out of memory reading %s", path);
      freeLayerRecord(layer);
      return nullptr;
    }
    readFields(keyFields(), version, in, key);
    // Linked at once, so that freeLayerRecord also releases the earlier keys if a later allocation
    // fails.
    lstAddTail(&layer->keyframes, &key->link);
  }
  layer->boxValid = 0;
  layer->path = nullptr;
  return layer;
}

// Appends layers to c->layers, which should be empty beforehand. On false the composition is left
// partly filled, and the caller has to reset it.
bool parseSettings(const std::vector<uint8_t>& bytes, const char* path, Composition* c) {
  ByteReader in{bytes.data(), bytes.size()};
  if (bytes.size() < 4) {
    MO3_ERROR("settings file %s is cut short in its header", path);
    return false;
  }
  // Looks at the version without moving the reader, because formatVersion is itself the first row
  // that readFields reads.
  const uint32_t version = effectiveVersion(getLE32(bytes.data()));
  readFields(compositionFields(), version, &in, c);
  const auto layerCount = static_cast<uint32_t>(in.le(4));
  // Even a layer without keys takes its record plus the four bytes of its key count.
  const size_t smallestLayer = recordBytes(layerFields(), version) + 4;
  if (!in.ok || layerCount > in.left() / smallestLayer) {
    MO3_ERROR("settings file %s is cut short in its header", path);
    return false;
  }
  for (uint32_t i = 0; i < layerCount; ++i) {
    Layer* layer = readLayer(&in, version, path);
    if (!layer) return false;
    lstAddTail(&c->layers, &layer->link);
  }
  selectStoredPositions(c);
  return true;
}

template <typename T>
int32_t positionOf(const ListHeader& list, const T* item) {
  int32_t n = 0;
  // Counts from 0; an item that is not in the list gives the list's length.
  for (ListNode* node = lstFirst(&list); node; node = lstNext(node), ++n)
    if (node == &item->link) return n;
  return n;
}

}  // namespace

// A border or shadow that is switched on gets at least a width or distance of 1, and a layer with
// screenBlend loses its border.
void applyLoadCorrections(Layer* layer) {
  if (isSet(layer->borderOn) && layer->borderWidth == 0) layer->borderWidth = 1;
  if (isSet(layer->shadowOn) && layer->shadowDistance == 0) layer->shadowDistance = 1;
  if (isSet(layer->screenBlend)) layer->borderOn = 0;
}

// Needs effectFrames and storyboardUse to be set already. It leaves editMode and the two
// background media names alone.
void applyDefaultOptions(Composition* c) {
  freeLayerRecords(&c->layers);
  c->formatVersion = kSettingsVersion;
  c->storedEffectFrames = c->effectFrames;
  c->compositionId = nxtlGetUniqueID();
  c->fastPreview = 1;
  c->showLayerNumbers = 1;
  c->gridOn = c->sizeGridOn = c->angleSnapOn = 0;
  c->gridStepX = c->gridStepY = c->sizeStepX = c->sizeStepY = 10;
  c->angleStep = 10;
  if (isSet(c->storyboardUse)) {
    c->backgroundType = kBackgroundHostVideo;
    c->backgroundClipId = 0;
  } else {
    c->backgroundType = kBackgroundClip;
    c->backgroundClipId = static_cast<int32_t>(mainGetActSceneID());
  }
  c->backgroundFit = 1;
  c->tileScale = 0;
  c->panX = c->panY = -1;
  c->backgroundImageChosen = 0;
  c->backgroundAnimChosen = 0;
  c->backgroundColour = ugRGB2YUV(0x000000FF);
  c->selectedLayer = c->selectedKey = 0;
  // The layers were freed above, so the old selection would point at released memory.
  c->currentLayer = nullptr;
  c->currentKeyframe = nullptr;
  c->currentFrame = 0;
}

void selectStoredPositions(Composition* c) {
  // Stored positions count from 0 and may be anything a file holds, up to INT32_MAX.
  c->currentLayer = c->selectedLayer >= 0 && c->selectedLayer < lstCount(&c->layers)
                        ? reinterpret_cast<Layer*>(lstGetNth(&c->layers, c->selectedLayer + 1))
                        : nullptr;
  c->currentKeyframe = nullptr;
  c->currentFrame = 0;
  if (!c->currentLayer) return;
  // The range test comes before the + 1, which turns the stored position into the list's count
  // from 1, so INT32_MAX cannot overflow.
  ListNode* key = c->selectedKey >= 0 && c->selectedKey < lstCount(&c->currentLayer->keyframes)
                       ? lstGetNth(&c->currentLayer->keyframes, c->selectedKey + 1)
                       : nullptr;
  // A key position out of range falls back to the first key, while a layer position out of range
  // selects nothing.
  if (!key) key = lstFirst(&c->currentLayer->keyframes);
  c->currentKeyframe = reinterpret_cast<Keyframe*>(key);
  if (c->currentKeyframe) c->currentFrame = c->currentKeyframe->frame;
}

// No selected layer is stored as the layer count: with 3 layers that is 3, which
// selectStoredPositions finds out of range and turns back into no selection.
void storeSelectionPositions(Composition* c) {
  c->selectedLayer = c->currentLayer ? positionOf(c->layers, c->currentLayer) : lstCount(&c->layers);
  if (!c->currentLayer) c->selectedKey = 0;
  else if (!c->currentKeyframe) c->selectedKey = lstCount(&c->currentLayer->keyframes);
  else c->selectedKey = positionOf(c->currentLayer->keyframes, c->currentKeyframe);
}

// Returns 0 when the file was read and -1 when the composition holds the defaults instead.
int32_t readSettingsFileFrom(Composition* c, const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!path.empty() && readWholeFile(path, &bytes) == 0) {
    // The defaults keep these three as they were before reading, so a read that
    // fails halfway must not leave them changed.
    const int32_t editMode = c->editMode;
    const TxName imageName = c->backgroundImageName;
    const TxName animName = c->backgroundAnimName;
    if (parseSettings(bytes, path.c_str(), c)) return 0;
    c->editMode = editMode;
    c->backgroundImageName = imageName;
    c->backgroundAnimName = animName;
  }
  // Also frees the layers that a failed parse had already added.
  applyDefaultOptions(c);
  return -1;
}

// Reports success either way, because an effect without a readable settings file simply starts
// with the defaults.
int32_t readSettingsFile(Composition* c) {
  readSettingsFileFrom(c, settingsFilePath(*c));
  return 0;
}

int32_t writeSettingsFile(Composition* c, const std::string& path, std::string* reason) {
  if (path.empty()) {
    if (reason) *reason = "this effect has no settings file";
    MO3_ERROR("no settings file to write");
    return -1;
  }
  // writeFields puts out the newest layout, so a version kept from an older file would make the
  // next read go wrong.
  c->formatVersion = kSettingsVersion;
  ByteWriter out;
  writeFields(compositionFields(), c, &out);
  out.le(static_cast<uint32_t>(lstCount(&c->layers)), 4);
  for (ListNode* n = lstFirst(&c->layers); n; n = lstNext(n)) {
    const auto* layer = reinterpret_cast<const Layer*>(n);
    writeFields(layerFields(), layer, &out);
    out.le(static_cast<uint32_t>(lstCount(&layer->keyframes)), 4);
    // The node pointer is passed as the record itself, which requires link to be the keyframe's
    // first member.
    for (ListNode* k = lstFirst(&layer->keyframes); k; k = lstNext(k))
      writeFields(keyFields(), k, &out);
  }
  // The file is touched only after the whole content has been built in memory.
  return replaceFile(path, out.bytes, reason);
}

// Brings the stored length and selection up to date first; writeSettingsFile writes those fields
// as it finds them.
int32_t saveSettingsFileAs(Composition* c, const std::string& path, std::string* reason) {
  c->storedEffectFrames = c->effectFrames;
  storeSelectionPositions(c);
  return writeSettingsFile(c, path, reason);
}

int32_t saveSettingsFile(Composition* c, std::string* reason) {
  return saveSettingsFileAs(c, settingsFilePath(*c), reason);
}

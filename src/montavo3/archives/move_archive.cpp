// Move archives: one layer, to be added to a composition or to give a layer its motion.
#include <string>
#include <vector>

#include "archives/archive_change.h"
#include "archives/archive_files.h"
#include "archives/archive_format.h"
#include "archives/archives.h"
#include "archives/motion_copy.h"
#include "format/fields.h"
#include "model/layers.h"
#include "montavo3.h"
#include "operator_log.h"

int32_t saveMoveArchive(OperatorState* state, const Layer* layer) {
  if (!layer) {
    MO3_ERROR("there is no current layer to save the move of");
    return -1;
  }
  // Writes a four-byte version and a single layer record, the order loadMoveArchive reads. The
  // function runs only once a name has been chosen.
  return saveArchive(state, kMoveArchive, [state, layer](ByteWriter* out) {
    out->le(kArchiveVersion, 4);
    return writeArchiveLayer(state, layer, out);
  });
}

int32_t deleteMoveArchive(OperatorState* state) { return deleteArchive(state, kMoveArchive); }

void loadMoveArchive(OperatorState* state, Layer* currentLayer, int32_t flag) {
  std::vector<uint8_t> bytes;
  std::string path;
  if (readChosenArchive(state, kMoveArchive, &bytes, &path) != 0) return;
  ByteReader in{bytes.data(), bytes.size()};
  const uint32_t version = archiveReadVersion(static_cast<uint32_t>(in.le(4)));
  Layer* target = flag == 1 ? currentLayer : nullptr;
  const auto effectFrames = static_cast<int32_t>(state->composition.effectFrames);
  // The end frame is inclusive: an effect of 100 frames gives the span 0 to 99.
  const FrameSpan span = target ? FrameSpan{target->startFrame, target->endFrame}
                                : FrameSpan{0, effectFrames - 1};
  Layer* loaded = readArchiveLayer(state, &in, version, &span, path.c_str());
  if (!loaded) return;
  // Comes after the reading, so a bad archive never starts a change. Until the layer is placed it
  // belongs to this function, which must free it when the change cannot start.
  if (!startArchiveChange(state)) {
    freeLayer(loaded);
    return;
  }
  if (target) {
    applyMotion(state, target, loaded, kMotionDropsCrop);
    // The target received copies of the keys, so the loaded layer is still owned here.
    freeLayer(loaded);
  } else {
    // The composition owns the layer from here on, so this branch must not free it.
    lstAddTail(&state->composition.layers, &loaded->link);
    target = loaded;
  }
  finishArchiveChange(state, target);
}

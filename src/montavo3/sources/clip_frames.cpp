#include "sources/clip_frames.h"

#include "geometry/scaled_copy.h"
#include "host/nxtl.h"
#include "host/um.h"
#include "montavo3.h"
#include "operator_log.h"

namespace {

// The reader mode every field read passes: the hardware mode when a board is present.
int32_t readerMode() {
  return (nxtlGetHardwareStatus() & kNxtlHardwarePresent) ? kUmModeHardware : kUmModeNormal;
}

// The two fields from clipField on, interleaved in the clips' field order.
Image* readFrame(OperatorState* state, UmReader* reader, int32_t clipField) {
  const int32_t mode = readerMode();
  Image* first = opAllocImage(state->composition.frameWidth, state->composition.frameHeight / 2,
                              kImageYUVA, 0);
  Image* second = opAllocImage(state->composition.frameWidth, state->composition.frameHeight / 2,
                               kImageYUVA, 0);
  Image* frame = nullptr;
  if (!first || !second) {
    MO3_ERROR("no memory for the fields of a clip frame");
  } else if (umGetField(reader, first, mode, clipField) == -1 ||
             umGetField(reader, second, mode, clipField + 1) == -1) {
    MO3_ERROR("cannot read clip fields %d and %d", clipField, clipField + 1);
  } else {
    frame = umGetFirstFieldStatus() == 0 ? opMakeFrame(first, second, 0, 0)
                                         : opMakeFrame(second, first, 0, 0);
    if (!frame) MO3_ERROR("no memory for a clip frame");
  }
  opFreeImage(first);
  opFreeImage(second);
  return frame;
}

}  // namespace

NslAVRecord* findClipById(uint32_t id) {
  for (NslAVRecord* scene = nslGetFirstScene(); scene; scene = nslGetNextScene(scene))
    if (nslAVRecordGetUniqueID(scene) == id) return scene;
  return nullptr;
}

int32_t clipFieldAt(NslAVRecord* scene, uint32_t field) {
  const int64_t fields = 2 * static_cast<int64_t>(nslGetTrimmedAVRecordLength(scene));
  if (fields <= 0) {
    MO3_ERROR("the clip has no frames");
    return -1;
  }
  // Taking off the clip's length while the field lies beyond it is the remainder.
  const int64_t f = static_cast<int64_t>(field) % fields;
  const int32_t frame = nslGetVideoFrameOffset(scene, static_cast<int32_t>(f / 2));
  if (frame == -1) {
    MO3_ERROR("the clip has no frame at field %u", field);
    return -1;
  }
  return 2 * frame;
}

Image* fetchClipFrame(OperatorState* state, int32_t clipField, int32_t width, int32_t height,
                      int32_t deinterlace) {
  UmReader* reader = umOpen(0, 0);
  if (!reader) {
    MO3_ERROR("the host's clip reader is not available");
    return nullptr;
  }
  Image* frame = readFrame(state, reader, clipField);
  if (!frame) return nullptr;
  if (isSet(deinterlace) && !isSet(state->render.frameNoDeinterlace)) opDeInterlace(frame, 0, 0);
  if (frame->width == width && frame->height == height) return frame;
  Image* scaled = scaledCopy(frame, width, height);
  opFreeImage(frame);
  return scaled;
}

Image* fetchClipStill(OperatorState* state, int32_t clipField, int32_t width, int32_t height) {
  Image* frame = fetchClipFrame(state, clipField, state->composition.frameWidth,
                                state->composition.frameHeight, 1);
  if (!frame) return nullptr;
  Image* still = scaledCopy(frame, width, height);
  opFreeImage(frame);
  return still;
}

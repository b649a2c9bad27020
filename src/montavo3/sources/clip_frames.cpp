#include "sources/clip_frames.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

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

bool smoothsFields(const OperatorState* state, int32_t deinterlace) {
  return isSet(deinterlace) && !isSet(state->render.frameNoDeinterlace);
}

// Reads field `number` into the frame's rows of the parity (0 even, 1 odd). The reader
// writes straight into those rows through a record that steps two rows at a time;
// where that step does not fit the record's 16-bit line stride, the field is read
// into a picture of its own and its rows copied.
bool readFieldRows(UmReader* reader, int32_t mode, Image* frame, int32_t parity, int32_t number) {
  const auto row = [frame](int32_t y) {
    return static_cast<uint8_t*>(frame->data) + static_cast<ptrdiff_t>(y) * frame->lineStride;
  };
  if (2 * frame->lineStride <= INT16_MAX) {
    Image rows = *frame;
    rows.data = row(parity);
    rows.height = static_cast<int16_t>(frame->height / 2);
    rows.lineStride = static_cast<int16_t>(2 * frame->lineStride);
    return umGetField(reader, &rows, mode, number) != -1;
  }
  Image* field = opAllocImage(frame->width, frame->height / 2, kImageYUVA, 0);
  const bool read = field && umGetField(reader, field, mode, number) != -1;
  for (int32_t y = 0; read && y < field->height; ++y)
    std::memcpy(row(2 * y + parity), static_cast<const uint8_t*>(field->data) + static_cast<ptrdiff_t>(y) * field->lineStride,
                static_cast<size_t>(field->lineStride));
  opFreeImage(field);
  return read;
}

// The two fields from clipField on, read into the frame's rows in the clips' field order.
int32_t readFrameInto(UmReader* reader, int32_t clipField, Image* frame) {
  const int32_t mode = readerMode();
  const int32_t firstParity = umGetFirstFieldStatus() == 0 ? 0 : 1;
  if (readFieldRows(reader, mode, frame, firstParity, clipField) &&
      readFieldRows(reader, mode, frame, 1 - firstParity, clipField + 1))
    return 0;
  MO3_ERROR("cannot read clip fields %d and %d", clipField, clipField + 1);
  return -1;
}

UmReader* openReader() {
  UmReader* reader = umOpen(0, 0);
  if (!reader) MO3_ERROR("the host's clip reader is not available");
  return reader;
}

// The two fields from clipField on, interleaved, in a new picture.
Image* readFrame(OperatorState* state, UmReader* reader, int32_t clipField) {
  Image* frame = opAllocImage(state->composition.frameWidth, clipFrameHeight(state->composition),
                              kImageYUVA, 0);
  if (!frame) {
    MO3_ERROR("no memory for a clip frame");
    return nullptr;
  }
  if (readFrameInto(reader, clipField, frame) == 0) return frame;
  opFreeImage(frame);
  return nullptr;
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

int32_t clipFrameHeight(const Composition& c) { return c.frameHeight / 2 * 2; }

int32_t readClipFrameInto(int32_t clipField, Image* frame) {
  UmReader* reader = openReader();
  return reader ? readFrameInto(reader, clipField, frame) : -1;
}

Image* fetchClipFrame(OperatorState* state, int32_t clipField, int32_t width, int32_t height,
                      int32_t deinterlace) {
  UmReader* reader = openReader();
  if (!reader) return nullptr;
  Image* frame = readFrame(state, reader, clipField);
  if (!frame) return nullptr;
  if (smoothsFields(state, deinterlace)) opDeInterlace(frame, 0, 0);
  if (frame->width == width && frame->height == height) return frame;
  Image* scaled = scaledCopy(frame, width, height);
  opFreeImage(frame);
  return scaled;
}

CachedPictureKey clipFrameKey(const OperatorState* state, int32_t clipField, int32_t width,
                              int32_t height, int32_t deinterlace) {
  CachedPictureKey key{};
  key.kind = kCachedFrame;
  key.clipField = clipField;
  key.smoothed = smoothsFields(state, deinterlace) ? 1 : 0;
  key.sourceWidth = key.width = width;
  key.sourceHeight = key.height = height;
  return key;
}

Image* fetchClipStill(OperatorState* state, int32_t clipField, int32_t width, int32_t height) {
  Image* frame = fetchClipFrame(state, clipField, state->composition.frameWidth,
                                state->composition.frameHeight, 1);
  if (!frame) return nullptr;
  Image* still = scaledCopy(frame, width, height);
  opFreeImage(frame);
  return still;
}

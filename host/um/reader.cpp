// The motion-clip reader: fields of the project's clips by global field number.
// Field 2f and 2f + 1 are the two fields of global frame f, cut from one decoded
// frame at twice the field image's height.
#include "core/session.h"
#include "host/um.h"
#include "media/clip_frames.h"
#include "media/view.h"
#include "nsl/clip_layout.h"

struct UmReader {
  int32_t unused;
};

namespace {

UmReader gReader;  // the host has one reader, never released

}  // namespace

UmReader* umOpen(int32_t, int32_t) { return &gReader; }

int32_t umGetFirstFieldStatus() { return hostSession().lowerFieldFirst ? 1 : 0; }

int32_t umGetField(UmReader* reader, Image* field, int32_t mode, int32_t fieldNumber) {
  try {
    if (reader != &gReader || !field || !field->data || field->type != kImageYUVA ||
        fieldNumber < 0 || (mode != kUmModeNormal && mode != kUmModeHardware))
      return -1;
    HostSession& s = hostSession();
    ++s.fieldsRead;
    if (mode == kUmModeHardware) ++s.fieldsReadInHardwareMode;
    ClipRange clip;
    int32_t clipFrame;
    if (!hostClipAtFrame(fieldNumber / 2, &clip, &clipFrame)) return -1;
    // The upper field holds the frame's even lines.
    const int32_t parity = (fieldNumber & 1) ^ (s.lowerFieldFirst ? 1 : 0);
    if (!mediaClipField(clip.scene->source, clipFrame, parity, viewOf(field))) return -1;
    return 0;
  } catch (...) {
    return -1;
  }
}

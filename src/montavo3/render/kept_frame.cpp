#include "render/kept_frame.h"

#include "montavo3.h"
#include "render/field_output.h"

namespace {

// Whether composing the frame takes an animation's next image. Every composition moves
// the animations on by one image (the first field shows one image, the second the
// next), so such a frame is composed again for its other field.
bool takesAnimationImage(const Composition& c, uint32_t field) {
  if (c.backgroundType == kBackgroundAnim) return true;
  const auto t = static_cast<int32_t>(field / 2);
  for (const ListNode* node = lstFirst(&c.layers); node; node = lstNext(node)) {
    const auto* layer = reinterpret_cast<const Layer*>(node);
    if (layer->sourceType == kSourceAnim && t >= layer->startFrame && t <= layer->endFrame) return true;
  }
  return false;
}

}  // namespace

Image* renderFullField(OperatorState* state, uint32_t fieldNumber, int32_t parity) {
  RenderState& r = state->render;
  int16_t width = 0, height = 0;
  fullFrameSize(state->composition, &width, &height);
  if (!r.keptFrame || r.keptFrameField != fieldNumber || r.keptFrame->width != width ||
      r.keptFrame->height != height) {
    releaseKeptFrame(state);
    Image* frame = renderFullFrame(state, fieldNumber);
    if (!frame) return nullptr;
    if (takesAnimationImage(state->composition, fieldNumber)) {
      Image* field = opMakeField(frame, 0, parity);
      opFreeImage(frame);
      return field;
    }
    r.keptFrame = frame;
    r.keptFrameField = fieldNumber;
  }
  return opMakeField(r.keptFrame, 0, parity);
}

void releaseKeptFrame(OperatorState* state) {
  if (state->render.keptFrame) opFreeImage(state->render.keptFrame);
  state->render.keptFrame = nullptr;
}

/*
 * Derives an 8-bit mask from a disc image in the resource table and leaves it in the render state
 * for releaseBorderBrush.
 */
#include "host/op.h"
#include "host/res.h"
#include "lifecycle/host_facts.h"
#include "montavo3.h"
#include "operator_log.h"

namespace {
constexpr int32_t kBrushImage = 109;
}

int32_t makeBorderBrush(OperatorState* state, ResImageTable* images) {
  const ResImage* disc = images ? resGetImage(images, kBrushImage) : nullptr;
  if (!disc) {
    MO3_ERROR("image %d of the image table is missing", kBrushImage);
    return -1;
  }
  Image* brush = opAllocImage(disc->width, disc->height, kImageMask, 0);
  if (!brush) {
    MO3_ERROR("no memory for the border brush");
    return -1;
  }
  auto* out = static_cast<uint8_t*>(brush->data);
  const int32_t count = disc->width * disc->height;
  // Only a pixel equal to 255 becomes 0; even 254 turns into 255.
  for (int32_t i = 0; i < count; ++i) out[i] = disc->pixels[i] == 255 ? 0 : 255;
  state->render.borderBrush = brush;
  return 0;
}

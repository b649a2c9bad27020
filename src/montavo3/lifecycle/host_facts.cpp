/*
 * Brings the host's facts into the operator's state. readHostFacts reads the effect facts first,
 * since the storyboard flag and operator handle in them decide whether the storyboard is searched
 * and for whom. A field picture is then allocated only to read its measures, and freed.
 */
#include "lifecycle/host_facts.h"

#include <cstdlib>

#include "format/effect_facts.h"
#include "host/nsl.h"
#include "host/op.h"
#include "montavo3.h"
#include "operator_log.h"

namespace {

// Finds this instance's long effect on the storyboard and takes its start frame.
int32_t findStoryboardPlace(OperatorState* state, int32_t operatorHandle) {
  NslSBScene* cursor = nslSBAllocScene();
  if (!cursor) {
    MO3_ERROR("no storyboard cursor");
    return -1;
  }
  // Stays -1 unless a scene matches, so that every way out of the loop reaches the one
  // nslSBFreeScene.
  int32_t result = -1;
  for (int32_t more = nslSBGetFirstScene(cursor); more != -1; more = nslSBGetNextScene(cursor)) {
    NslSBSceneInfo info{};
    if (nslSBGetSceneInfo(cursor, &info) != 0 || !info.longEffect) continue;
    if (nslSBLongFXGetOperator(info.longEffect) == operatorHandle) {
      state->composition.effectStartFrame = nslSBLongFXGetAbsolutePos(info.longEffect);
      result = 0;
      break;
    }
  }
  nslSBFreeScene(cursor);
  if (result != 0) MO3_ERROR("operator %d is not on the storyboard", operatorHandle);
  return result;
}

}  // namespace

void takeHostHome(OperatorState* state) {
  const char* home = std::getenv("KVHOME");
  // A std::string cannot be assigned a null pointer, hence the empty string.
  state->home = home ? home : "";
}

int32_t readHostFacts(OperatorState* state, const OperatorContext* context, bool forEditor) {
  Composition& c = state->composition;
  if (readEffectFacts(*context, &c) != 0) return -1;
  if (isSet(c.storyboardUse) && findStoryboardPlace(state, c.operatorHandle) != 0) return -1;

  Image* field = opAllocImage(-1, -1, kImageYUVA, 0);
  if (!field) {
    MO3_ERROR("the host gives no field picture");
    return -1;
  }
  c.frameAspect = field->pixelAspect;
  if (forEditor) {
    c.frameWidth = field->width;
    // A field has half the frame's lines: 288 give 576.
    c.frameHeight = 2 * field->height;
  }
  state->render.frameNoDeinterlace = (context->flags & kFlagNoDeinterlace) ? 1 : 0;
  opFreeImage(field);
  return 0;
}

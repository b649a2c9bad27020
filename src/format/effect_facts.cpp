/*
 * Fills the composition with what the host tells about the effect, ahead of any settings read.
 */
#include "format/effect_facts.h"

#include "format/settings_path.h"
#include "host/main.h"
#include "operator_log.h"

int32_t readEffectFacts(const OperatorContext& context, Composition* c) {
  c->operatorHandle = context.operatorHandle;
  if (c->operatorHandle == 0) {
    MO3_ERROR("the host gives no operator handle");
    return -1;
  }
  c->storyboardUse = context.sceneField == 0 ? 1 : 0;
  // Branches on storyboardUse and uses operatorHandle, so both are set by now.
  chooseSettingsPath(c);
  MainInfo info{};
  mainGetInfo(&info);
  c->frameWidth = info.width;
  c->frameHeight = 2 * info.height;
  c->frameAspect = info.pixelAspect;
  // Two fields make a frame; 101 fields give 50.
  c->effectFrames = context.lengthFields >> 1;
  return 0;
}

/*
 * Resets a composition and fills it with the host's facts for the effect.
 */
#include "operator_view.h"

#include "composition_format.h"
#include "module.h"

bool openComposition(Composition* c) {
  *c = Composition{};
  lstInit(&c->layers);
  c->editMode = 1;
  return readEffectFacts(makeContext(kActionEdit), c) == 0;
}

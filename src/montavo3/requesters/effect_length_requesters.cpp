// Asking how a composition follows a change of the effect's length: at the start,
// at the end, or in proportion (the preselected answer).
#include "host/ureq.h"
#include "montavo3.h"
#include "requesters/option_requester.h"
#include "requesters/option_requesters.h"

namespace {

constexpr int32_t kTitle = 1200;
constexpr int32_t kProportional = 3;

int32_t askEffectLength(OperatorState* state, int32_t storyboardText, int32_t sceneText,
                        int32_t firstRow) {
  OptionRequest r{};
  r.title = kTitle;
  r.flags = kUreqOkOnly;
  r.textLine = isSet(state->composition.storyboardUse) ? storyboardText : sceneText;
  r.exclusive = true;
  r.rowCount = 3;
  for (int32_t i = 0; i < 3; ++i) r.rows[i] = {firstRow + i, i == 2 ? 1 : 0, 0};
  int32_t answer = kProportional;
  // OK and closing both keep the answer; only a failure forces the default.
  if (runOptionRequest(state, &r, &answer) == kOptionFailed) return kProportional;
  return answer;
}

}  // namespace

int32_t askShorterEffect(OperatorState* state) { return askEffectLength(state, 1210, 1211, 1212); }
int32_t askLongerEffect(OperatorState* state) { return askEffectLength(state, 1220, 1221, 1222); }

// Requesters that ask for one of a few answers: the rows form one group, the first
// row is preselected, and the answer is the number of the row set on OK.
#include <initializer_list>

#include "host/ug.h"
#include "host/ureq.h"
#include "montavo3.h"
#include "requesters/option_requester.h"
#include "requesters/option_requesters.h"

namespace {

constexpr int32_t kCancelled = 0;

// disabledRow: a 1-based row shown disabled, or 0.
int32_t askChoice(OperatorState* state, int32_t title, std::initializer_list<int32_t> labels,
                  int32_t disabledRow = 0) {
  OptionRequest r{};
  r.title = title;
  r.flags = kUreqOkCancel;
  r.exclusive = true;
  for (int32_t label : labels) {
    const int32_t n = r.rowCount++;
    r.rows[n] = {label, n == 0 ? 1 : 0, n + 1 == disabledRow ? kUgGadgetDisabled : 0};
  }
  int32_t answer = 1;
  if (runOptionRequest(state, &r, &answer) != kOptionConfirmed) return kCancelled;
  return answer;
}

bool hasCurrentLayer(const OperatorState* state) { return state->composition.currentLayer != nullptr; }

}  // namespace

int32_t askNewLayerSource(OperatorState* state) {
  return askChoice(state, 103, {104, 105, 106, 107, 108});
}

int32_t askArchiveSaveKind(OperatorState* state) {
  return askChoice(state, 900, {901, 902}, hasCurrentLayer(state) ? 0 : 2);
}

int32_t askArchiveDeleteKind(OperatorState* state) { return askChoice(state, 1100, {1101, 1102}); }

int32_t askArchiveLoadKind(OperatorState* state) { return askChoice(state, 1000, {1001, 1002}); }

int32_t askCompositionLoadMode(OperatorState* state) {
  // Without layers of its own the composition can only take the archive's layers.
  if (!hasCurrentLayer(state)) return 2;
  return askChoice(state, 1000, {1003, 1004, 1005});
}

int32_t askMoveLoadMode(OperatorState* state) {
  if (!hasCurrentLayer(state)) return 1;
  return askChoice(state, 1000, {1006, 1007});
}

int32_t askPathTransform(OperatorState* state) {
  return askChoice(state, 203, {215, 216, 217, 1400, 1401});
}

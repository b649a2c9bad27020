// Returning the operator's state record to its state at load.
#include <string>
#include <utility>

#include "host/msgq.h"
#include "host/op.h"
#include "host/res.h"
#include "lifecycle/lifecycle.h"
#include "model/undo_history.h"
#include "montavo3.h"

void resetOperatorState(OperatorState* state) {
  // finishRender releases the layers and every table a render holds; the editor's
  // tables, histories and frozen picture are released here.
  finishRender(state);
  clearUndoHistories(state);
  if (state->editor.queue) msgQDelete(state->editor.queue);
  if (state->editor.images) resFreeImages(state->editor.images);
  if (state->editor.strings) resFreeStrings(state->editor.strings);
  if (state->editor.dragSourcePicture) opFreeImage(state->editor.dragSourcePicture);
  if (state->editor.dragUnderlay) opFreeImage(state->editor.dragUnderlay);
  emptyPictureCache(&state->editor.pictures);
  std::string home = std::move(state->home);
  *state = OperatorState{};
  state->home = std::move(home);
}

// Actions 1 to 3: preparing, rendering and finishing a render. While the editor is
// open they work on the editor's composition and only track the host's preview size.
#include "entry/actions.h"
#include "host/op.h"
#include "lifecycle/host_facts.h"
#include "lifecycle/lifecycle.h"
#include "montavo3.h"
#include "operator_log.h"
#include "render/field_output.h"
#include "render/kept_frame.h"

int32_t beginRenderAction(OperatorState* state, const OperatorContext* context) {
  if (!isSet(state->module.editorOpen)) return prepareRender(state, context);
  if (readHostPreviewSize(state) != 0) return -1;
  return openRenderBackgroundAnim(state);
}

int32_t endRenderAction(OperatorState* state) {
  if (!isSet(state->module.editorOpen)) return finishRender(state);
  closeRenderBackgroundAnim(state);
  return 0;
}

int32_t renderFieldAction(OperatorState* state, const OperatorContext* context) {
  Image* result;
  if (isSet(state->module.editorOpen) || (context->flags & kFlagPreviewSize)) {
    result = renderPreviewField(state, context->fieldNumber);
  } else {
    result = renderFullField(state, context->fieldNumber, (context->flags & kFlagFieldParity) ? 1 : 0);
  }
  if (!result) return -1;
  opPutField(result);
  return 0;
}

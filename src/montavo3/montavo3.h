// The operator's shared conventions and module-wide state.
//
// - Operations return 0 for success and -1 for failure, a new picture or null, or a
//   small answer code (0 meaning cancelled). Nothing throws across the entry points.
// - Every failure is logged through the host logger at the place it is detected
//   (util/log.h); callers only pass the result on.
// - State lives in a few named records: the composition (with the selection and the
//   host facts) and the module record below. resetModuleState() restores both.
// - Flags are 32-bit words that count as set only when they equal 1; layer sizes are
//   even; double-to-integer conversions truncate toward zero.
#pragma once

#include <cstdint>

#include "composition.h"

struct TxAnim;
struct MsgQ;
struct ResStringTable;
struct ResImageTable;

// Globals of the entry points: whether render actions work on the editor's
// composition, and the host's preview size while the editor is open.
struct ModuleState {
  int32_t editorOpen;
  int16_t hostPreviewWidth;
  int16_t hostPreviewHeight;  // lines of a whole preview frame
  TxAnim* renderBackgroundAnim;
};

// The editor's own state, from openEditor to closeEditor.
struct EditorState {
  int32_t zoomedOut;   // 1: the preview shows the frame at a third, with room around it
  int32_t editorView;  // 1 path view, 2 time view
  int32_t timeSliderHeld;
  ResStringTable* strings;  // the editor's string and image tables
  ResImageTable* images;
  MsgQ* queue;              // the editor's message queue
};

extern Composition gComposition;
extern ModuleState gModule;
extern EditorState gEditor;

// Frees every layer and returns the composition and the module record to their
// state at load: no layers, nothing selected, editor closed.
void resetModuleState();

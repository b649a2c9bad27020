/*
 * Messages are routed by kind: gadget messages go through the command groups until one claims the
 * element, while pointer motion, keys and clicks act on the active drag. The loop's drag mode is
 * the state these paths share, so the same left click commits a drag in one mode and is hit-tested
 * on the preview in another. Only a key can take a further message from the queue; all other kinds
 * return false and leave next untouched.
 */
#include "editor/dispatch.h"

#include "editor/commands/commands.h"
#include "editor/key_repeats.h"
#include "editor/loop_state.h"
#include "editor/pointer_editing.h"
#include "editor/screen_size.h"
#include "montavo3.h"
#include "operator_log.h"

namespace {

using CommandGroup = bool (*)(OperatorState*, EditorLoop*, const UgMessage&);

// Every message names one element, so the order of the groups does not matter.
constexpr CommandGroup kCommandGroups[] = {
    runViewCommand,       runNavigationCommand, runAuxPanelCommand,
    runBackgroundCommand, runLayerCommand,      runLookCommand,
    runTimingCommand,     runKeyCommand,        runExtrasCommand,
};

bool keyMessage(OperatorState* state, EditorLoop* loop, const UgMessage& message, UgMessage* next) {
  if ((message.key.qualifier & kUgQualifierKeyUp) != 0) return false;
  const DragMode mode = loop->drag.mode;
  // Without a drag the toolkit has resolved the gadgets' shortcuts already; a pick
  // waits for a click.
  if (mode == DragMode::none || mode == DragMode::pickLayer) return false;
  // Confirm ends the drag here, before dragKey and the draining of repeats, so next stays unused.
  if (message.key.code == kUgKeyConfirm) {
    commitDrag(state, loop);
    return false;
  }
  return dragKey(state, loop, message) && drainKeyRepeats(message.key.code, next);
}

void buttonMessage(OperatorState* state, EditorLoop* loop, const UgMessage& message) {
  if (message.button.button != kUgButtonLeft) return;
  const DragMode mode = loop->drag.mode;
  // A pick ends on a click on another layer, which the hit test finds.
  if (mode == DragMode::none || mode == DragMode::pickLayer)
    hitTestPreview(state, loop, message.button.x, message.button.y);
  else
    commitDrag(state, loop);
}

void gadgetMessage(OperatorState* state, EditorLoop* loop, const UgMessage& message) {
  const UgElementHandle element = message.gadget.element;
  if (element == kUgNoElement) return;
  // A group that returns true ends the search, so it must claim only its own elements, and claim
  // them even when it has nothing to do, or they would be logged below as having no command.
  for (CommandGroup group : kCommandGroups)
    if (group(state, loop, message)) return;
  // The insert succeeds once for each element, so repeated clicks on it log one line.
  if (loop->unbuiltLogged.insert(element).second)
    MO3_LOG(kLogDebug, "montavo3", "gadget %d has no command in this build", element);
}

}  // namespace

bool dispatchMessage(OperatorState* state, EditorLoop* loop, const UgMessage& message,
                     UgMessage* next) {
  switch (message.kind) {
    case kUgMsgKey: return keyMessage(state, loop, message, next);
    case kUgMsgPointerMoved:
      if (loop->drag.mode != DragMode::none) dragPointer(state, loop, message);
      return false;
    case kUgMsgButton: buttonMessage(state, loop, message); return false;
    case kUgMsgGadget: gadgetMessage(state, loop, message); return false;
    case kUgMsgClose:
    case kUgMsgQuit: closeOrCancelDrag(state, loop); return false;
    case kUgMsgOther:
      if (message.other.news == kUgNewsScreenSize) followScreenSize(state, loop);
      return false;
    default: return false;
  }
}

void closeOrCancelDrag(OperatorState* state, EditorLoop* loop) {
  if (loop->drag.mode != DragMode::none) cancelDrag(state, loop);
  else loop->leave = 1;
}

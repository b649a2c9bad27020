// The keyframe tab: the current key's crop, size, rotation and opacity, and copying a
// key's values to another key.
#include <algorithm>
#include <iterator>

#include "editor/change.h"
#include "editor/commands/commands.h"
#include "editor/commands/layer_edit.h"
#include "editor/pointer_editing.h"
#include "key_nodes.h"
#include "model/source_fit.h"
#include "montavo3.h"
#include "requesters/option_requesters.h"

namespace {

// Every command of the tab but the drags shows its result in the preview.
constexpr uint32_t kKeySteps = kRebuildCurrentPath | kUpdatePanel | kRefreshPreview;

// Percent to the stored 0 .. 255, truncated: 50 % is 127.
void storeOpacity(OperatorState* s, int32_t v) {
  // Multiplying before dividing matters in integers: 50 / 100 would already be 0. The ends map
  // exactly, 0 to 0 and 100 to 255.
  s->composition.currentKeyframe->opacity = std::clamp(v, 0, 100) * 255 / 100;
}
void storeAngle(OperatorState* s, int32_t v) {
  // The angle is clamped, not wrapped: 360 is stored as 359, not 0. Whole turns are kept apart in
  // extraTurns.
  s->composition.currentKeyframe->angle = std::clamp(v, 0, 359);
}
void storeExtraTurns(OperatorState* s, int32_t v) {
  // Clamped before the cast, so -1 becomes 0 and not a huge unsigned count.
  s->composition.currentKeyframe->extraTurns = static_cast<uint32_t>(std::clamp(v, 0, 10));
}

// A key that keeps its aspect is sized again for its source whenever the source's part
// it shows may have changed.
void fitKeptAspect(OperatorState* state, const Layer* layer, Keyframe* key) {
  if (isSet(key->keepAspect)) fitSizeToSource(state, layer, key);
}

// cropRequest is handed the live layer and key, so the snapshot has to exist before it opens. A
// failed snapshot therefore means that the requester is not shown at all.
void runCrop(OperatorState* state) {
  PendingChange change;
  if (beginChange(state, &change) != 0) return;
  Layer* layer = state->composition.currentLayer;
  Keyframe* key = state->composition.currentKeyframe;
  if (cropRequest(state, layer, key) != 1) {
    // cancelChange frees the snapshot and restores nothing, so this path relies on cropRequest
    // leaving the key as it was.
    cancelChange(state, &change);
    return;
  }
  fitKeptAspect(state, layer, key);
  commitChange(state, &change, kKeySteps);
}

void runFullFrame(OperatorState* state) {
  const Composition& c = state->composition;
  editCurrentLayer(state, kKeySteps, [&](Layer* l, Keyframe* k) {
    // The key's position is its centre: a frame of 1920 by 1080 gives 960 and 540.
    k->x = static_cast<int16_t>(c.frameWidth / 2);
    k->y = static_cast<int16_t>(c.frameHeight / 2);
    k->width = static_cast<int16_t>(evenDown(c.frameWidth));
    k->height = static_cast<int16_t>(evenDown(c.frameHeight));
    // Comes after the full size is set, so a key that keeps its aspect is fitted from there. A
    // plain colour has no aspect to keep.
    if (l->sourceType != kSourceColour) fitKeptAspect(state, l, k);
  });
}

// The clipboard holds a copy by value, so later edits to the key do not reach it. The composition
// is unchanged, hence no snapshot.
void copyKey(OperatorState* state) {
  state->editor.keyClipboard = *state->composition.currentKeyframe;
  // The copied link would still point at the neighbours in the layer's key list, to which the
  // clipboard does not belong.
  state->editor.keyClipboard.link = ListNode{};
  state->editor.keyClipboardFull = 1;
  // Enabled directly, since no panel updater runs after a copy.
  ugEnableElement(state->editor.tabPage, state->editor.gadgets.page.pasteKeyButton);
}

void pasteKey(OperatorState* state) {
  // A set of bits, one for each group of values to paste. Groups not chosen keep the key's own
  // values, and 0 ends the command before any edit begins.
  const int32_t groups = askPasteKeyframe(state, state->composition.currentLayer);
  if (groups == 0) return;
  const Keyframe& from = state->editor.keyClipboard;
  editCurrentLayer(state, kKeySteps, [&](Layer* l, Keyframe* k) {
    if (groups & kPastePosition) {
      k->x = from.x;
      k->y = from.y;
    }
    if (groups & kPasteCrop) {
      k->cropLeft = from.cropLeft;
      k->cropTop = from.cropTop;
      k->cropRight = from.cropRight;
      k->cropBottom = from.cropBottom;
      fitCropToSource(state, l, k);  // another layer's source may be smaller
    }
    if (groups & kPasteSize) {
      k->width = from.width;
      k->height = from.height;
    }
    // Has to come before the fit at the end, which reads the flag stored here. A colour layer gets
    // 0 whatever the copied key had.
    if (groups & kPasteKeepAspect) k->keepAspect = l->sourceType == kSourceColour ? 0 : from.keepAspect;
    if (groups & kPasteOpacity) k->opacity = from.opacity;
    if (groups & kPasteRotation) {
      k->angle = from.angle;
      k->turnDirection = from.turnDirection;
      k->extraTurns = from.extraTurns;
    }
    // Last, once crop, size and flag are in place. When the key keeps its aspect, the pasted size
    // is therefore fitted again to this layer's source.
    fitKeptAspect(state, l, k);
  });
}

}  // namespace

bool runKeyCommand(OperatorState* state, EditorLoop* loop, const UgMessage& message) {
  const TabPageGadgets& g = state->editor.gadgets.page;
  const UgElementHandle element = message.gadget.element;
  if (element == 0) return false;
  // Each gadget tested in the chain below must also be listed here, or its message is turned away
  // as belonging to someone else.
  const UgElementHandle handled[] = {
      g.keyMoveButton,  g.cropButton,     g.keySizeButton,  g.keepAspectBox,
      g.keyRotateButton, g.fullFrameButton, g.opacitySlider, g.copyKeyButton,
      g.pasteKeyButton, g.angleSlider,    g.turnDirectionPopup, g.extraTurnsSlider};
  if (std::find(std::begin(handled), std::end(handled), element) == std::end(handled)) return false;
  // This check protects the store functions and edits below, which use the current key without
  // testing it. The answer is still true, because the gadget belongs to this tab even when there
  // is nothing to edit.
  const Composition& c = state->composition;
  // The tab's gadgets other than the move button work on timed keys only.
  if (!c.currentLayer || !c.currentKeyframe) return true;
  if (element != g.keyMoveButton && !isTimedKey(c.currentKeyframe)) return true;
  // Its meaning depends on the gadget: a box's state, a slider's value or a popup's index. For the
  // turn direction, index 1 is stored as 2 and anything else as 1.
  const int32_t value = message.gadget.value;

  if (element == g.keyMoveButton)
    beginDrag(state, loop, DragMode::moveKey, 1);
  else if (element == g.cropButton)
    runCrop(state);
  else if (element == g.keySizeButton)
    beginDrag(state, loop, DragMode::sizeKey, 1);
  else if (element == g.keepAspectBox)
    editCurrentLayer(state, kKeySteps, [&](Layer* l, Keyframe* k) {
      // The condition covers both tests, so a colour layer stores 0 even when the box was ticked.
      k->keepAspect = value == 1 && l->sourceType != kSourceColour ? 1 : 0;
      fitKeptAspect(state, l, k);
    });
  else if (element == g.keyRotateButton)
    beginDrag(state, loop, DragMode::rotateKey, 1);
  else if (element == g.fullFrameButton)
    runFullFrame(state);
  else if (element == g.opacitySlider)
    runSliderProtocol(state, loop, message, storeOpacity);
  else if (element == g.copyKeyButton)
    copyKey(state);
  else if (element == g.pasteKeyButton && isSet(state->editor.keyClipboardFull))
    pasteKey(state);
  else if (element == g.angleSlider)
    runSliderProtocol(state, loop, message, storeAngle);
  else if (element == g.turnDirectionPopup)
    editCurrentLayer(state, kKeySteps,
                     [&](Layer*, Keyframe* k) { k->turnDirection = value == 1 ? 2 : 1; });
  else if (element == g.extraTurnsSlider)
    runSliderProtocol(state, loop, message, storeExtraTurns);
  // Also reached by the paste button while the clipboard is empty: it matches no branch and does
  // nothing.
  return true;
}

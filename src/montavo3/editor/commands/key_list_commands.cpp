// Inserting and deleting keys from the timing tab.
#include "editor/change.h"
#include "editor/commands/layer_edit.h"
#include "editor/commands/timing_keys.h"
#include "editor/host_requests.h"
#include "editor/select_key.h"
#include "host/res.h"
#include "host/ureq.h"
#include "key_nodes.h"
#include "model/key_ops.h"
#include "model/path_edits.h"
#include "montavo3.h"
#include "preview/preview.h"

namespace {

constexpr int32_t kInsertTitle = 219;
constexpr int32_t kInsertQuestion = 220;
constexpr int32_t kInsertAfterHint = 221;
constexpr int32_t kNoFreeFrame = 222;
enum InsertAnswer : int32_t { kAnswerBefore = 1, kAnswerCancel = 2 };

const XChar* text(const OperatorState* state, int32_t number) {
  return resGetString(state->editor.strings, number);
}

// A key at the current frame between the timed keys around it, placed where the layer
// is at that moment and taking its share of the turn, so the motion stays as it was.
void addKeyAtFrame(OperatorState* state) {
  Composition& c = state->composition;
  Layer* layer = c.currentLayer;
  const int32_t t = c.currentFrame;
  if (t <= layer->startFrame || t >= layer->endFrame || frameHasKey(layer, t)) return;
  Keyframe* before = nullptr;
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n))
    if (isTimedKey(asKey(n)) && asKey(n)->frame < t) before = asKey(n);
  Keyframe* after = before ? nextTimedKey(before) : nullptr;
  if (!after) return;
  PendingChange change;
  if (beginChange(state, &change) != 0) return;
  Keyframe* key = insertInterpolatedKey(state, layer, before, after, t);
  if (!key) {
    cancelChange(state, &change);
    return;
  }
  c.currentKeyframe = key;
  commitChange(state, &change, kChangeStepsAll);
}

// Next to the current node; at the first node the user says on which side.
void addKeyNextToNode(OperatorState* state) {
  Composition& c = state->composition;
  Keyframe* node = c.currentKeyframe;
  int32_t where = 0;
  if (node == firstKey(c.currentLayer)) {
    UreqTextRecord record{};
    record.title = text(state, kInsertTitle);
    record.text = text(state, kInsertQuestion);
    record.text2 = text(state, kInsertAfterHint);
    record.flags = kUreqTextThreeButtons | kUreqTextButtonKeys;
    record.buttonKeys[0] = kUgKeyLeft;
    record.buttonKeys[1] = kUgKeyEscape;
    record.buttonKeys[2] = kUgKeyRight;
    if (ureqTextRequest(&record) != 0 || record.answer == kAnswerCancel) return;
    where = record.answer == kAnswerBefore ? kInsertBefore : 0;
  }
  const int32_t result = insertKey(state, c.currentLayer, node, where);
  if (result == kInsertKeyNoFreeFrame) showMessage(state, kNoFreeFrame);
  // The insertion made its own snapshot, selection and path.
  if (result == kInsertKeyDone) showViewChange(state, kUpdatePanel | kRefreshPreview);
}

}  // namespace

void addKeyCommand(OperatorState* state) {
  if (!state->composition.currentLayer || !state->composition.currentKeyframe) return;
  if (state->editor.editorView == kTimeView)
    addKeyAtFrame(state);
  else
    addKeyNextToNode(state);
}

void deleteKeyCommand(OperatorState* state) {
  Composition& c = state->composition;
  Keyframe* heir = nullptr;
  // The key that takes over is current before the path is rebuilt, never a freed node.
  if (!editCurrentPath(state, kRebuildCurrentPath, [&](Layer* l) {
        heir = removeNode(&c, l, c.currentKeyframe);
        if (heir) c.currentKeyframe = heir;
        return heir != nullptr;
      }))
    return;
  frameFromCurrentKey(state);
  showViewChange(state, kUpdatePanel | kRefreshPreview);
}

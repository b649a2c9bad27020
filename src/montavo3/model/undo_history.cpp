#include "model/undo_history.h"

#include <cstdlib>
#include <cstring>

#include "format/fields.h"
#include "key_nodes.h"
#include "model/layer_paths.h"
#include "model/layers.h"
#include "montavo3.h"
#include "operator_log.h"
#include "splpath.h"

namespace {

// Snapshot copies sit back to back in one block, so each record's size must keep the
// next one aligned.
static_assert(sizeof(UndoSnapshot) % alignof(Layer) == 0);
static_assert(sizeof(Layer) % alignof(Keyframe) == 0);
static_assert(sizeof(Keyframe) % alignof(Layer) == 0);
static_assert(alignof(Layer) <= alignof(UndoSnapshot) && alignof(Keyframe) <= alignof(UndoSnapshot));

// Where copied records go: consecutively into a snapshot block (next set), or each
// into a heap block of its own (next null), as freeLayer expects of live layers.
struct CopyTarget {
  unsigned char* next;
};

template <typename T>
T* takeRecord(CopyTarget* target) {
  if (!target->next) return static_cast<T*>(std::malloc(sizeof(T)));
  T* record = reinterpret_cast<T*>(target->next);
  target->next += sizeof(T);
  return record;
}

struct Selection {
  Layer* layer;
  Keyframe* key;
};

// Appends copies of the layers in `from` (with their keys, without paths) to `to` and
// gives the copies of the selected layer and key. -1 (logged) when a heap block cannot
// be had; what was copied so far is then in `to`.
int32_t copyLayers(const ListHeader* from, ListHeader* to, CopyTarget* target,
                   Selection selected, Selection* copies) {
  *copies = {};
  for (ListNode* n = lstFirst(from); n; n = lstNext(n)) {
    const Layer* layer = asLayer(n);
    Layer* copy = takeRecord<Layer>(target);
    if (!copy) {
      MO3_ERROR("no memory to copy a layer");
      return -1;
    }
    *copy = *layer;
    copy->path = nullptr;
    lstInit(&copy->keyframes);
    lstAddTail(to, &copy->link);
    if (layer == selected.layer) copies->layer = copy;
    for (ListNode* k = lstFirst(&layer->keyframes); k; k = lstNext(k)) {
      Keyframe* keyCopy = takeRecord<Keyframe>(target);
      if (!keyCopy) {
        MO3_ERROR("no memory to copy a key");
        return -1;
      }
      *keyCopy = *asKey(k);
      lstAddTail(&copy->keyframes, &keyCopy->link);
      if (asKey(k) == selected.key) copies->key = keyCopy;
    }
  }
  return 0;
}

UndoSnapshot* takeSnapshot(const OperatorState* state) {
  const Composition& c = state->composition;
  size_t bytes = sizeof(UndoSnapshot);
  for (ListNode* n = lstFirst(&c.layers); n; n = lstNext(n))
    bytes += sizeof(Layer) + sizeof(Keyframe) * static_cast<size_t>(lstCount(&asLayer(n)->keyframes));
  auto* snapshot = static_cast<UndoSnapshot*>(std::malloc(bytes));
  if (!snapshot) {
    MO3_ERROR("no memory for an undo snapshot of %zu bytes", bytes);
    return nullptr;
  }
  *snapshot = {};
  Composition& kept = snapshot->composition;
  copyUndoneFields(compositionFields(), &c, &kept);
  snapshot->zoomedOut = state->editor.zoomedOut;
  lstInit(&kept.layers);
  CopyTarget target{reinterpret_cast<unsigned char*>(snapshot + 1)};
  Selection copies;
  // Copies into the block take no further memory, so they cannot fail.
  copyLayers(&c.layers, &kept.layers, &target, {c.currentLayer, c.currentKeyframe}, &copies);
  kept.currentLayer = copies.layer;
  kept.currentKeyframe = copies.key;
  return snapshot;
}

// A snapshot's layers and keys live inside its block, so one free releases them all.
void freeSnapshot(ListHeader* history, ListNode* snapshot) {
  lstRemove(history, snapshot);
  std::free(snapshot);
}

void appendSnapshot(ListHeader* history, UndoSnapshot* snapshot) {
  lstAddTail(history, &snapshot->link);
  while (lstCount(history) > kUndoDepth) freeSnapshot(history, lstFirst(history));
}

int32_t pushSnapshot(OperatorState* state, ListHeader* history) {
  UndoSnapshot* snapshot = takeSnapshot(state);
  if (!snapshot) return -1;
  appendSnapshot(history, snapshot);
  return 0;
}

// The rows of a table (all, or only those undo keeps) hold the same bytes in a and b.
bool sameFields(std::span<const FieldDef> fields, const void* a, const void* b, bool undoneOnly) {
  const auto* x = static_cast<const uint8_t*>(a);
  const auto* y = static_cast<const uint8_t*>(b);
  for (const FieldDef& f : fields)
    if ((f.undone || !undoneOnly) && std::memcmp(x + f.offset, y + f.offset, fieldBytes(f)) != 0)
      return false;
  return true;
}

bool sameKeys(const Layer* a, const Layer* b) {
  const ListNode* k = lstFirst(&a->keyframes);
  const ListNode* l = lstFirst(&b->keyframes);
  for (; k && l; k = lstNext(k), l = lstNext(l))
    if (!sameFields(keyFields(), k, l, false)) return false;
  return !k && !l;
}

void freeHistory(ListHeader* history) {
  while (ListNode* n = lstFirst(history)) freeSnapshot(history, n);
}

int32_t restoreSnapshot(OperatorState* state, ListHeader* history) {
  auto* snapshot = reinterpret_cast<UndoSnapshot*>(lstLast(history));
  if (!snapshot) return 0;
  // Copy first, so that running out of memory leaves the composition as it is.
  ListHeader restored;
  lstInit(&restored);
  CopyTarget heap{nullptr};
  Selection copies;
  const Composition& kept = snapshot->composition;
  if (copyLayers(&kept.layers, &restored, &heap, {kept.currentLayer, kept.currentKeyframe}, &copies) != 0) {
    freeAllLayers(&restored);
    return -1;
  }
  Composition& c = state->composition;
  freeAllLayers(&c.layers);
  copyUndoneFields(compositionFields(), &kept, &c);
  state->editor.zoomedOut = snapshot->zoomedOut;
  while (ListNode* n = lstFirst(&restored)) {
    lstRemove(&restored, n);
    lstAddTail(&c.layers, n);
  }
  c.currentLayer = copies.layer;
  c.currentKeyframe = copies.key;
  freeSnapshot(history, &snapshot->link);
  rebuildAllPaths(state);
  if (Keyframe* key = c.currentKeyframe)
    c.currentFrame = isTimedKey(key) ? key->frame : pathPointFrame(c.currentLayer, key);
  return 0;
}

}  // namespace

int32_t pushUndo(OperatorState* state) { return pushSnapshot(state, &state->undo.undoHistory); }
int32_t pushRedo(OperatorState* state) { return pushSnapshot(state, &state->undo.redoHistory); }

void dropNewestUndo(OperatorState* state) {
  if (ListNode* newest = lstLast(&state->undo.undoHistory))
    freeSnapshot(&state->undo.undoHistory, newest);
}

void dropNewestRedo(OperatorState* state) {
  if (ListNode* newest = lstLast(&state->undo.redoHistory))
    freeSnapshot(&state->undo.redoHistory, newest);
}

int32_t restoreUndo(OperatorState* state) {
  return restoreSnapshot(state, &state->undo.undoHistory);
}
int32_t restoreRedo(OperatorState* state) {
  return restoreSnapshot(state, &state->undo.redoHistory);
}

UndoSnapshot* takeUndoSnapshot(const OperatorState* state) { return takeSnapshot(state); }

void pushTakenUndo(OperatorState* state, UndoSnapshot* snapshot) {
  if (snapshot) appendSnapshot(&state->undo.undoHistory, snapshot);
}

void freeUndoSnapshot(UndoSnapshot* snapshot) { std::free(snapshot); }

bool snapshotMatches(const OperatorState* state, const UndoSnapshot* snapshot) {
  const Composition& c = state->composition;
  const Composition& kept = snapshot->composition;
  if (!sameFields(compositionFields(), &c, &kept, true)) return false;
  const ListNode* n = lstFirst(&c.layers);
  const ListNode* m = lstFirst(&kept.layers);
  for (; n && m; n = lstNext(n), m = lstNext(m)) {
    const Layer* layer = reinterpret_cast<const Layer*>(n);
    const Layer* copy = reinterpret_cast<const Layer*>(m);
    if (!sameFields(layerFields(), layer, copy, false) || !sameKeys(layer, copy)) return false;
  }
  return !n && !m;
}

void clearRedoHistory(OperatorState* state) { freeHistory(&state->undo.redoHistory); }

void clearUndoHistories(OperatorState* state) {
  freeHistory(&state->undo.undoHistory);
  freeHistory(&state->undo.redoHistory);
}

// Queries over a layer's keys and the changes to them as a structure.
//
// A timed key is a Keyframe of kind 1, a path point one of kind 2, a node either. The
// first node of a layer sits on its startFrame and the last on its endFrame.
#pragma once

#include <cstdint>

#include "composition.h"

struct OperatorState;

// The neighbouring timed key, skipping path points; null at the end of the list.
Keyframe* nextTimedKey(const Keyframe* node);
Keyframe* prevTimedKey(const Keyframe* node);
int32_t countTimedKeys(const Layer* layer);
// 1 when a timed key of the layer sits on the frame, else 0.
int32_t frameHasKey(const Layer* layer, int32_t frame);
// 1 when a path point follows a before b is reached (the end of the list counts as b).
int32_t pathPointBetween(const Keyframe* a, const Keyframe* b);
// Unlinks and frees every path point between a and b (or the end of the list).
void removePathPointsBetween(Composition* composition, Layer* layer, const Keyframe* a,
                             const Keyframe* b);
// Unlinks and frees one node; a current key that goes leaves nothing current.
void deleteKey(Composition* composition, Layer* layer, Keyframe* key);

enum InsertKeyResult : int32_t {
  kInsertKeyDone = 0,
  kInsertKeyNoMemory = 1,
  kInsertKeyNoFreeFrame = 2,
};
constexpr int32_t kInsertBefore = 1;  // any other `where` inserts after the node

// Inserts a copy of the nearest timed key at the frame's centre, halfway in time
// between the timed keys around it, with an undo snapshot; it becomes current and the
// path is rebuilt. A result other than kInsertKeyDone leaves keys and history as they were.
int32_t insertKey(OperatorState* state, Layer* layer, Keyframe* node, int32_t where);
// Puts the first node on startFrame and the last on endFrame and removes the timed
// keys between them that do not lie strictly inside that range; a removed current key
// hands the selection to its predecessor.
void trimKeysToRange(Composition* composition, Layer* layer);
// Adds the offsets to every node's position.
void moveAllKeys(Layer* layer, int32_t dx, int32_t dy);

struct KeyBounds {
  int32_t minX, minY, maxX, maxY;
};
// The smallest and largest position of the layer's nodes; zero without nodes.
KeyBounds keyBounds(const Layer* layer);
// The positions the current key may take when every node moves with it and all stay
// inside x -frameWidth .. 2 frameWidth - 1 and y -frameHeight .. 2 frameHeight - 1.
KeyBounds moveAllKeysRange(const Composition* composition, const Layer* layer, int32_t currentX,
                           int32_t currentY);

// A new timed key at frame t between the timed keys a and b, its values interpolated
// and its position read from the layer's per-field path positions; it goes after a, or
// after the last path point between them that lies on t or earlier. a's extraTurns
// are split with the new key. Null (logged) when the path has no position at t, the
// crop needs a source size that cannot be had, or memory runs out.
Keyframe* insertInterpolatedKey(OperatorState* state, Layer* layer, Keyframe* a, Keyframe* b,
                                int32_t t);

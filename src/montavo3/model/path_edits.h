// Changes to a layer's whole path: mirroring, reversing, clearing, and removing one
// node so that the keys that are left still span the layer's time range.
#pragma once

#include <cstdint>

#include "composition.h"

// Mirrors every node's position across the frame's centre line (left-right, top-bottom
// or both), keeping it inside the path area and even. True when a position changed.
bool mirrorPath(Layer* layer, int32_t frameWidth, int32_t frameHeight, bool leftRight,
                bool topBottom);
// Reverses the node order so that the motion plays backwards: a timed key at frame f
// moves to startFrame + endFrame - f. With withinEffect the layer's span is also
// mirrored inside an effect of effectFrames frames. The attributes of each span
// between timed keys (straight or curved, the turn's direction and extra turns) move
// to the key that now begins it, the turn direction flipped, and every key's ease out
// and ease in change places, so the reversed motion is the old one backwards and
// reversing twice gives the path back. False (nothing changed) with fewer than two nodes.
bool reversePath(Layer* layer, bool withinEffect, int32_t effectFrames);
// Keeps only the first node, at the frame's centre. False when that changes nothing.
bool clearPath(Composition* composition, Layer* layer);
// Removes the node as the delete-key command does and returns the node that becomes
// current; null when the node must stay (a lone timed key). The first or last timed
// key goes only when another timed key takes over its end of the range (startFrame or
// endFrame); the path points left outside the new first or last timed key go too.
Keyframe* removeNode(Composition* composition, Layer* layer, Keyframe* node);

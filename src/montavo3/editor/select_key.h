// The time of a layer's node, and the node that belongs to the current frame.
#pragma once

#include <cstdint>

struct OperatorState;
struct Layer;
struct Keyframe;

// A timed key's frame, or the frame a path point lies at on the layer's path.
int32_t nodeTime(const Layer* layer, const Keyframe* node);
// currentFrame := the current node's time; nothing without a current node.
void frameFromCurrentKey(OperatorState* state);
// Makes the node of the current layer that currentFrame falls in current: the first
// node up to the layer's start, the last from its end, else the node whose time is at
// or before the frame with the next node's after it. True when a node was selected;
// false without a current layer or when no node qualifies (the selection stays).
bool selectKeyAtFrame(OperatorState* state);

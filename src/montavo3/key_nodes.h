// Typed access to the host lists of layers and keys: every record begins with its
// list link, so a node address is the record's address.
#pragma once

#include "composition.h"

inline Layer* asLayer(ListNode* node) { return reinterpret_cast<Layer*>(node); }
inline Keyframe* asKey(ListNode* node) { return reinterpret_cast<Keyframe*>(node); }
inline Keyframe* firstKey(const Layer* layer) { return asKey(lstFirst(&layer->keyframes)); }
inline Keyframe* lastKey(const Layer* layer) { return asKey(lstLast(&layer->keyframes)); }
inline bool isTimedKey(const Keyframe* key) { return key->kind == kKeyTimed; }

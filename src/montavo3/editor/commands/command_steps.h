// Small steps that several of the panel's commands share: selecting a node and its
// time, the time slider, a check box's state.
#pragma once

#include <cstdint>

#include "composition.h"
#include "host/ug.h"

struct OperatorState;

// Makes the layer and node current and currentFrame the node's time; with a null
// layer nothing is current and currentFrame stays.
void selectNode(OperatorState* state, Layer* layer, Keyframe* node);
// In the time view the time slider shows currentFrame.
void showFrameOnTimeSlider(OperatorState* state);
// The message's check-box state: 1 set, else 0.
inline int32_t boxState(const UgMessage& message) { return message.gadget.value == 1 ? 1 : 0; }

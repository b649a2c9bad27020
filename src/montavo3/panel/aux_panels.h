// The small panels shown while the control panel is hidden: the value panel of a move,
// size or rotate drag and the time panel of a time scrub.
#pragma once

#include <cstdint>

struct OperatorState;
struct UreqRequest;
struct Layer;
struct Keyframe;

enum DragValueKind : int32_t { kDragPosition = 1, kDragSize = 2, kDragAngle = 3 };

int32_t openValuePanel(OperatorState* state, const UreqRequest* request, int32_t atBottom,
                       int32_t kind, Layer* layer, Keyframe* key);
void showDragValue(OperatorState* state, const Keyframe* key, int32_t kind);
int32_t openTimePanel(OperatorState* state, const UreqRequest* request, int32_t atBottom);
// Sets the time panel's text to currentFrame.
void showTimeCode(OperatorState* state);
// Removes whichever of the two is open and clears its handles.
void closeAuxPanels(OperatorState* state);

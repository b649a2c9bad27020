// The editor's option requesters, each returning the user's answer; 0 means cancelled
// wherever the requester has a Cancel button.
#pragma once

#include <cstdint>

struct OperatorState;
struct Layer;

// The remembered answers of the paste requesters back to their starting values.
void resetRememberedAnswers(OperatorState* state);
// How to adapt a composition to a shorter (longer) effect: 1, 2 or 3; 3 on failure.
int32_t askShorterEffect(OperatorState* state);
int32_t askLongerEffect(OperatorState* state);

// The kind of a new layer: its sourceType, 1 clip to 5 text; 0.
int32_t askNewLayerSource(OperatorState* state);
// What the archive holds or is to hold: 1 a composition, 2 a move; 0. Saving offers the
// move only with a current layer.
int32_t askArchiveSaveKind(OperatorState* state);
int32_t askArchiveDeleteKind(OperatorState* state);
int32_t askArchiveLoadKind(OperatorState* state);
// How a loaded composition joins this one: 1, 2 or 3; 0. 2 at once without a current
// layer.
int32_t askCompositionLoadMode(OperatorState* state);
// How a loaded move is used: 1 a new layer, 2 the current layer; 0. 1 at once without
// a current layer.
int32_t askMoveLoadMode(OperatorState* state);
// 1 mirror left-right, 2 top-bottom, 3 both, 4 reverse the path, 5 reverse it and its
// time span; 0.
int32_t askPathTransform(OperatorState* state);

enum PasteLookBits : int32_t {
  kPasteBorder = 1,
  kPasteShadow = 2,
  kPasteMask = 4,
  kPasteSoftEdge = 8,
};
enum PasteKeyBits : int32_t {
  kPastePosition = 1,
  kPasteCrop = 2,
  kPasteSize = 4,
  kPasteKeepAspect = 8,
  kPasteOpacity = 0x10,
  kPasteRotation = 0x20,
};
// The parts of a copied look or key to paste onto the current layer (or `layer`), as a
// bit set; 0 when cancelled. OK remembers the rows for the next time.
int32_t askPasteLook(OperatorState* state);
int32_t askPasteKeyframe(OperatorState* state, const Layer* layer);

// The snapping options, changed in place as the user moves the gadgets; Cancel puts
// back what they were.
void editGridOptions(OperatorState* state);
// What a size-step slider shows: twice its value.
int32_t sizeStepCallback(int32_t value);

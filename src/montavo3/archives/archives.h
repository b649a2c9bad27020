// Composition and move archives: named copies of the background with every layer, or
// of one layer, that load into any project. Positions, sizes, crops and times are
// stored relative to the frame, the source and the layer's span, so that a different
// frame size or effect length keeps them in proportion.
//
// Every operation asks for the file with the host's file requester. Cancelling does
// nothing; a failed save (and a name that cannot be an archive of the folder) shows the
// user a message. A failed load leaves the composition as it was.
#pragma once

#include <cstdint>

#include "composition.h"

struct OperatorState;

enum ArchiveKind : int32_t {
  kCompositionArchive = 1,  // ".moc" in archives/comp
  kMoveArchive = 2,         // ".mom" in archives/move
};

enum CompositionLoadMode : int32_t {
  kLoadReplace = 1,      // the archive's layers replace the composition's
  kLoadAdd = 2,          // they are appended
  kLoadApplyMotion = 3,  // the existing layers take the motions of the archive's, in order
};

// 0 also when cancelled; -1 after a failure.
int32_t saveCompositionArchive(OperatorState* state);
void loadCompositionArchive(OperatorState* state, int32_t mode);
// 0 also when cancelled; -1 when the requester fails or the file cannot be removed.
int32_t deleteCompositionArchive(OperatorState* state);

int32_t saveMoveArchive(OperatorState* state, const Layer* layer);
// flag 1 with a current layer: that layer takes the archive's motion; otherwise the
// archive's layer is added over the whole effect and selected.
void loadMoveArchive(OperatorState* state, Layer* currentLayer, int32_t flag);
int32_t deleteMoveArchive(OperatorState* state);

// Tells the user that an archive of the kind could not be written.
void showArchiveError(OperatorState* state, int32_t kind);

// The host's requesters as the editor's commands use them: the media request for a
// still image or an animation, the colour request and a one-button message. Each
// gives the user's choice only when the requester ran and the user chose.
#pragma once

#include <cstdint>

#include "host/tx.h"

struct OperatorState;

// The application's product number that the media library is told.
constexpr int32_t kAppProductNumber = 0x3780;

// A media request (kTxRequestStill or kTxRequestAnim) starting at `start` (null: a
// zeroed name); types and options are added when non-zero. True with the choice in
// `chosen`; false, with `chosen` untouched, when refused or failed.
bool chooseMedia(int32_t kind, const TxName* start, TxName* chosen, int32_t types = 0,
                 uint32_t options = 0);
// A colour request in the mode (kUreqPaletteArea, or kUreqPaletteLine with its extra)
// starting at *colour. True with the choice in *colour.
bool chooseColour(int32_t mode, uint32_t* colour);
// Tells the user something with one button: the editor's title and the text number.
void showMessage(OperatorState* state, int32_t text);

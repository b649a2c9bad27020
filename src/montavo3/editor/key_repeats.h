// Dropping the auto-repeats of a key that arrived while the preview was drawn, so that
// a dragged value moves one step per burst.
#pragma once

#include "host/ug.h"

// Takes the messages waiting in the GUI's output queue: presses of the same key are
// dropped; the first other message (a release, another key, anything) ends the
// draining and is given in next. True when next holds a message to dispatch.
bool drainKeyRepeats(uint16_t code, UgMessage* next);

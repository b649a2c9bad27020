// A question to the user in the host's text requester, answered Yes or No.
#pragma once

#include "host/xc.h"

struct OperatorState;

// Asks `text` (and the further line `text2`, or null) under the editor's title. True
// for Yes; No, a close and a requester that cannot be shown give false.
bool askYesNo(OperatorState* state, const XChar* text, const XChar* text2);

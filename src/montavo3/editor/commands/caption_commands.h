// The caption gadgets of the layer tab, run by runLayerCommand.
#pragma once

#include "host/ug.h"

struct OperatorState;
struct EditorLoop;

// True when the message's element is one of the caption gadgets (it then ran).
bool runCaptionCommand(OperatorState* state, EditorLoop* loop, const UgMessage& message);

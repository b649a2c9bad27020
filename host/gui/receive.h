// Waiting for messages. Every wait pumps the backend's input through the toolkit;
// headless and out of input, the waiting request is sent a close message so that
// nothing waits for ever.
#pragma once

#include <cstdint>

#include "gui/gui_state.h"
#include "host/ug.h"

// The next message of the queue: its size (44), 0 when timeoutMs passed without one
// (0: only what is there), -1 for a queue that is not live. timeoutMs -1 waits.
int32_t guiReceive(MsgQ* queue, UgMessage* message, int32_t timeoutMs);

// For the host's own requesters: a message of their queue, or an answer from a
// script or test as soon as one is there.
enum class GuiNext { kMessage, kAnswer, kGone };
GuiNext guiNextForRequester(MsgQ* queue, UgMessage* message, GuiAnswer* answer);

// Handles the input that has already arrived, without waiting.
void guiPumpPending();

// The host side of the message queues: what the GUI toolkit uses to fill them and to
// read them. Callers of msgq.h only create, inspect and delete queues.
#pragma once

#include <cstdint>

#include "host/msgq.h"

// False for a pointer that is not a live queue (never created, or deleted).
bool msgQIsLive(const MsgQ* queue);
// Appends one message of exactly the queue's message size. A message of another size
// is dropped and logged, and so is one that finds the queue full; both return -1.
int32_t msgQSend(MsgQ* queue, const void* message, int32_t size);
// Replaces the newest message when `matches` says it is of the same sort, else
// appends; for pointer motion, where only the latest position matters.
int32_t msgQSendCoalesced(MsgQ* queue, const void* message, int32_t size,
                          bool (*matches)(const void* newest, const void* message));
// Moves the oldest message into buffer (capacity bytes); returns its size, or 0 when
// the queue is empty, or -1 when buffer is too small (the message then stays queued).
int32_t msgQTake(MsgQ* queue, void* buffer, int32_t capacity);

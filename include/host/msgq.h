// Host message queues.
//
// Fixed-size message queues owned by whoever creates them. The GUI toolkit delivers
// its messages into the queue named in a request record (see ureq.h).
#pragma once

#include <cstdint>

struct MsgQ;  // opaque

struct MsgQInfo {
  int32_t messagesWaiting;  // first word: messages in the queue now
  int32_t maxMessages;
  int32_t messageSize;
  int32_t flags;
};

// New queue of maxMessages entries of messageSize bytes, or null.
MsgQ* msgQCreate(int32_t maxMessages, int32_t messageSize, int32_t flags);
// Frees the queue and anything still in it; 0 or -1.
int32_t msgQDelete(MsgQ* queue);
// 0 or -1.
int32_t msgQInfoGet(MsgQ* queue, MsgQInfo* info);

// Fixed-size message queues: a ring of at most maxMessages entries of one size.
#include "msgq/message_queue.h"

#include <cstring>
#include <deque>
#include <new>
#include <unordered_set>
#include <vector>

#include "host/logger.h"

// Messages are stored one by one as they arrive, so maxMessages is only a limit checked on
// sending, not memory set aside at creation.
struct MsgQ {
  int32_t maxMessages = 0;
  int32_t messageSize = 0;
  int32_t flags = 0;
  std::deque<std::vector<uint8_t>> messages;
  bool fullLogged = false;  // one line per overflow, not one per lost message
};

namespace {

// Queues handed out and not yet deleted, so that a stale pointer is refused.
std::unordered_set<const MsgQ*>& liveQueues() {
  static std::unordered_set<const MsgQ*> queues;
  return queues;
}

// Only an exact match passes, so each stored message has messageSize bytes.
bool sizeAccepted(const MsgQ* q, int32_t size) {
  if (size == q->messageSize) return true;
  loggerMessage(kLogWarning, __LINE__, "msgq", kLogOperatorModule,
                "message of %d bytes dropped; the queue takes %d", size, q->messageSize);
  return false;
}

}  // namespace

MsgQ* msgQCreate(int32_t maxMessages, int32_t messageSize, int32_t flags) {
  if (maxMessages <= 0 || messageSize <= 0) {
    loggerMessage(kLogError, __LINE__, "msgq", kLogOperatorModule, "cannot make a queue of %d x %d bytes",
                  maxMessages, messageSize);
    return nullptr;
  }
  MsgQ* q = new (std::nothrow) MsgQ;
  if (!q) return nullptr;
  q->maxMessages = maxMessages;
  q->messageSize = messageSize;
  q->flags = flags;
  liveQueues().insert(q);
  return q;
}

int32_t msgQDelete(MsgQ* queue) {
  // Looks the address up without reading through it, so a second delete of the same pointer ends
  // here with -1.
  if (!msgQIsLive(queue)) {
    loggerMessage(kLogWarning, __LINE__, "msgq", kLogOperatorModule, "delete of a queue that is not live");
    return -1;
  }
  liveQueues().erase(queue);
  delete queue;
  return 0;
}

int32_t msgQInfoGet(MsgQ* queue, MsgQInfo* info) {
  if (!info || !msgQIsLive(queue)) return -1;
  info->messagesWaiting = static_cast<int32_t>(queue->messages.size());
  info->maxMessages = queue->maxMessages;
  info->messageSize = queue->messageSize;
  info->flags = queue->flags;
  return 0;
}

bool msgQIsLive(const MsgQ* queue) { return queue && liveQueues().count(queue) != 0; }

int32_t msgQSend(MsgQ* queue, const void* message, int32_t size) {
  return msgQSendCoalesced(queue, message, size, nullptr);
}

int32_t msgQSendCoalesced(MsgQ* queue, const void* message, int32_t size,
                          bool (*matches)(const void*, const void*)) {
  // The order matters: sizeAccepted reads the queue, so the queue must be known to be live first.
  if (!message || !msgQIsLive(queue) || !sizeAccepted(queue, size)) return -1;
  const auto* bytes = static_cast<const uint8_t*>(message);
  // Tried before the full check, so a full queue still takes a replacement. Only the newest
  // message is compared, which keeps the order: with room for 2 and A, B queued, a C that matches
  // B leaves A, C and returns 0.
  if (matches && !queue->messages.empty() && matches(queue->messages.back().data(), message)) {
    std::memcpy(queue->messages.back().data(), bytes, static_cast<size_t>(size));
    return 0;
  }
  if (static_cast<int32_t>(queue->messages.size()) >= queue->maxMessages) {
    if (!queue->fullLogged)
      loggerMessage(kLogWarning, __LINE__, "msgq", kLogOperatorModule,
                    "queue full (%d messages); new messages are lost", queue->maxMessages);
    queue->fullLogged = true;
    return -1;
  }
  // An append that finds room arms the warning again, so the next overflow logs its own line. A
  // replacement above returns earlier and leaves the flag alone.
  queue->fullLogged = false;
  queue->messages.emplace_back(bytes, bytes + size);
  return 0;
}

int32_t msgQTake(MsgQ* queue, void* buffer, int32_t capacity) {
  // A queue that is not live reads as an empty one: 0, not -1.
  if (!msgQIsLive(queue) || queue->messages.empty()) return 0;
  const std::vector<uint8_t>& front = queue->messages.front();
  const auto size = static_cast<int32_t>(front.size());
  if (!buffer || capacity < size) return -1;
  // Copied before the pop, which destroys the vector that front refers to; size was saved for the
  // same reason.
  std::memcpy(buffer, front.data(), front.size());
  queue->messages.pop_front();
  return size;
}

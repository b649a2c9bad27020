/*
 * Takes at most as many messages as were waiting at the start, so a key held down cannot keep the
 * draining going.
 */
#include "editor/key_repeats.h"

#include "host/msgq.h"

bool drainKeyRepeats(uint16_t code, UgMessage* next) {
  MsgQInfo info{};
  if (msgQInfoGet(ugGetOutputMsgQ(), &info) != 0) return false;
  for (int32_t waiting = info.messagesWaiting; waiting > 0; --waiting) {
    if (ugMsgQReceive(next, kUgWaitForever) != kUgMessageSize) continue;
    const bool repeat = next->kind == kUgMsgKey && next->key.code == code &&
                        (next->key.qualifier & kUgQualifierKeyUp) == 0;
    // This message is already off the queue, so the caller has to dispatch it or it is lost.
    if (!repeat) return true;
  }
  return false;
}

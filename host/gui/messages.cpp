/*
 * Builds the messages for a request's queue: each starts as zeros, gets the fields of its kind and
 * is sent at a fixed size. Pointer motion and screen sizes use the coalescing send, with a test
 * that tells whether two messages may be merged. Without a request or a queue the message is
 * dropped.
 */
#include "gui/messages.h"

#include <cstring>

#include "msgq/message_queue.h"

namespace {

UgMessage blank(uint16_t kind) {
  UgMessage m;
  // The queue is given raw bytes, so fields and padding that a kind does not set must be cleared
  // first.
  std::memset(&m, 0, sizeof m);
  m.kind = kind;
  return m;
}

void post(GuiRequest* request, const UgMessage& m) {
  if (request && request->queue) msgQSend(request->queue, &m, kUgMessageSize);
}

bool bothPointerMotion(const void* newest, const void* message) {
  uint16_t a = 0, b = 0;
  // Reads just the first two bytes, which relies on kind being a 16-bit field at the start of the
  // message.
  std::memcpy(&a, newest, sizeof a);
  std::memcpy(&b, message, sizeof b);
  return a == kUgMsgPointerMoved && b == kUgMsgPointerMoved;
}

bool bothScreenSize(const void* newest, const void* message) {
  UgMessage a, b;
  std::memcpy(&a, newest, sizeof a);
  std::memcpy(&b, message, sizeof b);
  // The kind alone is not enough, as it can carry other news, which a screen size must not
  // replace.
  return a.kind == kUgMsgOther && b.kind == kUgMsgOther && a.other.news == kUgNewsScreenSize &&
         b.other.news == kUgNewsScreenSize;
}

int16_t coordinate(int32_t v) {
  // Limits the value instead of letting it wrap: 40000 becomes 32767, where a bare cast would give
  // -25536.
  return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

}  // namespace

void guiPostKey(GuiRequest* request, uint16_t code, uint32_t qualifier) {
  UgMessage m = blank(kUgMsgKey);
  m.key.code = code;
  m.key.qualifier = qualifier;
  post(request, m);
}

void guiPostPointer(GuiRequest* request, int32_t x, int32_t y) {
  // Checked here because the coalescing send does not go through post, which tests this for the
  // other messages.
  if (!request || !request->queue) return;
  UgMessage m = blank(kUgMsgPointerMoved);
  m.pointer.x = coordinate(x);
  m.pointer.y = coordinate(y);
  msgQSendCoalesced(request->queue, &m, kUgMessageSize, bothPointerMotion);
}

void guiPostButton(GuiRequest* request, int32_t button, int32_t x, int32_t y) {
  UgMessage m = blank(kUgMsgButton);
  m.button.button = static_cast<int16_t>(button);
  m.button.x = coordinate(x);
  m.button.y = coordinate(y);
  post(request, m);
}

void guiPostGadget(GuiRequest* request, UgElementHandle element, uint16_t event, int32_t value) {
  UgMessage m = blank(kUgMsgGadget);
  m.gadget.element = element;
  m.gadget.event = event;
  m.gadget.value = value;
  post(request, m);
}

void guiPostScreenSize(GuiRequest* request, int32_t width, int32_t height) {
  if (!request || !request->queue) return;
  UgMessage m = blank(kUgMsgOther);
  m.other.news = kUgNewsScreenSize;
  m.other.width = coordinate(width);
  m.other.height = coordinate(height);
  msgQSendCoalesced(request->queue, &m, kUgMessageSize, bothScreenSize);
}

void guiPostClose(GuiRequest* request) { post(request, blank(kUgMsgClose)); }

void guiPostGadgetChange(const GuiGadget* gadget, uint16_t event, int32_t value) {
  guiPostGadget(gadget->panel->request, gadget->handle, event, value);
}

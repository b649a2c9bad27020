/*
 * Waits for messages on a request's queue while keeping the GUI running. Each round presents the
 * screen, tries the queue, then looks for a scripted answer, and only then pumps the backend,
 * whose input may post the message waited for. Both waiting functions loop over such rounds;
 * guiReceive lets an answer press a dialog's buttons, while guiNextForRequester hands it to its
 * caller.
 */
#include "gui/receive.h"

#include <string>

#include "gui/backend.h"
#include "gui/gadget_input.h"
#include "gui/messages.h"
#include "gui/refresh.h"
#include "host/logger.h"
#include "msgq/message_queue.h"
#include "xc/utf.h"

namespace {

GuiRequest* requestOf(const MsgQ* queue) {
  for (auto& r : guiState().requests)
    if (r->queue == queue) return r.get();
  return nullptr;
}

std::string titleOf(const GuiRequest* r) {
  std::string title;
  utf16ToUtf8(r->title, &title);
  return title.empty() ? "(untitled)" : title;
}

// A scripted answer for a dialog of the operator's own: "ok" and "cancel" press its
// buttons; anything else cannot be meant for it.
void answerDialog(GuiRequest* r) {
  GuiAnswer a = guiState().answers.front();
  // Taken off the list before it is used, so an answer that does not fit is used up as well and
  // cannot be tried on the next dialog.
  guiState().answers.pop_front();
  UgElementHandle button = a.verb == "ok" ? r->ok : a.verb == "cancel" ? r->cancel : kUgNoElement;
  if (GuiGadget* g = guiGadget(button)) {
    guiActivateGadget(g);
    return;
  }
  loggerMessage(kLogWarning, __LINE__, "gui", kLogOperatorModule,
                "answer \"%s\" does not fit the requester \"%s\"; closing it", a.verb.c_str(),
                titleOf(r).c_str());
  guiPostClose(r);
}

// Out of input for good (headless): the waiting request is told to close.
void closeForLackOfInput(GuiRequest* r) {
  // The warning appears once per request, but the close message is posted each time, since the
  // request may read it and go on waiting.
  if (!r->noAnswerLogged)
    loggerMessage(kLogWarning, __LINE__, "gui", kLogOperatorModule,
                  r->fullScreen ? "headless: no more input for \"%s\"; closing it"
                                : "headless: the requester \"%s\" has no answer; cancelled",
                  titleOf(r).c_str());
  r->noAnswerLogged = true;
  guiPostClose(r);
}

// One round: a message ready, an answer ready, or input pumped.
enum class Round { kMessage, kAnswer, kWaited, kTimedOut, kGone };

Round round(MsgQ* queue, UgMessage* message, bool hostRequester, int32_t waitMs) {
  guiPresent();
  const int32_t n = msgQTake(queue, message, kUgMessageSize);
  if (n == kUgMessageSize) return Round::kMessage;
  if (!msgQIsLive(queue)) return Round::kGone;
  GuiRequest* r = requestOf(queue);
  // Only the active request may take an answer, so one that waits beneath a dialog does not use up
  // the dialog's.
  if (!guiState().answers.empty() && r && r == guiActiveRequest()) {
    if (hostRequester) return Round::kAnswer;
    if (!r->fullScreen) {
      answerDialog(r);
      return Round::kWaited;
    }
  }
  // The watch is asked only in rounds that may wait, and is dropped once it returns true.
  if (waitMs != 0 && guiState().waitWatch && guiState().waitWatch()) guiState().waitWatch = nullptr;
  if (guiBackend().pump(waitMs)) return Round::kWaited;
  // A limited wait that brought nothing has timed out. With -1 a false from the pump means that no
  // input is to come, so the request is told to close and the next round finds that message; a
  // queue without a request has nobody to tell.
  if (waitMs >= 0) return Round::kTimedOut;
  if (!r) return Round::kGone;
  closeForLackOfInput(r);
  return Round::kWaited;
}

}  // namespace

int32_t guiReceive(MsgQ* queue, UgMessage* message, int32_t timeoutMs) {
  if (!msgQIsLive(queue) || !message) return -1;
  for (;;) {
    switch (round(queue, message, false, timeoutMs < 0 ? -1 : timeoutMs)) {
      case Round::kMessage: return kUgMessageSize;
      case Round::kGone: return -1;
      case Round::kTimedOut: return 0;
      default:
        // The round handled something, which may have posted a message. With a limited timeout the
        // queue gets one more look and the call returns either way, possibly before the time is
        // up; a negative timeout keeps looping.
        if (timeoutMs >= 0 && msgQTake(queue, message, kUgMessageSize) == kUgMessageSize)
          return kUgMessageSize;
        if (timeoutMs >= 0) return 0;
    }
  }
}

GuiNext guiNextForRequester(MsgQ* queue, UgMessage* message, GuiAnswer* answer) {
  for (;;) {
    switch (round(queue, message, true, -1)) {
      case Round::kMessage: return GuiNext::kMessage;
      case Round::kAnswer:
        *answer = guiState().answers.front();
        guiState().answers.pop_front();
        return GuiNext::kAnswer;
      case Round::kGone: return GuiNext::kGone;
      default: break;
    }
  }
}

void guiPumpPending() {
  // A wait of 0 takes only what has already arrived; the headless backend runs no script step for
  // it.
  while (guiBackend().pump(0)) {
  }
  guiPresent();
}

// Receiving the GUI's messages: always from the queue of the active request, the one
// created last.
#include "gui/gui_state.h"
#include "gui/receive.h"
#include "host/logger.h"
#include "host/ug.h"

int32_t ugMsgQReceive(UgMessage* message, int32_t timeout) {
  GuiRequest* active = guiActiveRequest();
  if (!active) {
    loggerMessage(kLogError, __LINE__, "gui", kLogOperatorModule, "ugMsgQReceive without a request");
    return -1;
  }
  return guiReceive(active->queue, message, timeout);
}

// Input that has arrived is taken in first, so that the count of waiting messages
// includes it (the editor drains key repeats by that count).
MsgQ* ugGetOutputMsgQ() {
  guiPumpPending();
  GuiRequest* active = guiActiveRequest();
  return active ? active->queue : nullptr;
}

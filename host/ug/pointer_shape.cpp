// The GUI pointer's shape: busy while the operator works, else the standard arrow.
// The session records it for tests; a window shows it.
#include "core/session.h"
#include "gui/backend.h"
#include "host/ug.h"

void ugBusyPointer() {
  HostSession& s = hostSession();
  s.busyPointer = true;
  ++s.busyPointerShown;
  guiBackend().pointerShape(true);
}

void ugStandardPointer() {
  hostSession().busyPointer = false;
  guiBackend().pointerShape(false);
}

// The GUI pointer's shape: busy while the operator works, else the standard arrow.
// Headless, the shape is only recorded in the session.
#include "core/session.h"
#include "host/ug.h"

void ugBusyPointer() {
  HostSession& s = hostSession();
  s.busyPointer = true;
  ++s.busyPointerShown;
}

void ugStandardPointer() { hostSession().busyPointer = false; }

// The hand-over of rendered fields, and the abort check of long renders.
#include "core/session.h"
#include "host/op.h"

int32_t opPutField(Image* image) {
  HostSession& s = hostSession();
  ++s.fieldsHandedOver;
  if (s.outputSink) s.outputSink(image);
  else opFreeImage(image);
  return 0;
}

int32_t opChkAbort() { return hostSession().abortRequested ? 1 : 0; }

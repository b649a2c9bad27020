// The editor's small modal requesters of check-box rows: built the same way, each
// with its own queue and message loop.
#pragma once

#include <cstdint>

struct OperatorState;

struct OptionRow {
  int32_t label;    // string number
  int32_t state;    // in: preselected (1); out: as the user left it
  uint32_t flags;   // gadget flags (2: disabled)
};

struct OptionRequest {
  int32_t title;        // string number
  uint32_t flags;       // kUreqOkOnly or kUreqOkCancel
  int32_t textLine;     // string number of a text line above the rows, or 0
  bool exclusive;       // the rows form one group of which exactly one is set
  OptionRow rows[6];
  int32_t rowCount;
};

enum OptionOutcome : int32_t {
  kOptionFailed = -1,
  kOptionClosed = 0,     // Cancel, or the requester was closed
  kOptionConfirmed = 1,  // OK
};

// Shows the requester and runs it until it is confirmed or closed. `lastClicked` is
// set to the 1-based row last clicked (left alone when none was).
int32_t runOptionRequest(OperatorState* state, OptionRequest* request, int32_t* lastClicked);

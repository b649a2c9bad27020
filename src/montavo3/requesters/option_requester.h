// The editor's small modal requesters of check-box and slider rows: built the same
// way, each with its own queue and message loop.
#pragma once

#include <cstdint>

#include "host/ug.h"

struct OperatorState;

enum OptionRowKind : int32_t {
  kOptionCheckBox = 0,
  kOptionSlider = 1,
};

struct OptionRow {
  int32_t label;    // string number
  int32_t state;    // in: preselected (1) or the slider's value; out: as the user left it
  uint32_t flags;   // gadget flags (2: disabled; a slider's value display)
  int32_t kind = kOptionCheckBox;
  int32_t minimum = 0, maximum = 0;              // a slider's range
  UgSliderValueCallback valueCallback = nullptr;  // a slider's shown value
  uint32_t shortcut = 0;                          // 0: the row's number, '1', '2', ...
};

enum OptionLayout : int32_t {
  kOptionNarrow = 0,  // check boxes in a column right of the labels
  kOptionWide = 1,    // rows ten gadgets wide beside the check boxes' labels
};

constexpr int32_t kOptionMaxRows = 8;

struct OptionRequest {
  int32_t title;        // string number
  uint32_t flags;       // kUreqOkOnly or kUreqOkCancel
  int32_t textLine;     // string number of a text line above the rows, or 0
  bool exclusive;       // the rows form one group of which exactly one is set
  OptionRow rows[kOptionMaxRows];
  int32_t rowCount;
  int32_t layout;       // OptionLayout
  // Called after every change of a row, with the row's 0-based number; or null.
  void (*changed)(OperatorState* state, int32_t row, int32_t value);
};

enum OptionOutcome : int32_t {
  kOptionFailed = -1,
  kOptionCancelled = 0,  // the Cancel button
  kOptionConfirmed = 1,  // OK
  kOptionClosed = 2,     // the window was closed
};

// Shows the requester and runs it until it is confirmed or closed. `lastClicked` is
// set to the 1-based row last clicked (left alone when none was).
int32_t runOptionRequest(OperatorState* state, OptionRequest* request, int32_t* lastClicked);

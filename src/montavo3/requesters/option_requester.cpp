/*
 * Builds a modal requester from a table of rows, runs it and writes the user's choices back into
 * the same table. runOptionRequest measures the labels, opens the window, adds one gadget per row
 * and then hands over to loop, which matches incoming messages to rows by element handle. The row
 * states are updated as the gadgets change, so they hold the latest values whichever way the
 * window ends; the return value alone tells OK, Cancel and closing apart. Undoing changes after
 * Cancel is therefore the caller's task.
 */
#include "requesters/option_requester.h"

#include <algorithm>

#include "host/msgq.h"
#include "host/res.h"
#include "host/ug.h"
#include "host/ureq.h"
#include "montavo3.h"
#include "operator_log.h"

namespace {

// Gives empty text for a string the table lacks, so measuring and drawing never receive a null
// pointer.
const XChar* text(ResStringTable* strings, int32_t number) {
  const XChar* s = resGetString(strings, number);
  return s ? s : u"";
}

int32_t rowHeight() { return ugGetFontHeightMonitor(ugGetDefaultMonitor()) + ugGetAddHeight() + 4; }

// The widest check-box label plus its padding, raised to an even value. Sliders'
// labels sit inside their rows and are not measured.
int32_t labelWidth(ResStringTable* strings, const OptionRequest& r) {
  int32_t widest = 0;
  for (int32_t i = 0; i < r.rowCount; ++i)
    if (r.rows[i].kind == kOptionCheckBox)
      widest = std::max(widest, ugTextLength(text(strings, r.rows[i].label)) + 2 * ugConvertWidth(4));
  widest += ugConvertWidth(2);
  // Adds the lowest bit: 57 becomes 58, while 58 stays as it is.
  return widest + (widest & 1);
}

// The wide layout's rows: ten gadget widths with their gaps.
int32_t wideRowWidth() { return 10 * ugConvertGadgetWidth(32) + 9 * ugConvertWidth(2); }

// Runs the message loop; element handles of the rows are in `elements`.
int32_t loop(OperatorState* state, OptionRequest* r, const UreqRequest& request,
             const UgElementHandle* elements, int32_t* lastClicked) {
  UgMessage message;
  for (;;) {
    // Anything but a complete message is skipped and the wait starts again.
    if (ugMsgQReceive(&message, kUgWaitForever) != kUgMessageSize) continue;
    if (message.kind == kUgMsgClose || message.kind == kUgMsgQuit) return kOptionClosed;
    if (message.kind != kUgMsgGadget) continue;
    const UgElementHandle element = message.gadget.element;
    if (element == request.okElement) return kOptionConfirmed;
    if (element == request.cancelElement) return kOptionCancelled;
    for (int32_t i = 0; i < r->rowCount; ++i) {
      if (element != elements[i]) continue;
      if (r->rows[i].kind == kOptionSlider) {
        r->rows[i].state = message.gadget.value;
      } else {
        // A check box is reduced to exactly 0 or 1, which callers compare against; a slider's
        // value is kept as sent.
        r->rows[i].state = message.gadget.value == 1 ? 1 : 0;
        // The clicked row ends up set even if its message reported it cleared, so a group never
        // becomes empty: clicking the second of three rows gives 0, 1, 0.
        if (r->exclusive)
          for (int32_t j = 0; j < r->rowCount; ++j) r->rows[j].state = j == i ? 1 : 0;
      }
      *lastClicked = i + 1;
      // Called last, so the callback sees the whole table up to date; in a group only the clicked
      // row is reported.
      if (r->changed) r->changed(state, i, r->rows[i].state);
    }
  }
}

}  // namespace

// Each early exit frees what was made so far, the window before the queue it posts to, and leaves
// the rows and lastClicked untouched.
int32_t runOptionRequest(OperatorState* state, OptionRequest* r, int32_t* lastClicked) {
  ResStringTable* strings = state->editor.strings;
  MsgQ* queue = msgQCreate(100, kUgMessageSize, 0);
  if (!queue) {
    MO3_ERROR("no message queue for a requester");
    return kOptionFailed;
  }
  const int32_t b = labelWidth(strings, *r);
  const int32_t rows = r->rowCount + (r->textLine ? 1 : 0);
  const int32_t h = rowHeight();
  UreqRequest request{};
  request.title = text(strings, r->title);
  request.flags = r->flags;
  request.queue = queue;
  const bool wide = r->layout == kOptionWide;
  request.width = static_cast<int16_t>(
      wide ? wideRowWidth() + 2 * ugConvertWidth(6) + b
           : 2 * ugConvertWidth(6) + 2 * ugConvertWidth(2) + 4 * ugConvertGadgetWidth(32) + b);
  // Gaps lie only between rows: three rows take three heights, two gaps and the two outer margins.
  request.height = static_cast<int16_t>((rows - 1) * ugConvertWidth(4) + 2 * ugConvertWidth(6) + rows * h);
  if (ureqCreateRequest(&request) != 0) {
    MO3_ERROR("cannot show a requester");
    msgQDelete(queue);
    return kOptionFailed;
  }
  UgGadExt* ext = ugAllocGadExt();
  if (!ext) {
    MO3_ERROR("no memory for a requester's gadgets");
    ureqDeleteRequest(&request);
    msgQDelete(queue);
    return kOptionFailed;
  }
  int32_t y = ugConvertWidth(6);
  if (r->textLine) {
    ugBoxText(request.panel, ugConvertWidth(6), y, request.width - 2 * ugConvertWidth(6), h,
              text(strings, r->textLine), kUgBoxTextLine);
    y += h + ugConvertWidth(4);
  }
  // In both layouts x plus w plus one margin equals the window width, so a change here must be
  // matched in request.width.
  const int32_t x = wide ? ugConvertWidth(6) + b
                         : 3 * ugConvertGadgetWidth(32) + 2 * ugConvertWidth(2) + ugConvertWidth(6) + b;
  const int32_t w = wide ? wideRowWidth() : ugConvertGadgetWidth(32);
  // rowCount must not exceed kOptionMaxRows, the size of this array and of the row table.
  UgElementHandle elements[kOptionMaxRows] = {};
  ext->exclusiveGroup = r->exclusive ? 1 : 0;
  for (int32_t i = 0; i < r->rowCount; ++i, y += h + ugConvertWidth(4)) {
    const OptionRow& row = r->rows[i];
    // One ext serves all rows, so label and callback are set anew each time; otherwise a slider's
    // callback would carry over to the next row.
    ext->label = text(strings, row.label);
    ext->valueCallback = row.valueCallback;
    // Clamping affects only what the slider shows; the row's state keeps its original value until
    // the slider is moved.
    elements[i] = row.kind == kOptionSlider
                      ? ugAddSlider(request.panel, x, y, w, h, row.minimum, row.maximum,
                                    std::clamp(row.state, row.minimum, row.maximum), u"%ld",
                                    nullptr, row.flags, ext)
                      : ugAddCheckBox(request.panel, x, y, w, h, row.state, row.flags, ext);
    // Without a shortcut of its own, row 0 gets '1' and row 7 gets '8'.
    ugChangeElement(request.panel, elements[i], kUgAttrShortcut,
                    row.shortcut ? row.shortcut : static_cast<uint32_t>('1' + i), 0);
  }
  ugFreeGadExt(ext);
  const int32_t outcome = loop(state, r, request, elements, lastClicked);
  ureqDeleteRequest(&request);
  msgQDelete(queue);
  return outcome;
}

#include "requesters/option_requester.h"

#include <algorithm>

#include "host/msgq.h"
#include "host/res.h"
#include "host/ug.h"
#include "host/ureq.h"
#include "montavo3.h"
#include "operator_log.h"

namespace {

const XChar* text(ResStringTable* strings, int32_t number) {
  const XChar* s = resGetString(strings, number);
  return s ? s : u"";
}

int32_t rowHeight() { return ugGetFontHeightMonitor(ugGetDefaultMonitor()) + ugGetAddHeight() + 4; }

// The widest label plus its padding, raised to an even value.
int32_t labelWidth(ResStringTable* strings, const OptionRequest& r) {
  int32_t widest = 0;
  for (int32_t i = 0; i < r.rowCount; ++i)
    widest = std::max(widest, ugTextLength(text(strings, r.rows[i].label)) + 2 * ugConvertWidth(4));
  widest += ugConvertWidth(2);
  return widest + (widest & 1);
}

// Runs the message loop; element handles of the rows are in `elements`.
int32_t loop(OptionRequest* r, const UreqRequest& request, const UgElementHandle* elements,
             int32_t* lastClicked) {
  UgMessage message;
  for (;;) {
    if (ugMsgQReceive(&message, kUgWaitForever) != kUgMessageSize) continue;
    if (message.kind == kUgMsgClose || message.kind == kUgMsgQuit) return kOptionClosed;
    if (message.kind != kUgMsgGadget) continue;
    const UgElementHandle element = message.gadget.element;
    if (element == request.okElement) return kOptionConfirmed;
    if (element == request.cancelElement) return kOptionClosed;
    for (int32_t i = 0; i < r->rowCount; ++i) {
      if (element != elements[i]) continue;
      r->rows[i].state = message.gadget.value == 1 ? 1 : 0;
      if (r->exclusive)
        for (int32_t j = 0; j < r->rowCount; ++j) r->rows[j].state = j == i ? 1 : 0;
      *lastClicked = i + 1;
    }
  }
}

}  // namespace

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
  request.width = static_cast<int16_t>(2 * ugConvertWidth(6) + 2 * ugConvertWidth(2) +
                                       4 * ugConvertGadgetWidth(32) + b);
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
  const int32_t x = 3 * ugConvertGadgetWidth(32) + 2 * ugConvertWidth(2) + ugConvertWidth(6) + b;
  UgElementHandle elements[6] = {};
  ext->exclusiveGroup = r->exclusive ? 1 : 0;
  for (int32_t i = 0; i < r->rowCount; ++i, y += h + ugConvertWidth(4)) {
    ext->label = text(strings, r->rows[i].label);
    elements[i] = ugAddCheckBox(request.panel, x, y, ugConvertGadgetWidth(32), h, r->rows[i].state,
                                r->rows[i].flags, ext);
    ugChangeElement(request.panel, elements[i], kUgAttrShortcut, '1' + i, 0);
  }
  ugFreeGadExt(ext);
  const int32_t outcome = loop(r, request, elements, lastClicked);
  ureqDeleteRequest(&request);
  msgQDelete(queue);
  return outcome;
}

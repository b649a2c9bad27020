// The key requester: a text typed into one field of the requester, at most maxLength
// characters, with a count of them below it. The extended form shows the text in the
// font it will be drawn in. The record's buffer is rewritten only after OK.
#include <algorithm>

#include "gui/focus.h"
#include "host/logger.h"
#include "ureq/dialog.h"
#include "xc/utf.h"

namespace {

// Puts up a modal dialog around one text field and hands the typed text back through the caller's
// buffer. Both entry points end in runKeyRequest; the extended one merely adds a font. The
// caller's text is copied into start, the field edits its own text, and result carries the outcome
// past the closing of the dialog. The steps must therefore fill result while the field still
// exists.
std::u16string countText(size_t n, int32_t max) {
  XChar text[32];
  sxprintf(text, 32, "%d / %d", static_cast<int>(n), max);
  return text;
}

// Returns -1 for an unusable record or a dialog that does not open, and then leaves confirmed as
// it was. A cancel is still 0, so callers must read confirmed.
int32_t runKeyRequest(XChar* text, int32_t maxLength, const XChar* font, int32_t* confirmed) {
  if (!text || maxLength <= 0 || !confirmed) {
    loggerMessage(kLogError, __LINE__, "gui", kLogOperatorModule, "key requester: unusable record");
    return -1;
  }
  const GuiMetrics m = guiMetrics();
  const int32_t width = 28 * guiUnitsGadgetWidth(32) / 2 + 2 * m.margin;
  const int32_t inner = width - 2 * m.margin;
  const int32_t fieldHeight = m.rowHeight * 3 / 2;
  const int32_t height = 2 * m.margin + fieldHeight + 2 * m.gap + m.rowHeight;
  HostDialog d;
  if (!hostDialogOpen(&d, "key", u"Text", width, height, DialogButtons::kOkCancel)) return -1;
  std::u16string start(text);
  // Lengths are in UTF-16 units: with a limit of 10, a text of 12 keeps its first 10 and the count
  // starts at "10 / 10".
  if (static_cast<int32_t>(start.size()) > maxLength) {
    loggerMessage(kLogWarning, __LINE__, "gui", kLogOperatorModule, "key requester: text of %zu characters cut to %d",
                  start.size(), maxLength);
    start.resize(static_cast<size_t>(maxLength));
  }
  GuiGadget* field = hostAddField(&d, {m.margin, m.margin, inner, fieldHeight}, start, maxLength);
  if (field && font) {
    utf16ToUtf8(font, &field->field.fontFamily);
    field->field.fontPixels = m.fontPixels * 3 / 2;
  }
  const UgElementHandle count = ugAddTextGadget(d.panel, m.margin, height - m.margin - m.rowHeight, inner, m.rowHeight,
                                                countText(start.size(), maxLength).c_str(), 0, nullptr);
  if (field) guiSetFocus(guiActiveRequest(), field);

  // Starts as the cut text, so OK still has something to return when no field could be made.
  std::u16string result = start;
  DialogSteps steps;
  steps.gadget = [&](const UgMessage& msg) {
    if (field && msg.gadget.element == field->handle)
      ugChangeElement(d.panel, count, kUgAttrText,
                      reinterpret_cast<intptr_t>(countText(field->text.size(), maxLength).c_str()), 1);
    return false;
  };
  steps.ok = [&] {
    if (field) result = field->text;
    return true;
  };
  steps.answer = [&](const GuiAnswer& scripted) {
    if (scripted.verb != "text" || scripted.args.size() != 1) return false;
    result = utf8ToUtf16(scripted.args[0]);
    return true;
  };
  const bool ok = hostRunDialog(&d, steps);
  hostDialogClose(&d);
  *confirmed = ok ? 1 : 0;
  // maxLength leaves out the terminating zero, so the buffer has to hold maxLength + 1 units.
  if (ok) hostCopyText16(result, text, maxLength + 1, "typed text");
  return 0;
}

}  // namespace

int32_t ureqKeyRequest(UreqKeyRecord* record) {
  if (!record) return -1;
  return runKeyRequest(record->text, record->maxLength, nullptr, &record->confirmed);
}

int32_t ureqKeyRequestExt(UreqKeyExtRecord* record) {
  if (!record) return -1;
  return runKeyRequest(record->text, record->maxLength, record->font, &record->confirmed);
}

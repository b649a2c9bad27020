// The font requester: the families fontconfig knows, with a sample line in the one
// selected. The chosen family's name comes back, cut to the caller's length.
#include <algorithm>
#include <cctype>

#include "gui/focus.h"
#include "gui/gadget_draw.h"
#include "host/logger.h"
#include "text/text.h"
#include "ureq/dialog.h"
#include "xc/utf.h"

namespace {

constexpr int32_t kListRows = 9;

// std::tolower is defined for unsigned char values and EOF, so the lambda takes its bytes as
// unsigned char; a plain char could be negative.
std::string folded(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Ignores case and returns the first match, or -1. It finds both the row to preselect and the row
// a scripted answer names.
int32_t indexOf(const std::vector<std::string>& families, const std::string& name) {
  for (size_t i = 0; i < families.size(); ++i)
    if (folded(families[i]) == folded(name)) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

// The buffer at record->chosen must hold maxLength + 1 characters, because the terminator is not
// counted in maxLength.
int32_t ureqFontRequestExt(UreqFontRecord* record, int32_t) {
  if (!record || !record->chosen || record->maxLength <= 0) {
    loggerMessage(kLogError, __LINE__, "gui", kLogOperatorModule, "ureqFontRequestExt: unusable record");
    return -1;
  }
  const std::vector<std::string> families = textFontFamilies();
  // An empty list must stop here: the code below selects row 0 at the least and reads its family
  // for the sample.
  if (families.empty()) {
    loggerMessage(kLogError, __LINE__, "gui", kLogOperatorModule, "font requester: fontconfig knows no fonts");
    return -1;
  }
  std::string current;
  if (record->font) utf16ToUtf8(record->font, &current);
  std::vector<GuiEntry> rows;
  for (const std::string& f : families) rows.push_back({utf8ToUtf16(f), nullptr});

  const GuiMetrics m = guiMetrics();
  const int32_t width = 24 * guiUnitsGadgetWidth(32) / 2 + 2 * m.margin;
  const int32_t inner = width - 2 * m.margin;
  const int32_t listHeight = kListRows * m.rowHeight + 2;
  const int32_t sampleHeight = 2 * m.rowHeight + m.gap;
  const int32_t height = 2 * m.margin + listHeight + 2 * m.gap + sampleHeight;
  HostDialog d;
  if (!hostDialogOpen(&d, "font", u"Font", width, height, DialogButtons::kOkCancel)) return -1;
  // A current font that is missing or unknown gives -1, which std::max turns into the first row,
  // so a row is selected from the start.
  GuiGadget* list = hostAddList(&d, {m.margin, m.margin, inner, listHeight}, rows, std::max(0, indexOf(families, current)));
  GuiGadget* sample = hostAddField(&d, {m.margin, height - m.margin - sampleHeight, inner, sampleHeight},
                                   u"Aa Bb Cc 123 — The quick brown fox", 0);
  if (!list || !sample) {
    hostDialogClose(&d);
    return -1;
  }
  sample->field.editable = false;  // shows the font, nothing to type
  sample->field.fontPixels = m.fontPixels * 2;
  // The row serves directly as an index into families, because the rows were built from it in the
  // same order.
  const auto showSample = [&](int32_t row) {
    sample->field.fontFamily = families[static_cast<size_t>(row)];
    guiDrawGadget(sample);
  };
  // hostChooseFromList reports a row on a gadget message, so the preselected one is shown here
  // first.
  showSample(list->index);
  guiSetFocus(guiActiveRequest(), list);
  // A scripted family that is not in the list gives -1, which cancels the requester.
  const int32_t chosen = hostChooseFromList(&d, list, showSample, [&](const GuiAnswer& scripted) {
    return scripted.verb == "font" && scripted.args.size() == 1 ? indexOf(families, scripted.args[0]) : -1;
  });
  hostDialogClose(&d);
  // After a cancel only confirmed is written; record->chosen keeps its contents.
  record->confirmed = chosen >= 0 ? 1 : 0;
  if (chosen >= 0)
    hostCopyText16(utf8ToUtf16(families[static_cast<size_t>(chosen)]), record->chosen, record->maxLength + 1, "font name");
  return 0;
}

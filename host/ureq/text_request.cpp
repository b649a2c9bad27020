// The text requester: a message with one, two or three buttons. One button reads OK;
// two read OK and Cancel, or Yes and No for a question; three read Yes, Cancel and
// No. The answer is the number of the button, from 1; Enter gives 1, a close gives
// the cancelling button (1 with one button, else 2). Button keys, when given, are
// shortcuts of the buttons and are shown on them.
#include <algorithm>
#include <string>
#include <vector>

#include "gui/draw.h"
#include "gui/host_icons.h"
#include "host/logger.h"
#include "text/text.h"
#include "ureq/dialog.h"

namespace {

// Shows a message and returns the number of the button that ended it. The flags choose the labels,
// and their order fixes the numbering: label, handle and answer i + 1 all share one index. The
// steps write the shared answer, where 0 means none yet, and each reports whether it is set. If
// the dialog ends without one, the cancelling number is used instead.
std::u16string keyName(uint32_t code) {
  switch (code & 0xFFFF) {
    case kUgKeyLeft: return u"\u2190";
    case kUgKeyRight: return u"\u2192";
    case kUgKeyUp: return u"\u2191";
    case kUgKeyDown: return u"\u2193";
    case kUgKeyEscape: return u"Esc";
    case kUgKeyConfirm: return u"Enter";
    case kUgKeyDelete: return u"Del";
    default: break;
  }
  // Other codes are read as a character from their low 16 bits, with a to z shown as capitals:
  // 0x79, y, reads Y.
  const char16_t c = static_cast<char16_t>(code & 0xFFFF);
  return std::u16string(1, c >= 'a' && c <= 'z' ? static_cast<char16_t>(c - 'a' + 'A') : c);
}

// A button flag counts only when all of its bits are set. Three is tested first and so wins if
// both match; the question flag changes the labels of the two-button form alone.
std::vector<std::u16string> buttonTexts(uint32_t flags) {
  if ((flags & kUreqTextThreeButtons) == kUreqTextThreeButtons) return {u"Yes", u"Cancel", u"No"};
  if ((flags & kUreqTextTwoButtons) == kUreqTextTwoButtons)
    return flags & kUreqTextQuestion ? std::vector<std::u16string>{u"Yes", u"No"}
                                     : std::vector<std::u16string>{u"OK", u"Cancel"};
  return {u"OK"};
}

}  // namespace

int32_t ureqTextRequest(UreqTextRecord* record) {
  if (!record || (!record->text && !record->title)) {
    loggerMessage(kLogError, __LINE__, "gui", kLogOperatorModule, "ureqTextRequest without a text");
    return -1;
  }
  std::vector<std::u16string> labels = buttonTexts(record->flags);
  const int32_t buttons = static_cast<int32_t>(labels.size());
  // Must agree with the label order: the second label is Cancel, or No for a two-button question.
  const int32_t cancelAnswer = buttons == 1 ? 1 : 2;
  const bool keys = (record->flags & kUreqTextButtonKeys) != 0;
  // Only the keys of buttons that exist are read. Labels must be complete before the buttons are
  // made from them.
  for (int32_t i = 0; keys && i < buttons; ++i)
    if (record->buttonKeys[i]) labels[i] += u"  " + keyName(record->buttonKeys[i]);

  const GuiMetrics m = guiMetrics();
  TextFace* face = guiFont();
  const int32_t icon = 2 * m.rowHeight;
  const int32_t textWidth = 24 * guiUnitsGadgetWidth(32) / 2;
  std::vector<std::u16string> lines = guiWrapText(record->text ? record->text : u"", textWidth, face);
  if (record->text2) {
    // An empty line sets the second text apart, and counts towards the height below.
    lines.push_back(u"");
    for (auto& l : guiWrapText(record->text2, textWidth, face)) lines.push_back(l);
  }
  const int32_t lineHeight = m.fontHeight + m.gap;
  const int32_t buttonWidth = std::max(m.buttonWidth, textWidth / 4);
  const int32_t width = std::max(2 * m.margin + icon + 2 * m.gap + textWidth,
                                 2 * m.margin + buttons * (buttonWidth + 2 * m.gap));
  // A short text still leaves room for the whole icon.
  const int32_t textHeight = std::max(icon, static_cast<int32_t>(lines.size()) * lineHeight);
  const int32_t height = 3 * m.margin + textHeight + m.rowHeight;

  HostDialog d;
  // The dialog gets no buttons of its own, as they are added below with their own numbers and
  // shortcuts.
  if (!hostDialogOpen(&d, "text", record->title ? record->title : u"", width, height, DialogButtons::kNone))
    return -1;
  hostAddIcon(&d, {m.margin, m.margin, icon, icon},
              guiHostIcon(record->flags & kUreqTextQuestion ? kGuiIconQuestion : kGuiIconInformation));
  for (size_t i = 0; i < lines.size(); ++i)
    ugBoxText(d.panel, m.margin + icon + 2 * m.gap, m.margin + static_cast<int32_t>(i) * lineHeight,
              textWidth, lineHeight, lines[i].c_str(), 0);
  std::vector<UgElementHandle> handles;
  // Places the row so that its last button ends at the right margin. With width 400, margin 10,
  // gap 4 and three buttons of 90, x runs 104, 202, 300, and the last ends at 390.
  int32_t x = width - m.margin - buttons * buttonWidth - (buttons - 1) * 2 * m.gap;
  for (int32_t i = 0; i < buttons; ++i, x += buttonWidth + 2 * m.gap) {
    handles.push_back(ugAddTextButton(d.panel, x, height - m.margin - m.rowHeight, buttonWidth,
                                      m.rowHeight, labels[i].c_str(), 0, nullptr));
    if (keys && record->buttonKeys[i])
      ugChangeElement(d.panel, handles.back(), kUgAttrShortcut, record->buttonKeys[i], 1);
  }

  int32_t answer = 0;
  DialogSteps steps;
  steps.gadget = [&](const UgMessage& msg) {
    for (int32_t i = 0; i < buttons; ++i)
      if (msg.gadget.element == handles[i]) answer = i + 1;
    return answer != 0;
  };
  steps.key = [&](const UgMessage& msg) {
    if (msg.key.code == kUgKeyConfirm) answer = 1;
    return answer != 0;
  };
  steps.ok = [&] {
    answer = 1;
    return true;
  };
  steps.answer = [&](const GuiAnswer& scripted) {
    // atoi gives 0 for anything that is not a number, so such an argument, or button 3 of two,
    // fails the range check and leaves no answer.
    const int32_t n = scripted.verb == "button" && !scripted.args.empty() ? std::atoi(scripted.args[0].c_str()) : 0;
    if (n >= 1 && n <= buttons) answer = n;
    return answer != 0;
  };
  // Covers a dialog that ended without a confirmed answer, so the record receives a number from 1
  // to buttons.
  if (!hostRunDialog(&d, steps)) answer = cancelAnswer;
  hostDialogClose(&d);
  record->answer = answer;
  return 0;
}

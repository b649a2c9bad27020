// The archive requester: what to do with the archives of compositions and motions,
// loading, saving or deleting; action 0 when the user chose nothing.
#include "ureq/dialog.h"

int32_t ureqArchivesRequest(UreqArchivesRecord* record) {
  if (!record) return -1;
  const GuiMetrics m = guiMetrics();
  const int32_t buttonWidth = m.buttonWidth * 3 / 2;
  const int32_t width = 2 * m.margin + 3 * buttonWidth + 4 * m.gap;
  const int32_t height = hostDialogRowsHeight(m, 2);
  HostDialog d;
  if (!hostDialogOpen(&d, "archives", u"Archives", width, height, DialogButtons::kCancel)) return -1;
  ugBoxText(d.panel, m.margin, m.margin, width - 2 * m.margin, m.rowHeight,
            u"Compositions and motions kept for other projects", 0);
  const XChar* texts[] = {u"Load\u2026", u"Save\u2026", u"Delete\u2026"};
  const char keys[] = {'l', 's', 'd'};
  const int32_t actions[] = {kUreqArchiveLoad, kUreqArchiveSave, kUreqArchiveDelete};
  const char* verbs[] = {"load", "save", "delete"};
  UgElementHandle buttons[3];
  for (int i = 0; i < 3; ++i) {
    buttons[i] = ugAddTextButton(d.panel, m.margin + i * (buttonWidth + 2 * m.gap), hostDialogRowY(&d, 1), buttonWidth,
                                 m.rowHeight, texts[i], 0, nullptr);
    ugChangeElement(d.panel, buttons[i], kUgAttrShortcut, keys[i], 1);
  }
  int32_t action = 0;
  DialogSteps steps;
  steps.gadget = [&](const UgMessage& msg) {
    for (int i = 0; i < 3; ++i)
      if (msg.gadget.element == buttons[i]) action = actions[i];
    return action != 0;
  };
  steps.ok = [] { return false; };  // there is no OK: a choice is one of the three
  steps.answer = [&](const GuiAnswer& scripted) {
    for (int i = 0; i < 3; ++i)
      if (scripted.verb == "archive" && scripted.args.size() == 1 && scripted.args[0] == verbs[i]) action = actions[i];
    return action != 0;
  };
  hostRunDialog(&d, steps);
  hostDialogClose(&d);
  record->action = action;
  return 0;
}

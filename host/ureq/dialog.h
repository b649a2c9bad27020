// What the host's own requesters share: a dialog with a queue of its own, built on
// the toolkit like any request, and the one loop that runs it, telling OK, Cancel
// (or a close), a gadget message, a key and a scripted answer apart; each requester
// gives only what it does at those steps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/gui_state.h"
#include "gui/theme.h"
#include "host/ureq.h"

struct HostDialog {
  MsgQ* queue = nullptr;
  UreqRequest request{};
  UgPanel* panel = nullptr;  // the content, width x height
  GuiMetrics m{};
  std::string name;  // of the requester, for the log
};

enum class DialogButtons { kNone, kOk, kCancel, kOkCancel };

// A dialog of content width x height, centred, with the buttons asked for (OK shows
// okText). False (logged) when it cannot be made.
bool hostDialogOpen(HostDialog* d, const char* name, const XChar* title, int32_t width,
                    int32_t height, DialogButtons buttons, const XChar* okText = u"OK");
void hostDialogClose(HostDialog* d);

// What a requester does at each step of its dialog. A step that returns true ends
// the dialog with a choice; an empty one does nothing.
struct DialogSteps {
  // A message of one of the requester's gadgets (not OK or Cancel).
  std::function<bool(const UgMessage&)> gadget;
  // A key press no gadget took.
  std::function<bool(const UgMessage&)> key;
  // OK, by its button or a scripted "ok": false keeps the dialog open. Empty: the
  // dialog ends with a choice.
  std::function<bool()> ok;
  // A scripted answer other than "ok" and "cancel": true when it fits and was taken.
  // The dialog ends either way; an answer that does not fit is logged and cancels.
  std::function<bool(const GuiAnswer&)> answer;
};
// Runs the dialog until a step ends it with a choice (true) or it is cancelled: by
// Cancel, a close, a scripted "cancel", a queue that went away, or an answer that
// does not fit (false).
bool hostRunDialog(HostDialog* d, const DialogSteps& steps);
// The loop of a requester that picks one row of a list: shown(row) runs whenever the
// user selects a row; a double click, the confirm key or OK take the selected row;
// a scripted answer gives its row through answered (-1: refused, and logged). The
// row chosen, or -1 when cancelled.
int32_t hostChooseFromList(HostDialog* d, const GuiGadget* list, const std::function<void(int32_t)>& shown,
                           const std::function<int32_t(const GuiAnswer&)>& answered);

// Gadgets only the host's requesters use, made on the dialog's content and drawn.
GuiGadget* hostAddIcon(HostDialog* d, const GuiRect& r, const ResImage* image);
GuiGadget* hostAddList(HostDialog* d, const GuiRect& r, std::vector<GuiEntry> rows, int32_t selected);
GuiGadget* hostAddSwatch(HostDialog* d, const GuiRect& r, uint32_t argb);
GuiGadget* hostAddPicture(HostDialog* d, const GuiRect& r);
// An editable text field holding at most maxLength characters.
GuiGadget* hostAddField(HostDialog* d, const GuiRect& r, const std::u16string& text, int32_t maxLength);

// Layout: the y of row n (rows of m.rowHeight with m.gap * 2 between them) and the
// height of n rows within the content's margins.
int32_t hostDialogRowY(const HostDialog* d, int32_t n);
int32_t hostDialogRowsHeight(const GuiMetrics& m, int32_t n);
// A colour written as eight hex digits RRGGBBAA (scripted answers); false otherwise.
bool hostParseRgba(const std::string& text, uint32_t* rgba);
// Converts a UTF-16 text into an 8-bit buffer of size bytes (UTF-8), cut (and
// logged) when it does not fit; true when it fit.
bool hostCopyText8(const std::u16string& text, char* buffer, int32_t size, const char* what);
// The same into a 16-bit buffer of `capacity` characters including the terminator.
bool hostCopyText16(const std::u16string& text, XChar* buffer, int32_t capacity, const char* what);

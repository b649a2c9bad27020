/*
 * Carries a requester from opening to its answer. hostDialogOpen makes a queue and a request that
 * uses it, the caller adds gadgets to the panel, and hostRunDialog then blocks until a step or a
 * cancel ends the loop. nextStep sorts messages and scripted answers into a few outcomes, which
 * hostRunDialog hands to the caller's functions; hostChooseFromList supplies such functions for
 * picking a row. HostDialog holds the queue, request and panel these calls share, so opening comes
 * first, and closing comes after the last read of a gadget. The remaining helpers place rows, read
 * colours and fit texts into the caller's buffers.
 */
#include "ureq/dialog.h"

#include <cstdlib>
#include <cstring>

#include "gui/gadget_draw.h"
#include "gui/gadget_list.h"
#include "gui/gadget_string.h"
#include "gui/receive.h"
#include "host/logger.h"
#include "host/msgq.h"
#include "xc/utf.h"

// A failed open has already released what it made, so callers return at once without closing.
bool hostDialogOpen(HostDialog* d, const char* name, const XChar* title, int32_t width,
                    int32_t height, DialogButtons buttons, const XChar* okText) {
  d->name = name;
  d->m = guiMetrics();
  d->queue = msgQCreate(100, kUgMessageSize, 0);
  d->request = UreqRequest{};
  d->request.width = static_cast<int16_t>(width);
  d->request.height = static_cast<int16_t>(height);
  d->request.queue = d->queue;
  // Dialog flags: the OK bit is 8, the Cancel bit 16.
  const uint32_t flags[] = {0x2u, kUreqOkOnly, 0x12u, kUreqOkCancel};
  // The enum value is the index into the table, so DialogButtons and the table must keep the same
  // order: kCancel is 2 and picks 0x12, the Cancel bit 16 plus 2.
  d->request.flags = flags[static_cast<int>(buttons)];
  d->request.title = title;
  // Without a queue the request is not attempted, and both failures share one way out.
  if (!d->queue || ureqCreateRequest(&d->request) != 0) {
    loggerMessage(kLogError, __LINE__, "gui", kLogOperatorModule, "the %s requester cannot be shown", name);
    hostDialogClose(d);
    return false;
  }
  d->panel = d->request.panel;
  // The request exists by now, so the button is drawn again to show its new label.
  if (GuiGadget* ok = guiGadget(d->request.okElement)) {
    ok->text = okText;
    guiDrawGadget(ok);
  }
  return true;
}

// Also serves a half-opened dialog, hence the two tests. The request goes before the queue it was
// given.
void hostDialogClose(HostDialog* d) {
  if (d->request.panel) ureqDeleteRequest(&d->request);
  if (d->queue) msgQDelete(d->queue);
  d->queue = nullptr;
  d->panel = nullptr;
}

namespace {

enum class DialogStep { kGadget, kKey, kOk, kCancel, kAnswer };

// Waits for the next thing the requester must act on. A close (or a queue that went
// away) counts as Cancel; so does a scripted "cancel", while "ok" counts as OK.
DialogStep nextStep(HostDialog* d, UgMessage* message, GuiAnswer* answer) {
  for (;;) {
    switch (guiNextForRequester(d->queue, message, answer)) {
      case GuiNext::kGone: return DialogStep::kCancel;
      case GuiNext::kAnswer:
        if (answer->verb == "ok") return DialogStep::kOk;
        if (answer->verb == "cancel") return DialogStep::kCancel;
        return DialogStep::kAnswer;
      case GuiNext::kMessage:
        if (message->kind == kUgMsgClose || message->kind == kUgMsgQuit) return DialogStep::kCancel;
        if (message->kind == kUgMsgKey && !(message->key.qualifier & kUgQualifierKeyUp))
          return DialogStep::kKey;
        // A key release gets past the test above and is dropped here with the other kinds of
        // message. The continue belongs to the outer loop, so waiting goes on.
        if (message->kind != kUgMsgGadget) continue;
        if (message->gadget.element == d->request.okElement) return DialogStep::kOk;
        if (message->gadget.element == d->request.cancelElement) return DialogStep::kCancel;
        return DialogStep::kGadget;
    }
  }
}

}  // namespace

bool hostRunDialog(HostDialog* d, const DialogSteps& steps) {
  UgMessage msg;
  GuiAnswer scripted;
  for (;;) {
    switch (nextStep(d, &msg, &scripted)) {
      case DialogStep::kGadget:
        // Calling an empty std::function throws, so each one is tested before its call.
        if (steps.gadget && steps.gadget(msg)) return true;
        break;
      case DialogStep::kKey:
        if (steps.key && steps.key(msg)) return true;
        break;
      case DialogStep::kOk:
        if (!steps.ok || steps.ok()) return true;
        break;
      case DialogStep::kCancel: return false;
      case DialogStep::kAnswer:
        if (steps.answer && steps.answer(scripted)) return true;
        loggerMessage(kLogWarning, __LINE__, "gui", kLogOperatorModule,
                      "answer \"%s\" does not fit the %s requester; cancelled", scripted.verb.c_str(),
                      d->name.c_str());
        return false;
    }
  }
}

namespace {

// Null when no gadget was made, and the hostAdd functions pass that on, so their callers must test
// the result. Those that set more fields draw the gadget a second time.
GuiGadget* added(HostDialog* d, GadgetKind kind, const GuiRect& r) {
  GuiGadget* g = guiAddGadget(d->panel, kind, r, 0, nullptr);
  if (g) guiDrawGadget(g);
  return g;
}

}  // namespace

// The list must not be null. The functions below capture locals by reference, which works because
// hostRunDialog returns before those locals go away.
int32_t hostChooseFromList(HostDialog* d, const GuiGadget* list, const std::function<void(int32_t)>& shown,
                           const std::function<int32_t(const GuiAnswer&)>& answered) {
  int32_t chosen = -1;
  DialogSteps steps;
  steps.gadget = [&](const UgMessage& msg) {
    if (msg.gadget.element != list->handle || list->index < 0) return false;
    // Runs for a single click and for the double click that chooses, so what the caller shows
    // matches the row taken.
    shown(list->index);
    if (msg.gadget.event != kUgEventReleased) return false;  // a double click chooses
    chosen = list->index;
    return true;
  };
  steps.key = [&](const UgMessage& msg) {
    if (msg.key.code != kUgKeyConfirm || list->index < 0) return false;
    chosen = list->index;
    return true;
  };
  steps.ok = [&] {
    // With no row selected the index is -1; the step then returns false and OK leaves the dialog
    // open.
    chosen = list->index;
    return chosen >= 0;
  };
  steps.answer = [&](const GuiAnswer& scripted) {
    // A refused row is -1 here too, but for a scripted answer hostRunDialog then cancels instead
    // of waiting on.
    chosen = answered(scripted);
    return chosen >= 0;
  };
  return hostRunDialog(d, steps) ? chosen : -1;
}

GuiGadget* hostAddIcon(HostDialog* d, const GuiRect& r, const ResImage* image) {
  GuiGadget* g = added(d, GadgetKind::kIcon, r);
  if (g) {
    g->image = image;
    guiDrawGadget(g);
  }
  return g;
}

GuiGadget* hostAddList(HostDialog* d, const GuiRect& r, std::vector<GuiEntry> rows, int32_t selected) {
  GuiGadget* g = added(d, GadgetKind::kList, r);
  if (g) {
    g->entries = std::move(rows);
    // The list starts without a selection, and a negative selected leaves it so;
    // hostChooseFromList relies on -1 meaning no row.
    g->index = -1;
    if (selected >= 0) guiListSelect(g, selected, false);
    guiDrawGadget(g);
  }
  return g;
}

GuiGadget* hostAddSwatch(HostDialog* d, const GuiRect& r, uint32_t argb) {
  GuiGadget* g = added(d, GadgetKind::kSwatch, r);
  if (g) {
    g->colour = argb;
    guiDrawGadget(g);
  }
  return g;
}

GuiGadget* hostAddPicture(HostDialog* d, const GuiRect& r) { return added(d, GadgetKind::kPicture, r); }

GuiGadget* hostAddField(HostDialog* d, const GuiRect& r, const std::u16string& text, int32_t maxLength) {
  GuiGadget* g = added(d, GadgetKind::kStringGadget, r);
  if (g) {
    g->field.editable = true;
    g->field.maxLength = maxLength;
    guiFieldSetText(g, text);
    guiDrawGadget(g);
  }
  return g;
}

// Rows count from 0. With margin 10, row height 20 and gap 4, row 1 starts at 10 + 28 = 38.
int32_t hostDialogRowY(const HostDialog* d, int32_t n) {
  return d->m.margin + n * (d->m.rowHeight + 2 * d->m.gap);
}

// Needs n of at least 1, since there is one space fewer than rows. With the same metrics two rows
// take 20 + 40 + 8 = 68: row 1 at 38, its height 20 and the lower margin 10.
int32_t hostDialogRowsHeight(const GuiMetrics& m, int32_t n) {
  return 2 * m.margin + n * m.rowHeight + (n - 1) * 2 * m.gap;
}

// Eight hex digits fill 32 bits exactly, so the cast loses nothing. In "FF80G0FF" strtoul stops at
// the G, which leaves *end non-zero, and the text is refused with rgba untouched.
bool hostParseRgba(const std::string& text, uint32_t* rgba) {
  if (text.size() != 8) return false;
  char* end = nullptr;
  const unsigned long v = std::strtoul(text.c_str(), &end, 16);
  if (*end) return false;
  *rgba = static_cast<uint32_t>(v);
  return true;
}

bool hostCopyText8(const std::u16string& text, char* buffer, int32_t size, const char* what) {
  if (!buffer || size <= 0) return false;
  std::string utf8;
  utf16ToUtf8(text, &utf8);
  // Strictly less, since the terminator needs a byte: a size of 8 holds 7 bytes of text.
  const bool fits = utf8.size() < static_cast<size_t>(size);
  if (!fits) {
    loggerMessage(kLogWarning, __LINE__, "gui", kLogOperatorModule, "%s of %zu bytes cut to %d", what,
                  utf8.size(), size - 1);
    // Here n is the first byte to be dropped. If it continues a character, the cut moves back to
    // that character's start: "abé" is 4 bytes, so with size 4 n goes from 3 to 2 and "ab"
    // remains.
    size_t n = static_cast<size_t>(size - 1);
    while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;  // whole characters
    utf8.resize(n);
  }
  std::memcpy(buffer, utf8.c_str(), utf8.size() + 1);
  return fits;
}

bool hostCopyText16(const std::u16string& text, XChar* buffer, int32_t capacity, const char* what) {
  if (!buffer || capacity <= 0) return false;
  const bool fits = text.size() < static_cast<size_t>(capacity);
  if (!fits)
    loggerMessage(kLogWarning, __LINE__, "gui", kLogOperatorModule, "%s of %zu characters cut to %d", what,
                  text.size(), capacity - 1);
  xcsncpyz(buffer, text.c_str(), static_cast<size_t>(capacity));
  return fits;
}

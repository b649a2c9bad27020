// Requests: the full-screen screen of an editor, or a dialog in the middle of the
// screen with a title bar and OK and Cancel below the part its caller fills. The
// request created last is the active one: it alone receives input, and its queue is
// the one ugMsgQReceive reads.
#include <algorithm>
#include <memory>

#include "gui/draw.h"
#include "gui/gui_state.h"
#include "gui/popup_list.h"
#include "gui/refresh.h"
#include "gui/screen_layout.h"
#include "gui/theme.h"
#include "gui/tooltip.h"
#include "gui/virtual_slider.h"
#include "host/logger.h"
#include "host/ureq.h"
#include "msgq/message_queue.h"

namespace {

// Flag bits: a full-screen request, and a dialog's OK and Cancel buttons.
constexpr uint32_t kFullScreenBit = 0x2000;
constexpr uint32_t kOkBit = 0x8;
constexpr uint32_t kCancelBit = 0x10;

GuiRequest* requestOf(const UreqRequest* record) {
  for (auto& r : guiState().requests)
    if (r->record == record) return r.get();
  return nullptr;
}

UgElementHandle addButton(UgPanel* root, const char16_t* text) {
  const GuiMetrics m = guiMetrics();
  GuiGadget* g = guiAddGadget(root, GadgetKind::kTextButton, {0, 0, m.buttonWidth, m.rowHeight}, 0, nullptr);
  if (!g) return kUgNoElement;
  g->text = text;
  return g->handle;
}

// Whatever the pointer or keyboard was doing belongs to the request below.
void dropTransientState() {
  guiPopupClose();
  guiTooltipHide();
  if (guiVirtualSliderActive()) guiState().interaction.virtualSlider = kUgNoElement;
}

}  // namespace

int32_t ureqCreateRequest(UreqRequest* record) {
  if (!record) return -1;
  if (record->panel && requestOf(record)) {
    loggerMessage(kLogWarning, __LINE__, "gui", kLogOperatorModule,
                  "ureqCreateRequest: the record's request is already shown");
    return -1;
  }
  if (!msgQIsLive(record->queue)) {
    loggerMessage(kLogError, __LINE__, "gui", kLogOperatorModule, "ureqCreateRequest: no live message queue");
    return -1;
  }
  const bool fullScreen = (record->flags & kFullScreenBit) != 0;
  if (!fullScreen && (record->width <= 0 || record->height <= 0)) {
    loggerMessage(kLogError, __LINE__, "gui", kLogOperatorModule, "ureqCreateRequest: dialog of %d x %d",
                  record->width, record->height);
    return -1;
  }
  guiSyncScreenSize();
  dropTransientState();
  GuiState& s = guiState();
  auto request = std::make_unique<GuiRequest>();
  GuiRequest* r = request.get();
  r->record = record;
  r->queue = record->queue;
  r->fullScreen = fullScreen;
  if (record->title) r->title = record->title;
  if (fullScreen) {
    r->content = guiMakeRootPanel(r, {0, 0, s.width, s.height}, PanelStyle::kScreen);
  } else {
    UgPanel* root = guiMakeRootPanel(r, {0, 0, 1, 1}, PanelStyle::kDialogFrame);
    r->content = guiAddPanel(root, {0, 0, record->width, record->height}, PanelStyle::kDialogContent);
    if (record->flags & kOkBit) r->ok = addButton(root, u"OK");
    if (record->flags & kCancelBit) r->cancel = addButton(root, u"Cancel");
    guiPlaceDialog(r);
  }
  s.requests.push_back(std::move(request));
  guiShowRequest(r);
  guiPresent();
  record->panel = r->content;
  record->okElement = r->ok;
  record->cancelElement = r->cancel;
  return 0;
}

int32_t ureqDeleteRequest(UreqRequest* record) {
  GuiRequest* r = record ? requestOf(record) : nullptr;
  if (!r) {
    loggerMessage(kLogWarning, __LINE__, "gui", kLogOperatorModule,
                  "ureqDeleteRequest: the record's request is not shown");
    return -1;
  }
  dropTransientState();
  GuiState& s = guiState();
  const bool wasTop = r == guiActiveRequest();
  const bool fullScreen = r->fullScreen;
  if (wasTop && !r->fullScreen) guiRestoreScreen(r->saveRect, r->saveUnder);
  guiForgetPanelTree(r->root.get());
  s.requests.erase(std::find_if(s.requests.begin(), s.requests.end(),
                                [&](const std::unique_ptr<GuiRequest>& p) { return p.get() == r; }));
  guiForgetVanished();
  // What lay under a full-screen request, or under one that was not on top, is drawn
  // again from the bottom.
  if (!wasTop || fullScreen)
    for (auto& below : s.requests) guiShowRequest(below.get());
  record->panel = nullptr;
  guiPresent();
  return 0;
}

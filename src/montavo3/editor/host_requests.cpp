/*
 * Wraps three host requesters. The media request is an allocated object that is freed on every
 * path once it exists, while the colour and message requests fill a zeroed record on the stack and
 * read the answer from it.
 */
#include "editor/host_requests.h"

#include "host/res.h"
#include "host/ureq.h"
#include "montavo3.h"
#include "operator_log.h"

namespace {

constexpr int32_t kTitleString = 10;

}  // namespace

bool chooseMedia(int32_t kind, const TxName* start, TxName* chosen, int32_t types, uint32_t options) {
  TxRequest* request = txAllocRequest(kind);
  if (!request) {
    MO3_ERROR("no memory for a media request");
    return false;
  }
  const TxName none{};
  txSetPrefs(request, start ? start : &none);
  if (types) txSetTypes(request, types);
  if (options) txAddOptions(request, options);
  txSetAppProdNum(request, kAppProductNumber, 0);
  // The status is read only after the request itself returned 0, since a request that ran can
  // still end without a choice.
  const bool taken = txRequest(request, 0) == 0 && txGetStatus(request) == kTxStatusChosen;
  if (taken) txGetPrefs(request, chosen);
  txFreeRequest(request);
  return taken;
}

bool chooseColour(int32_t mode, uint32_t* colour) {
  UreqPaletteRecord record{};
  record.mode = mode;
  record.colour = *colour;
  record.extra = mode == kUreqPaletteLine ? kUreqPaletteLineExtra : 0;
  // The caller's colour is written only past this test, so a cancelled request leaves it alone.
  if (ureqPaletteRequest(&record) != 0 || record.chosen != 1) return false;
  *colour = record.colour;
  return true;
}

void showMessage(OperatorState* state, int32_t text) {
  UreqTextRecord record{};
  record.title = resGetString(state->editor.strings, kTitleString);
  record.text = resGetString(state->editor.strings, text);
  record.flags = kUreqTextOneButton;
  ureqTextRequest(&record);
}

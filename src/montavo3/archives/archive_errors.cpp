/*
 * Shows a one-button message, worded from the editor's string resources, when an archive could not
 * be written.
 */
#include "archives/archives.h"
#include "host/res.h"
#include "host/ureq.h"
#include "montavo3.h"

namespace {

constexpr int32_t kTitleString = 1200;
constexpr int32_t kCompositionNotWritten = 1300;
constexpr int32_t kMoveNotWritten = 1301;

}  // namespace

void showArchiveError(OperatorState* state, int32_t kind) {
  UreqTextRecord record{};
  record.title = resGetString(state->editor.strings, kTitleString);
  // Every kind other than kMoveArchive gets the composition text.
  record.text = resGetString(state->editor.strings,
                             kind == kMoveArchive ? kMoveNotWritten : kCompositionNotWritten);
  record.flags = kUreqTextOneButton;
  ureqTextRequest(&record);
}

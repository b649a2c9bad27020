/*
 * Repeats the save until it succeeds or the user declines another try; the recovery file is
 * removed only after a success.
 */
#include "entry/save_on_close.h"

#include <string>

#include "editor/recovery.h"
#include "entry/yes_no_question.h"
#include "format/settings_path.h"
#include "host/res.h"
#include "host/xc.h"
#include "montavo3.h"
#include "settings/settings_file.h"

namespace {

constexpr int32_t kNotSavedText = 1502;  // "... saved to %s: %s."
constexpr int32_t kTryAgainLine = 1503;

}  // namespace

int32_t saveOnClose(OperatorState* state) {
  for (;;) {
    std::string reason;
    if (saveSettings(state, &reason) == 0) {
      removeRecoveryFile(state);
      return 0;
    }
    const XChar* format = resGetString(state->editor.strings, kNotSavedText);
    XChar text[1024];
    // The size is given in elements, 1024, not in bytes. The fallback format still shows the file
    // and the reason when the text resource is null.
    sxprintf(text, sizeof text / sizeof text[0], format ? format : u"%s: %s",
             settingsFilePath(state->composition).c_str(), reason.c_str());
    if (!askYesNo(state, text, resGetString(state->editor.strings, kTryAgainLine))) return -1;
  }
}

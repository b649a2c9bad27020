// The caption of the current layer: its text, font and style through the host's
// requesters, and its switches, place and size. A text layer's picture is its caption,
// so a text key that keeps its aspect takes the new text's height.
#include "editor/commands/caption_commands.h"

#include <cstring>
#include <string_view>

#include "editor/change.h"
#include "editor/commands/command_steps.h"
#include "editor/loop_state.h"
#include "host/nxs.h"
#include "host/ureq.h"
#include "host/ut.h"
#include "model/source_fit.h"
#include "montavo3.h"
#include "operator_log.h"
#include "panel/updaters.h"

namespace {

constexpr int16_t kCaptionTextMax = kCaptionTextChars - 1;
constexpr int16_t kCaptionFontMax = kCaptionFontChars - 1;
constexpr int16_t kFontSampleSize = 150;

bool sameText(const XChar* a, const XChar* b) {
  return std::u16string_view(a) == std::u16string_view(b);
}

void fitTextKey(OperatorState* state, Layer* layer) {
  Keyframe* key = state->composition.currentKeyframe;
  if (layer->sourceType == kSourceText && key && isSet(key->keepAspect))
    fitSizeToSource(state, layer, key);
}

// Sets one of the layer's caption words; a value that is already there is no change.
void setWord(OperatorState* state, int32_t* word, int32_t value, uint32_t steps) {
  if (*word == value) return;
  PendingChange change;
  if (beginChange(state, &change) != 0) return;
  *word = value;
  commitChange(state, &change, steps);
}

// The caption's text, edited in a buffer of its own: the layer takes it only on OK.
void editText(OperatorState* state, Layer* layer) {
  XChar text[kCaptionTextChars];
  xcsncpyz(text, layer->captionText, kCaptionTextChars);
  bool confirmed = false;
  if (auto extended = reinterpret_cast<UreqKeyRequestExtFn>(nxsSymFind(kUreqKeyRequestExtName))) {
    UreqKeyExtRecord record{};
    record.mode = kUreqKeyText;
    record.text = text;
    record.maxLength = kCaptionTextMax;
    record.font = layer->captionFont;
    confirmed = extended(&record) == 0 && record.confirmed == 1;
  } else {
    UreqKeyRecord record{};
    record.mode = kUreqKeyText;
    record.text = text;
    record.maxLength = kCaptionTextMax;
    confirmed = ureqKeyRequest(&record) == 0 && record.confirmed == 1;
  }
  text[kCaptionTextMax] = 0;  // whatever the requester left, the text ends in the buffer
  if (!confirmed || sameText(text, layer->captionText)) return;
  PendingChange change;
  if (beginChange(state, &change) != 0) return;
  xcsncpyz(layer->captionText, text, kCaptionTextChars);
  fitTextKey(state, layer);
  commitChange(state, &change, kUpdatePanel | kRefreshPreview);
}

void chooseFont(OperatorState* state, Layer* layer) {
  XChar font[kCaptionFontChars] = {};
  UreqFontRecord record{};
  record.sampleSize = kFontSampleSize;
  record.font = layer->captionFont;
  record.chosen = font;
  record.maxLength = kCaptionFontMax;
  if (ureqFontRequestExt(&record, 1) != 0 || record.confirmed != 1) return;
  font[kCaptionFontMax] = 0;
  if (sameText(font, layer->captionFont)) return;
  PendingChange change;
  if (beginChange(state, &change) != 0) return;
  xcsncpyz(layer->captionFont, font, kCaptionFontChars);
  fitTextKey(state, layer);
  commitChange(state, &change, kUpdatePanel | kRefreshPreview);
}

// The host's style requester edits a copy of the layer's style in a record of its own.
void chooseStyle(OperatorState* state, Layer* layer) {
  UtStyle* style = utAllocSaveStyle();
  if (!style) {
    MO3_ERROR("no style record for the style requester");
    return;
  }
  std::memcpy(style->bytes, layer->captionStyle, sizeof style->bytes);
  UtStyleRequest request{};
  request.size = sizeof request;
  request.text = layer->captionText;
  request.font = layer->captionFont;
  request.textSize = layer->captionSize;
  request.textFlags = 1;
  request.style = style;
  request.requestFlags = 1;
  if (utStyleRequest(&request) != 0) {
    MO3_ERROR("the style requester failed");
  } else if ((request.resultFlags & kUtStyleCancelled) == 0 &&
             std::memcmp(style->bytes, layer->captionStyle, sizeof style->bytes) != 0) {
    PendingChange change;
    if (beginChange(state, &change) == 0) {
      std::memcpy(layer->captionStyle, style->bytes, sizeof style->bytes);
      fitTextKey(state, layer);
      commitChange(state, &change, kRefreshPreview);
    }
  }
  utFreeSaveStyle(style);
}

// The size slider sets the caption's width in percent of the layer when it fits the
// width, else its text size.
void storeCaptionSize(OperatorState* state, int32_t value) {
  Layer* layer = state->composition.currentLayer;
  if (!layer) return;
  const bool fits = isSet(layer->captionFitWidth);
  const int32_t maximum = fits ? 200 : 500;
  const int32_t size = value < 10 ? 10 : (value > maximum ? maximum : value);
  (fits ? layer->captionWidthPercent : layer->captionSize) = size;
}

}  // namespace

bool runCaptionCommand(OperatorState* state, EditorLoop* loop, const UgMessage& message) {
  const TabPageGadgets& g = state->editor.gadgets.page;
  const UgElementHandle element = message.gadget.element;
  Layer* layer = state->composition.currentLayer;
  if (element == kUgNoElement) return false;
  const bool ours = element == g.captionTextField || element == g.captionOnBox ||
                    element == g.captionFitBox || element == g.captionPositionPopup ||
                    element == g.fontButton || element == g.styleButton ||
                    element == g.captionSizeSlider;
  if (!ours) return false;
  if (!layer) return true;
  constexpr uint32_t kSteps = kUpdatePanel | kRefreshPreview;
  if (element == g.captionTextField) {
    editText(state, layer);
    // The field shows the stored text, whether or not the user changed it.
    updateLayerTab(state);
  } else if (element == g.captionOnBox) {
    setWord(state, &layer->captionOn, boxState(message), kSteps);
  } else if (element == g.captionFitBox) {
    setWord(state, &layer->captionFitWidth, boxState(message), kSteps);
  } else if (element == g.captionPositionPopup) {
    const int32_t position = message.gadget.value + 1;
    if (position >= 1 && position <= 5) setWord(state, &layer->captionPosition, position, kSteps);
    else updateLayerTab(state);
  } else if (element == g.fontButton) {
    chooseFont(state, layer);
  } else if (element == g.styleButton) {
    chooseStyle(state, layer);
  } else {
    runSliderProtocol(state, loop, message, storeCaptionSize);
  }
  return true;
}

// Requesters that ask which parts of a copied look or key to paste: independent rows
// starting from the answers the user last confirmed. A row that cannot apply to the
// layer is shown cleared and disabled, adds no bit and keeps its remembered answer,
// except a screen-blend layer's border, which OK remembers as not wanted.
#include "host/ug.h"
#include "host/ureq.h"
#include "montavo3.h"
#include "requesters/option_requester.h"
#include "requesters/option_requesters.h"

namespace {

struct PastePart {
  int32_t label;
  int32_t bit;
  int32_t* remembered;
  bool disabled;
};

// 0 when cancelled, else the bit set of the rows left set.
template <int32_t N>
int32_t askPaste(OperatorState* state, int32_t title, const PastePart (&parts)[N],
                 int32_t* forgetOnOk = nullptr) {
  OptionRequest r{};
  r.title = title;
  r.flags = kUreqOkCancel;
  r.rowCount = N;
  for (int32_t i = 0; i < N; ++i)
    r.rows[i] = {parts[i].label, parts[i].disabled ? 0 : (isSet(*parts[i].remembered) ? 1 : 0),
                 parts[i].disabled ? kUgGadgetDisabled : 0};
  int32_t clicked = 0;
  if (runOptionRequest(state, &r, &clicked) != kOptionConfirmed) return 0;
  int32_t bits = 0;
  for (int32_t i = 0; i < N; ++i) {
    if (parts[i].disabled) continue;
    *parts[i].remembered = r.rows[i].state;
    if (r.rows[i].state == 1) bits |= parts[i].bit;
  }
  if (forgetOnOk) *forgetOnOk = 0;
  return bits;
}

}  // namespace

int32_t askPasteLook(OperatorState* state) {
  RememberedAnswers& a = state->answers;
  const Layer* layer = state->composition.currentLayer;
  // A screen blend draws no border, so its border row cannot be asked for.
  const bool blended = layer && isSet(layer->screenBlend);
  const PastePart parts[] = {
      {162, kPasteBorder, &a.pasteLookBorder, blended},
      {163, kPasteShadow, &a.pasteLookShadow, false},
      {164, kPasteMask, &a.pasteLookMask, false},
      {165, kPasteSoftEdge, &a.pasteLookSoftEdge, false},
  };
  return askPaste(state, 167, parts, blended ? &a.pasteLookBorder : nullptr);
}

int32_t askPasteKeyframe(OperatorState* state, const Layer* layer) {
  RememberedAnswers& a = state->answers;
  const int32_t type = layer ? layer->sourceType : 0;
  // Colour areas and texts have no source to crop; a colour area keeps no aspect.
  const PastePart parts[] = {
      {310, kPastePosition, &a.pasteKeyPosition, false},
      {311, kPasteCrop, &a.pasteKeyCrop, type == kSourceColour || type == kSourceText},
      {312, kPasteSize, &a.pasteKeySize, false},
      {313, kPasteKeepAspect, &a.pasteKeyAspect, type == kSourceColour},
      {314, kPasteOpacity, &a.pasteKeyOpacity, false},
      {315, kPasteRotation, &a.pasteKeyRotation, false},
  };
  return askPaste(state, 317, parts);
}

// The background tab: the background's type and source, its fit, the tile scale and
// the pan. A source is asked for only when the type has none yet; nothing changes
// when the user refuses, and the type popup goes back to the stored type.
#include <cstring>

#include "editor/change.h"
#include "editor/commands/command_steps.h"
#include "editor/commands/commands.h"
#include "editor/host_requests.h"
#include "editor/loop_state.h"
#include "editor/pointer_editing.h"
#include "host/main.h"
#include "host/ureq.h"
#include "montavo3.h"
#include "panel/updaters.h"
#include "preview/preview.h"
#include "preview/preview_background.h"

namespace {

// No path bit is set, because a background edit moves no layer.
constexpr uint32_t kBackgroundSteps = kUpdatePanel | kRefreshPreview;

// A picture background fills, stretches or tiles: its pan and tile range follow it.
void fitBackgroundPicture(OperatorState* state) {
  // Both calls get nothing but the state, so a caller stores the new type, name or fit before it
  // comes here.
  updateTileScaleRange(state);
  centreBackgroundPan(state);
}

// For a type that has its source already or needs none. The fit runs between beginChange and
// commitChange, so what it alters in the composition belongs to the same undo step as the type.
void setType(OperatorState* state, int32_t type) {
  Composition& c = state->composition;
  if (c.backgroundType == type) return;
  PendingChange change;
  if (beginChange(state, &change) != 0) return;
  c.backgroundType = type;
  if (type == kBackgroundImage || type == kBackgroundAnim) fitBackgroundPicture(state);
  commitChange(state, &change, kBackgroundSteps);
}

// A clip of 0 changes nothing. Type and id are stored under one snapshot, so one undo takes both
// back.
void setClip(OperatorState* state, uint32_t clip) {
  Composition& c = state->composition;
  if (clip == 0 || (c.backgroundType == kBackgroundClip && c.backgroundClipId == static_cast<int32_t>(clip)))
    return;
  PendingChange change;
  if (beginChange(state, &change) != 0) return;
  c.backgroundType = kBackgroundClip;
  c.backgroundClipId = static_cast<int32_t>(clip);
  commitChange(state, &change, kBackgroundSteps);
}

// A still image (or animation) background: the new name, the type, and the fit.
void setPicture(OperatorState* state, int32_t type, const TxName& name) {
  Composition& c = state->composition;
  const TxName& old = type == kBackgroundImage ? c.backgroundImageName : c.backgroundAnimName;
  // The same name is no change only while its type is also the current one. With a colour
  // background, choosing the old image again still has to switch the type.
  if (c.backgroundType == type && std::memcmp(old.bytes, name.bytes, sizeof name.bytes) == 0) return;
  PendingChange change;
  if (beginChange(state, &change) != 0) return;
  c.backgroundType = type;
  if (type == kBackgroundImage) {
    c.backgroundImageName = name;
    // This flag lets typePopup return to the image later without asking for it again.
    c.backgroundImageChosen = 1;
  } else {
    c.backgroundAnimName = name;
    c.backgroundAnimChosen = 1;
  }
  fitBackgroundPicture(state);
  commitChange(state, &change, kBackgroundSteps);
}

void choosePicture(OperatorState* state, int32_t type, const TxName* start) {
  // Filled by chooseMedia and read only when that returns true, so a refusal leaves the stored
  // name alone.
  TxName chosen;
  if (chooseMedia(type == kBackgroundImage ? kTxRequestStill : kTxRequestAnim, start, &chosen))
    setPicture(state, type, chosen);
}

// The popup counts from 0 and the types from 1: index 0 stands for type 1. An index that fits no
// type changes nothing and only has the tab redrawn.
void typePopup(OperatorState* state, int32_t index) {
  Composition& c = state->composition;
  switch (index + 1) {
    case kBackgroundClip:
      // An id of 0 means that no clip was picked yet. If the requester returns 0 as well, setClip
      // drops it.
      if (c.backgroundClipId != 0) setType(state, kBackgroundClip);
      else setClip(state, mainSelectSceneRequester(1));
      break;
    case kBackgroundImage:
      if (isSet(c.backgroundImageChosen)) setType(state, kBackgroundImage);
      else choosePicture(state, kBackgroundImage, nullptr);
      break;
    case kBackgroundAnim:
      if (isSet(c.backgroundAnimChosen)) setType(state, kBackgroundAnim);
      else choosePicture(state, kBackgroundAnim, nullptr);
      break;
    case kBackgroundColour:
      // A colour is in the composition from the start, so this type has no source to ask for.
      setType(state, kBackgroundColour);
      break;
    case kBackgroundHostVideo:
      // Only a storyboard effect has video under it; elsewhere the entry is not offered.
      if (isSet(c.storyboardUse)) setType(state, kBackgroundHostVideo);
      break;
    default:
      break;
  }
  // Whatever happened, the tab shows the stored type (the popup's choice, or the old
  // one when it was refused).
  updateBackgroundTab(state);
}

// Asks for another source of the current type, starting from the present one. A type without a
// source of its own, such as the host's video, falls through to default.
void sourceButton(OperatorState* state) {
  Composition& c = state->composition;
  switch (c.backgroundType) {
    case kBackgroundClip:
      setClip(state, mainSelectSceneRequesterExt(static_cast<uint32_t>(c.backgroundClipId), 1));
      break;
    case kBackgroundImage:
      choosePicture(state, kBackgroundImage, &c.backgroundImageName);
      break;
    case kBackgroundAnim:
      choosePicture(state, kBackgroundAnim, &c.backgroundAnimName);
      break;
    case kBackgroundColour: {
      // The requester edits a copy. A refusal or the same colour leaves the composition as it was
      // and costs no undo step.
      uint32_t colour = c.backgroundColour;
      if (!chooseColour(kUreqPaletteArea, &colour) || colour == c.backgroundColour) break;
      PendingChange change;
      if (beginChange(state, &change) != 0) break;
      c.backgroundColour = colour;
      commitChange(state, &change, kRefreshPreview);
      break;
    }
    default:
      break;
  }
}

void fitPopup(OperatorState* state, int32_t index) {
  Composition& c = state->composition;
  const int32_t fit = index + 1;
  // Indexes 0 to 2 give the fits 1 to 3. Anything else, or the fit already set, only puts the
  // popup back to the stored value.
  if (fit < 1 || fit > 3 || fit == c.backgroundFit) {
    updateBackgroundTab(state);
    return;
  }
  PendingChange change;
  if (beginChange(state, &change) != 0) return;
  c.backgroundFit = fit;
  fitBackgroundPicture(state);
  commitChange(state, &change, kBackgroundSteps);
}

// The SliderStore for the tile scale. It clamps while the value is still signed: with a minimum of
// 10, a value of -5 becomes 10, where casting first would make it a huge unsigned number.
void storeTileScale(OperatorState* state, int32_t value) {
  const EditorState& e = state->editor;
  const int32_t scale = value < e.tileScaleMin ? e.tileScaleMin : (value > e.tileScaleMax ? e.tileScaleMax : value);
  state->composition.tileScale = static_cast<uint32_t>(scale);
}

}  // namespace

bool runBackgroundCommand(OperatorState* state, EditorLoop* loop, const UgMessage& message) {
  const TabPageGadgets& g = state->editor.gadgets.page;
  const UgElementHandle element = message.gadget.element;
  // Without this test, a message that names no element would match a gadget whose handle is also
  // kUgNoElement.
  if (element == kUgNoElement) return false;
  if (element == g.backgroundTypePopup) {
    typePopup(state, message.gadget.value);
  } else if (element == g.backgroundSourceButton) {
    sourceButton(state);
  } else if (element == g.backgroundFitPopup) {
    fitPopup(state, message.gadget.value);
  } else if (element == g.tileScaleSlider) {
    // runSliderProtocol knows this slider by its handle and redraws the background alone while it
    // is held.
    runSliderProtocol(state, loop, message, storeTileScale);
  } else if (element == g.panButton) {
    beginDrag(state, loop, DragMode::panBackground, 1);
  } else {
    return false;
  }
  return true;
}

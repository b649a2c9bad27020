// The look tab: border, shadow, mask and soft edge of the current layer, and copying a
// look from one layer to another.
#include <algorithm>
#include <iterator>

#include "editor/change.h"
#include "editor/commands/commands.h"
#include "editor/commands/layer_edit.h"
#include "editor/host_requests.h"
#include "host/ureq.h"
#include "montavo3.h"
#include "requesters/option_requesters.h"

namespace {

// Switches, type changes and pastes commit with these steps; replacing a colour or a picture, or
// turning the shadow, commits with kRefreshPreview alone.
constexpr uint32_t kLookSteps = kUpdatePanel | kRefreshPreview;

// This and the next three are the store callbacks given to runSliderProtocol. They use the current
// layer without a null test, relying on runLookCommand to have checked it. Values outside the
// range are pulled to its ends: a width of 0 is stored as 1, and 25 as 20.
void storeBorderWidth(OperatorState* s, int32_t v) {
  s->composition.currentLayer->borderWidth = std::clamp(v, 1, 20);
}
void storeShadowDistance(OperatorState* s, int32_t v) {
  s->composition.currentLayer->shadowDistance = std::clamp(v, 1, 100);
}
// Zero is allowed here and for the soft edge, and resetTab also puts both at 0. Border width and
// shadow distance start at 1, as borderOn and shadowOn do the switching off.
void storeShadowBlur(OperatorState* s, int32_t v) {
  s->composition.currentLayer->shadowBlur = std::clamp(v, 0, 20);
}
void storeSoftEdge(OperatorState* s, int32_t v) {
  s->composition.currentLayer->softEdge = std::clamp(v, 0, 50);
}

// A still picture for the border or the mask, starting at the current one.
bool askPicture(const TxName& current, int32_t types, uint32_t options, TxName* chosen) {
  return chooseMedia(kTxRequestStill, &current, chosen, types, options);
}

// Popup index 1 stores type 2, the plain colour; any other index means type 1, the picture. A
// picture chosen earlier is used again without asking. Only a layer that has none opens the
// requester, and a refusal there leaves the type alone.
void chooseBorderType(OperatorState* state, int32_t index) {
  Layer* layer = state->composition.currentLayer;
  if (index == 1) {
    editCurrentLayer(state, kLookSteps, [](Layer* l, Keyframe*) { l->borderType = 2; });
  } else if (isSet(layer->borderImageChosen)) {
    editCurrentLayer(state, kLookSteps, [](Layer* l, Keyframe*) { l->borderType = 1; });
  } else {
    TxName name{};
    if (askPicture(layer->borderImageName, 0, kTxOptionsBorder, &name))
      editCurrentLayer(state, kLookSteps, [&](Layer* l, Keyframe*) {
        // Type, picture and chosen mark change in one edit, so a single undo takes back all three.
        l->borderType = 1;
        l->borderImageName = name;
        l->borderImageChosen = 1;
      });
  }
  showStoredValues(state);  // the popup goes back when nothing was chosen
}

void chooseBorderSource(OperatorState* state) {
  Layer* layer = state->composition.currentLayer;
  if (layer->borderType == 2) {
    // The requester works on a local copy, so a refusal leaves the layer untouched. Picking the
    // same colour again changes no byte, and editCurrentLayer then drops the snapshot instead of
    // adding an undo step.
    uint32_t colour = layer->borderColour;
    if (chooseColour(kUreqPaletteLine, &colour))
      editCurrentLayer(state, kRefreshPreview, [&](Layer* l, Keyframe*) { l->borderColour = colour; });
    return;
  }
  TxName name{};
  if (askPicture(layer->borderImageName, 0, kTxOptionsBorder, &name))
    editCurrentLayer(state, kRefreshPreview, [&](Layer* l, Keyframe*) {
      l->borderImageName = name;
      l->borderImageChosen = 1;
    });
}

void chooseShadowColour(OperatorState* state) {
  uint32_t colour = state->composition.currentLayer->shadowColour;
  if (chooseColour(kUreqPaletteLine, &colour))
    editCurrentLayer(state, kRefreshPreview, [&](Layer* l, Keyframe*) { l->shadowColour = colour; });
}

// Switching off clears only maskOn. The mask's name and chosen mark stay, so switching on again
// brings the same mask back without a requester.
void switchMask(OperatorState* state, bool on) {
  Layer* layer = state->composition.currentLayer;
  TxName name{};
  if (!on) {
    editCurrentLayer(state, kLookSteps, [](Layer* l, Keyframe*) { l->maskOn = 0; });
  } else if (isSet(layer->maskChosen)) {
    editCurrentLayer(state, kLookSteps, [](Layer* l, Keyframe*) { l->maskOn = 1; });
  } else if (askPicture(layer->maskName, kTxTypesMask, kTxOptionsMask, &name)) {
    editCurrentLayer(state, kLookSteps, [&](Layer* l, Keyframe*) {
      l->maskName = name;
      l->maskChosen = 1;
      l->maskOn = 1;
    });
  }
  showStoredValues(state);  // without a picture the box is cleared again
}

void chooseMaskSource(OperatorState* state) {
  TxName name{};
  if (askPicture(state->composition.currentLayer->maskName, kTxTypesMask, kTxOptionsMask, &name))
    editCurrentLayer(state, kRefreshPreview, [&](Layer* l, Keyframe*) {
      // maskOn is left alone: another picture can be chosen while the mask is off, and it stays
      // off.
      l->maskName = name;
      l->maskChosen = 1;
    });
}

void copyLook(OperatorState* state) {
  const Layer& l = *state->composition.currentLayer;
  // The values fill the clipboard's fields by position, so this order must match the declaration
  // of LookClipboard. Nothing in the composition changes, so no snapshot is taken.
  state->editor.lookClipboard = {l.borderOn,       l.borderType,        l.borderColour,
                                 l.borderImageName, l.borderImageChosen, l.borderWidth,
                                 l.softEdge,       l.shadowBlur,        l.reservedWord,
                                 l.showPicture,    l.shadowOn,          l.shadowColour,
                                 l.shadowDirection, l.shadowDistance,   l.shadowFollowsOpacity,
                                 l.maskOn,         l.maskName,          l.maskChosen,
                                 l.screenBlend};
  state->editor.lookClipboardFull = 1;
  // No panel update follows a copy, so the paste button is enabled directly.
  ugEnableElement(state->editor.tabPage, state->editor.gadgets.page.pasteLookButton);
}

void pasteLook(OperatorState* state) {
  const int32_t groups = askPasteLook(state);
  // The answer is a set of group bits, and 0 means nothing to paste.
  if (groups == 0) return;
  const LookClipboard& look = state->editor.lookClipboard;
  // All chosen groups go into one edit and so one undo step. When only the border is chosen and
  // the layer is screen-blended, no field differs and the snapshot is dropped. The layer's own
  // showPicture and screenBlend are not touched.
  editCurrentLayer(state, kLookSteps, [&](Layer* l, Keyframe*) {
    // A screen-blended layer has no border: the blend leaves no edge to draw it on.
    if ((groups & kPasteBorder) && l->screenBlend == 0) {
      l->borderOn = look.borderOn;
      l->borderType = look.borderType;
      l->borderColour = look.borderColour;
      l->borderImageName = look.borderImageName;
      l->borderImageChosen = look.borderImageChosen;
      l->borderWidth = look.borderWidth;
    }
    if (groups & kPasteShadow) {
      l->shadowOn = look.shadowOn;
      l->shadowColour = look.shadowColour;
      l->shadowDirection = look.shadowDirection;
      l->shadowDistance = look.shadowDistance;
      l->shadowFollowsOpacity = look.shadowFollowsOpacity;
    }
    if (groups & kPasteMask) {
      l->maskOn = look.maskOn;
      l->maskName = look.maskName;
      l->maskChosen = look.maskChosen;
    }
    if (groups & kPasteSoftEdge) {
      // The shadow's blur travels with the soft edge, so pasting the shadow group alone keeps the
      // layer's present blur.
      l->softEdge = look.softEdge;
      l->shadowBlur = look.shadowBlur;
    }
  });
}

}  // namespace

bool runLookCommand(OperatorState* state, EditorLoop* loop, const UgMessage& message) {
  const TabPageGadgets& g = state->editor.gadgets.page;
  const UgElementHandle element = message.gadget.element;
  if (element == 0) return false;
  const int32_t value = message.gadget.value;
  // For the boxes, 1 means ticked and any other value counts as off. The popups read the same
  // number as an index.
  const bool set = value == 1;
  // A gadget handled in the chain below must also be listed here, or its message is turned away as
  // not belonging to this tab.
  const UgElementHandle handled[] = {
      g.borderBox,          g.borderTypePopup,  g.borderSourceButton,   g.borderWidthSlider,
      g.shadowBox,          g.shadowColourButton, g.shadowOpacityBox, g.shadowDirectionPopup,
      g.shadowDistanceSlider, g.shadowBlurSlider, g.maskBox,            g.maskSourceButton,
      g.copyLookButton,     g.pasteLookButton,  g.softEdgeSlider};
  if (std::find(std::begin(handled), std::end(handled), element) == std::end(handled)) return false;
  // Every gadget of the tab is disabled without a current layer; a message that comes
  // all the same has nothing to act on.
  if (!state->composition.currentLayer) return true;

  if (element == g.borderBox)
    editCurrentLayer(state, kLookSteps, [&](Layer* l, Keyframe*) { l->borderOn = set ? 1 : 0; });
  else if (element == g.borderTypePopup)
    chooseBorderType(state, value);
  else if (element == g.borderSourceButton)
    chooseBorderSource(state);
  else if (element == g.borderWidthSlider)
    runSliderProtocol(state, loop, message, storeBorderWidth);
  else if (element == g.shadowBox)
    editCurrentLayer(state, kLookSteps, [&](Layer* l, Keyframe*) { l->shadowOn = set ? 1 : 0; });
  else if (element == g.shadowColourButton)
    chooseShadowColour(state);
  else if (element == g.shadowDirectionPopup)
    editCurrentLayer(state, kRefreshPreview, [&](Layer* l, Keyframe*) {
      // The popup counts from 0 and the stored direction from 1: index 3 is stored as 4. The clamp
      // turns an index of -1 into 1 and an index of 9 into 8.
      l->shadowDirection = std::clamp(value + 1, 1, 8);
    });
  else if (element == g.shadowDistanceSlider)
    runSliderProtocol(state, loop, message, storeShadowDistance);
  else if (element == g.shadowBlurSlider)
    runSliderProtocol(state, loop, message, storeShadowBlur);
  else if (element == g.softEdgeSlider)
    runSliderProtocol(state, loop, message, storeSoftEdge);
  else if (element == g.shadowOpacityBox)
    editCurrentLayer(state, kLookSteps,
                     [&](Layer* l, Keyframe*) { l->shadowFollowsOpacity = set ? 1 : 0; });
  else if (element == g.maskBox)
    switchMask(state, set);
  else if (element == g.maskSourceButton)
    chooseMaskSource(state);
  else if (element == g.copyLookButton)
    copyLook(state);
  else if (element == g.pasteLookButton && isSet(state->editor.lookClipboardFull))
    pasteLook(state);
  // True means the message belonged to this tab, even when nothing changed, as after a refused
  // requester or a paste with an empty clipboard.
  return true;
}

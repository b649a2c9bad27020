// The layer tab: adding, deleting and copying layers, the current layer's source
// type and source, its screen blend and hidden picture; the caption gadgets are in
// caption_commands.cpp. A refused or failed choice changes nothing, and the type
// popup goes back to the stored type.
#include <cstring>

#include "editor/change.h"
#include "editor/commands/caption_commands.h"
#include "editor/commands/command_steps.h"
#include "editor/commands/commands.h"
#include "editor/commands/layer_making.h"
#include "editor/host_requests.h"
#include "editor/loop_state.h"
#include "host/ureq.h"
#include "key_nodes.h"
#include "model/layers.h"
#include "montavo3.h"
#include "panel/updaters.h"
#include "requesters/option_requesters.h"

namespace {

constexpr uint32_t kLayerSteps = kRebuildCurrentPath | kUpdatePanel | kRefreshPreview;

// A new or copied layer joins the list (after `after`, or at the head) and becomes
// current with its first key.
void insertLayer(OperatorState* state, Layer* layer, Layer* after) {
  PendingChange change;
  if (beginChange(state, &change) != 0) {
    freeLayer(layer);
    return;
  }
  Composition& c = state->composition;
  lstInsert(&c.layers, after ? &after->link : nullptr, &layer->link);
  selectNode(state, layer, firstKey(layer));
  commitChange(state, &change, kLayerSteps);
  showFrameOnTimeSlider(state);
}

void addLayer(OperatorState* state) {
  const int32_t kind = askNewLayerSource(state);
  if (kind == 0) return;
  if (Layer* layer = makeLayer(state, kind)) insertLayer(state, layer, nullptr);
}

void copyCurrentLayer(OperatorState* state, Layer* layer) {
  if (Layer* copy = copyLayer(layer)) insertLayer(state, copy, layer);
}

// The layer before the deleted one becomes current, else the one after; with none
// left nothing is current.
void deleteLayer(OperatorState* state, Layer* layer) {
  PendingChange change;
  if (beginChange(state, &change) != 0) return;
  Composition& c = state->composition;
  ListNode* neighbour = lstPrev(&layer->link);
  if (!neighbour) neighbour = lstNext(&layer->link);
  lstRemove(&c.layers, &layer->link);
  freeLayer(layer);
  Layer* next = neighbour ? asLayer(neighbour) : nullptr;
  selectNode(state, next, next ? firstKey(next) : nullptr);
  commitChange(state, &change, kUpdatePanel | kRefreshPreview);
  showFrameOnTimeSlider(state);
}

// What a new source needs of the layer; the change itself is `apply`'s.
template <typename Apply>
void changeSource(OperatorState* state, Layer* layer, bool resetCrop, Apply apply) {
  PendingChange change;
  if (beginChange(state, &change) != 0) return;
  apply();
  fitKeysToSource(state, layer, resetCrop);
  commitChange(state, &change, kLayerSteps);
}

bool sameName(const TxName& a, const TxName& b) { return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0; }

// A new source type, asking for the source when the layer has none of that kind yet.
// False when the user refused or the choice failed.
bool setSourceType(OperatorState* state, Layer* layer, int32_t type) {
  uint32_t clip = 0;
  TxName picture{};
  bool chosen = false;
  switch (type) {
    case kSourceClip:
      if (layer->sourceClipId == 0) {
        clip = chooseLayerClip(0);
        if (clip == 0) return false;
      }
      break;
    case kSourceStill:
    case kSourceAnim: {
      const bool has = isSet(type == kSourceStill ? layer->imageChosen : layer->animChosen);
      if (!has) {
        if (!chooseMedia(type == kSourceStill ? kTxRequestStill : kTxRequestAnim, nullptr, &picture))
          return false;
        chosen = true;
      }
      break;
    }
    case kSourceColour:
    case kSourceText:
      break;
    default:
      return false;
  }
  changeSource(state, layer, true, [&] {
    layer->sourceType = type;
    if (clip) layer->sourceClipId = static_cast<int32_t>(clip);
    if (chosen && type == kSourceStill) {
      layer->imageName = picture;
      layer->imageChosen = 1;
    }
    if (chosen && type == kSourceAnim) {
      layer->animName = picture;
      layer->animChosen = 1;
    }
    // A text layer's picture is its caption: it carries no caption of its own.
    if (type == kSourceText) layer->captionOn = 0;
  });
  return true;
}

void sourceTypePopup(OperatorState* state, Layer* layer, int32_t index) {
  const int32_t type = index + 1;
  if (type != layer->sourceType) setSourceType(state, layer, type);
  // The popup shows the stored type, the old one when the choice was refused.
  updateLayerTab(state);
}

// Another source of the present type; a clip keeps the keys' crops.
void chooseSource(OperatorState* state, Layer* layer) {
  switch (layer->sourceType) {
    case kSourceClip: {
      const uint32_t clip = chooseLayerClip(static_cast<uint32_t>(layer->sourceClipId));
      if (clip == 0 || clip == static_cast<uint32_t>(layer->sourceClipId)) return;
      changeSource(state, layer, false, [&] { layer->sourceClipId = static_cast<int32_t>(clip); });
      return;
    }
    case kSourceStill:
    case kSourceAnim: {
      const bool still = layer->sourceType == kSourceStill;
      TxName& name = still ? layer->imageName : layer->animName;
      TxName picture;
      if (!chooseMedia(still ? kTxRequestStill : kTxRequestAnim, &name, &picture) || sameName(picture, name))
        return;
      changeSource(state, layer, true, [&] {
        name = picture;
        (still ? layer->imageChosen : layer->animChosen) = 1;
      });
      return;
    }
    case kSourceColour:
    case kSourceText: {
      uint32_t colour = layer->fillColour;
      if (!chooseColour(kUreqPaletteArea, &colour) || colour == layer->fillColour) return;
      changeSource(state, layer, true, [&] { layer->fillColour = colour; });
      return;
    }
    default:
      return;
  }
}

void setFlag(OperatorState* state, int32_t* flag, int32_t value, void (*also)(Layer*), Layer* layer) {
  if (*flag == value) return;
  PendingChange change;
  if (beginChange(state, &change) != 0) return;
  *flag = value;
  if (also) also(layer);
  commitChange(state, &change, kRefreshPreview);
}

// A screen blend draws no border.
void dropBorderWhenBlended(Layer* layer) {
  if (isSet(layer->screenBlend)) layer->borderOn = 0;
}

}  // namespace

bool runLayerCommand(OperatorState* state, EditorLoop* loop, const UgMessage& message) {
  const TabPageGadgets& g = state->editor.gadgets.page;
  const UgElementHandle element = message.gadget.element;
  if (element == kUgNoElement) return false;
  if (element == g.addLayerButton) {
    addLayer(state);
    return true;
  }
  const bool ours = element == g.deleteLayerButton || element == g.copyLayerButton ||
                    element == g.sourceTypePopup || element == g.layerSourceButton ||
                    element == g.screenBlendBox || element == g.hidePictureBox;
  if (!ours) return runCaptionCommand(state, loop, message);
  Layer* layer = state->composition.currentLayer;
  if (!layer) return true;
  if (element == g.deleteLayerButton) {
    deleteLayer(state, layer);
  } else if (element == g.copyLayerButton) {
    copyCurrentLayer(state, layer);
  } else if (element == g.sourceTypePopup) {
    sourceTypePopup(state, layer, message.gadget.value);
  } else if (element == g.layerSourceButton) {
    chooseSource(state, layer);
  } else if (element == g.screenBlendBox) {
    setFlag(state, &layer->screenBlend, boxState(message), dropBorderWhenBlended, layer);
  } else {
    setFlag(state, &layer->showPicture, boxState(message) == 1 ? 0 : 1, nullptr, layer);
  }
  return true;
}

// The extras tab: snapping options, the preview's labels and pictures, and the
// composition and move archives.
#include "archives/archives.h"
#include "editor/change.h"
#include "editor/commands/commands.h"
#include "host/ureq.h"
#include "key_nodes.h"
#include "montavo3.h"
#include "requesters/option_requesters.h"

namespace {

// Every layer shows its picture (1) or only its box (0) in the preview.
void showAllPictures(OperatorState* state, int32_t show) {
  ListHeader& layers = state->composition.layers;
  // Stays false when there are no layers or all have the wanted value, and then no undo step is
  // spent. The whole list is checked before the snapshot is taken.
  bool differs = false;
  for (ListNode* n = lstFirst(&layers); n; n = lstNext(n)) differs = differs || asLayer(n)->showPicture != show;
  if (!differs) return;
  PendingChange change;
  if (beginChange(state, &change) != 0) return;
  for (ListNode* n = lstFirst(&layers); n; n = lstNext(n)) asLayer(n)->showPicture = show;
  commitChange(state, &change, kRefreshPreview);
}

// A refused question returns before showViewChange, so nothing is redrawn for it.
void loadArchive(OperatorState* state) {
  Composition& c = state->composition;
  switch (askArchiveLoadKind(state)) {
    case kCompositionArchive: {
      const int32_t mode = askCompositionLoadMode(state);
      if (mode == 0) return;
      loadCompositionArchive(state, mode);
      break;
    }
    case kMoveArchive: {
      const int32_t mode = askMoveLoadMode(state);
      if (mode != 1 && mode != 2) return;
      // The requester's answers 1 and 2 are passed on as 0 and 1.
      loadMoveArchive(state, c.currentLayer, mode - 1);
      break;
    }
    default:
      return;
  }
  // The load selected, rebuilt the paths and marked the change itself (or changed
  // nothing); the panel and the preview show what there is now.
  showViewChange(state, kUpdatePanel | kRefreshPreview);
}

void runArchives(OperatorState* state) {
  UreqArchivesRecord record{};
  // A result other than 0 means there is no action to read from the record.
  if (ureqArchivesRequest(&record) != 0) return;
  switch (record.action) {
    case kUreqArchiveLoad:
      loadArchive(state);
      break;
    case kUreqArchiveSave:
      // The breaks inside this inner switch leave only that switch. The one after it keeps a save
      // from running on into the delete case.
      switch (askArchiveSaveKind(state)) {
        case kCompositionArchive:
          saveCompositionArchive(state);
          break;
        case kMoveArchive:
          // A move archive is saved from one layer, so without a current layer nothing happens.
          if (state->composition.currentLayer) saveMoveArchive(state, state->composition.currentLayer);
          break;
        default:
          break;
      }
      break;
    case kUreqArchiveDelete:
      switch (askArchiveDeleteKind(state)) {
        case kCompositionArchive:
          deleteCompositionArchive(state);
          break;
        case kMoveArchive:
          deleteMoveArchive(state);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

}  // namespace

// The loop is unnamed because no gadget here starts a drag or runs the slider protocol. It stays
// in the signature to match the other commands.
bool runExtrasCommand(OperatorState* state, EditorLoop*, const UgMessage& message) {
  const TabPageGadgets& g = state->editor.gadgets.page;
  const UgElementHandle element = message.gadget.element;
  if (element == 0) return false;
  if (element == g.optionsButton)
    editGridOptions(state);
  else if (element == g.layerNumbersBox) {
    // A view option, not an edit: it is stored without beginChange, so it adds no undo step,
    // leaves the redo history alone and does not set modified. showViewChange then redraws just
    // the preview.
    state->composition.showLayerNumbers = message.gadget.value == 1 ? 1 : 0;
    showViewChange(state, kRefreshPreview);
  } else if (element == g.allPicturesButton)
    showAllPictures(state, 1);
  else if (element == g.allBoxesButton)
    showAllPictures(state, 0);
  else if (element == g.archiveButton)
    runArchives(state);
  else
    return false;
  return true;
}

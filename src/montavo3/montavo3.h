// The operator's shared conventions and module-wide state.
//
// - Operations return 0 for success and -1 for failure, a new picture or null, or a
//   small answer code (0 meaning cancelled). Nothing throws across the entry points.
// - Every failure is logged through the host logger at the place it is detected
//   (operator_log.h); callers only pass the result on.
// - All state lives in one OperatorState record, owned by the entry point and handed
//   down by pointer to whatever reads or changes it; nothing below keeps state of its
//   own. resetOperatorState() returns the whole record to its state at load.
// - Flags are 32-bit words that count as set only when they equal 1; layer sizes are
//   even; double-to-integer conversions truncate toward zero.
#pragma once

#include <cstdint>
#include <string>

#include "composition.h"
#include "panel/gadgets.h"
#include "sources/picture_cache.h"
#include "splpath.h"

struct Image;
struct TxAnim;
struct MsgQ;
struct ResStringTable;
struct ResImageTable;
struct UgPanel;

// Whether render actions work on the editor's composition, and the host's preview
// size while the editor is open.
struct ModuleState {
  int32_t editorOpen;
  int16_t hostPreviewWidth;
  int16_t hostPreviewHeight;  // lines of a whole preview frame
  TxAnim* renderBackgroundAnim;
};

// Screen rectangles of the preview's handles, left, top, right, bottom in preview
// pixels relative to the frame area's corner, for the pointer's hit tests. An empty
// rectangle has 0x7FFF in its left and top.
struct HandleRect {
  int16_t left, top, right, bottom;
};
constexpr int16_t kEmptyHandle = 0x7FFF;

// What the last drawing of keyframe handles left for the pointer's hit tests.
struct PreviewHandles {
  HandleRect moveHandleRect;
  HandleRect sizeHandleRect;
  HandleRect rotateHandleRect;
  int32_t handleImageWidth, handleImageHeight;  // of a timed key's handle
  int32_t handleOriginX, handleOriginY;         // the inset of the last drawing
  double handleScaleX, handleScaleY;            // its scales
};

// A layer's look as copy look takes it: the border, shadow, soft-edge and mask fields
// in the layer's field order.
struct LookClipboard {
  int32_t borderOn, borderType;
  uint32_t borderColour;
  TxName borderImageName;
  int32_t borderImageChosen, borderWidth, softEdge, shadowBlur, reservedWord, showPicture;
  int32_t shadowOn;
  uint32_t shadowColour;
  int32_t shadowDirection, shadowDistance, shadowFollowsOpacity;
  int32_t maskOn;
  TxName maskName;
  int32_t maskChosen, screenBlend;
};

// The editor's own state, from openEditor to closeEditor. The editor's panels, its
// drag pictures and the gadgets' element handles join it here.
struct EditorState {
  int32_t zoomedOut;   // 1: the preview shows the frame at a third, with room around it
  int32_t editorView;  // 1 path view, 2 time view
  int32_t timeSliderHeld;
  ResStringTable* strings;  // the editor's string and image tables
  ResImageTable* images;
  MsgQ* queue;              // the editor's message queue
  // The current layer's source frozen while a drag lasts (owned by the editor loop):
  // the current layer's pictures start from a copy of it instead of fetching.
  Image* dragSourcePicture;
  // The preview without the current layer, cached by the editor loop during drags.
  Image* dragUnderlay;
  // The full-screen request's panel, parent of every editor panel; null while closed.
  UgPanel* editorScreen;
  // The open panels; null until the editor loop shows them. The preview leaves the
  // first open one's pixels alone. tabPanel and tabPage belong to mainPanel.
  UgPanel* mainPanel;
  UgPanel* tabPanel;
  UgPanel* tabPage;
  UgPanel* valuePanel;
  UgPanel* timePanel;
  // Screen position of the preview picture's top-left corner, set when it is shown.
  int32_t previewScreenX, previewScreenY;
  // The preview size the path view last drew at (a caption's reference width).
  int16_t previewWidth, previewHeight;
  PreviewHandles handles;
  // Bounds of the tile-scale slider, kept here so that a page built later takes them.
  int32_t tileScaleMin, tileScaleMax;
  int32_t panelCollapsed;  // 1: the control panel shows only its two placement buttons
  // 1 once a layer's look (a key) has been copied: pasting it is offered from then on.
  int32_t lookClipboardFull, keyClipboardFull;
  EditorGadgets gadgets;
  // What copy look and copy key took.
  LookClipboard lookClipboard;
  Keyframe keyClipboard;  // its list link is unused
  // The recovery file (editor/recovery.h): when it was last written, in milliseconds
  // of the editor's clock (0: not yet), and 1 while a committed change waits for it.
  int64_t recoveryWrittenAt;
  int32_t recoveryPending;
  PictureCache pictures;  // what the preview keeps between refreshes
};

// The state of one render, from its preparation (action 1) to its end (action 2),
// and the tables the editor's playback borrows.
struct RenderState {
  TxAnim** animHandles;    // one per layer position, opened on first use; null: no table
  int32_t animHandleCount;
  int32_t* textSizes;      // one text size per layer position (full renders only)
  int32_t textSizeCount;
  int32_t playbackMode;    // 1: current layer in full, others outlined; 2: all outlined
  int32_t frameNoDeinterlace;  // clip frames are never de-interlaced
  Image* borderBrush;      // 8-bit brush stamped along border rims
  ResImageTable* images;   // a render's image table (the brush's source)
  // The last whole frame composed for a full-size field, kept for the other field of
  // the same field number (render/kept_frame.h); null when there is none.
  Image* keptFrame;
  uint32_t keptFrameField;
};

// Undo and redo: whole-composition snapshots (model/undo_history.h), oldest first.
struct UndoState {
  ListHeader undoHistory;
  ListHeader redoHistory;
};

// What the paste requesters offer next time: the rows the user last confirmed.
struct RememberedAnswers {
  int32_t pasteLookBorder = 1, pasteLookShadow = 1, pasteLookMask = 1, pasteLookSoftEdge = 1;
  int32_t pasteKeyPosition = 0, pasteKeyCrop = 0, pasteKeySize = 1, pasteKeyAspect = 1;
  int32_t pasteKeyOpacity = 1, pasteKeyRotation = 1;
};

// The dot counter and the two colour slots of dashed outlines. One record serves all
// outline drawing so that dashes run on from one line to the next around a box or
// along a path.
struct DashState {
  int32_t counter;
  uint32_t current;
  uint32_t other;
};

// Line metrics of the overlays, set when the editor opens from the screen width; 0
// until then.
struct OverlayMetrics {
  int32_t overlayLineWidth;
  int32_t dashLength;
  DashState dash;
};

// Everything the operator keeps between the host's calls.
struct OperatorState {
  Composition composition{};
  ModuleState module{};
  EditorState editor{};
  RenderState render{};
  UndoState undo{};
  RememberedAnswers answers{};
  OverlayMetrics overlay{};
  PreviewGeometry previewGeometry{};  // what computePreviewGeometry last computed
  // The host's home folder (KVHOME), taken afresh at every action; empty when unset.
  std::string home;
};

// Frees every layer, snapshot, table and picture the record holds and returns it to
// its state at load: no layers, nothing selected, editor closed, no render. The home
// folder stays: it is the host's, not the operator's.
void resetOperatorState(OperatorState* state);

// The frame size that the composition's motion paths live in.
inline FrameSize compositionFrame(const Composition& c) { return {c.frameWidth, c.frameHeight}; }

// The state of one render, from its preparation (action 1) to its end (action 2),
// and the tables the editor's playback borrows.
#pragma once

#include <cstdint>

#include "host/op.h"
#include "host/tx.h"

struct RenderState {
  TxAnim** animHandles;    // one per layer position, opened on first use; null: no table
  int32_t animHandleCount;
  int32_t* textSizes;      // one text size per layer position (full renders only)
  int32_t textSizeCount;
  int32_t playbackMode;    // 1: current layer in full, others outlined; 2: all outlined
  int32_t frameNoDeinterlace;  // clip frames are never de-interlaced
  Image* borderBrush;      // 8-bit brush stamped along border rims
  // The editor's frozen source of the current layer while a drag lasts (owned by the
  // editor loop): the editor's layer pictures start from a copy of it instead of fetching.
  Image* dragSourcePicture;
  struct ResImageTable* images;  // a render's image table (the brush's source)
};

extern RenderState gRender;

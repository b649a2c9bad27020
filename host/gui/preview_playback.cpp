// Playing the effect on the screen while its editor stays open: the module renders
// every field at the host's preview size (actions 1, 3 for each field, 2), and each
// frame is shown centred and fitted on the screen around the editor's panels, at the
// project's frame rate in a window (as fast as it goes headless). A key or a click
// stops the playing early.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "core/session.h"
#include "gui/backend.h"
#include "gui/gui_state.h"
#include "gui/refresh.h"
#include "host/logger.h"
#include "host/op.h"
#include "host/ug.h"
#include "operator.h"

namespace {

struct Frame {
  std::vector<uint32_t> words;  // screen words
  int32_t width = 0;
  int32_t height = 0;
};

// Two fields (or one, doubled) woven into a frame of screen words.
bool weave(const std::vector<Image*>& fields, Frame* frame) {
  const Image* first = fields.empty() ? nullptr : fields[0];
  if (!first || first->type != kImageYUVA || first->width <= 0 || first->height <= 0) return false;
  const Image* second = fields.size() > 1 && fields[1] && fields[1]->width == first->width &&
                                fields[1]->height == first->height && fields[1]->type == kImageYUVA
                            ? fields[1]
                            : first;
  frame->width = first->width;
  frame->height = 2 * first->height;
  frame->words.resize(static_cast<size_t>(frame->width) * frame->height);
  for (int32_t y = 0; y < frame->height; ++y) {
    const Image* f = y % 2 ? second : first;
    const auto* row = static_cast<const uint8_t*>(f->data) + static_cast<ptrdiff_t>(y / 2) * f->lineStride;
    for (int32_t x = 0; x < frame->width; ++x) {
      uint32_t w;
      std::memcpy(&w, row + static_cast<ptrdiff_t>(x) * f->pixelStride, 4);
      frame->words[static_cast<size_t>(y) * frame->width + x] = ugYUV2ARGB_ColorBoost(w);
    }
  }
  return true;
}

// The frame fitted into the screen and centred, nearest pixel; the editor's panels on
// the active request are left as they are.
void show(const Frame& frame) {
  GuiState& s = guiState();
  const double fit = std::min(static_cast<double>(s.width) / frame.width, static_cast<double>(s.height) / frame.height);
  const int32_t w = std::max(1, static_cast<int32_t>(frame.width * fit));
  const int32_t h = std::max(1, static_cast<int32_t>(frame.height * fit));
  const GuiRect dst{(s.width - w) / 2, (s.height - h) / 2, w, h};
  std::vector<GuiRect> panels;
  if (GuiRequest* r = guiActiveRequest())
    for (auto& p : r->root->children) panels.push_back(guiPanelScreenRect(p.get()));
  std::vector<int32_t> column(static_cast<size_t>(w));
  for (int32_t x = 0; x < w; ++x) column[x] = std::min(frame.width - 1, static_cast<int32_t>(x / fit));
  for (int32_t y = 0; y < h; ++y) {
    const int32_t sy = y + dst.y;
    const uint32_t* src = frame.words.data() + static_cast<size_t>(std::min(frame.height - 1, static_cast<int32_t>(y / fit))) * frame.width;
    uint32_t* out = s.screen.data() + static_cast<size_t>(sy) * s.width + dst.x;
    for (int32_t x = 0; x < w; ++x) {
      bool covered = false;
      for (const GuiRect& p : panels) covered = covered || p.contains(dst.x + x, sy);
      if (!covered) out[x] = src[column[x]];
    }
  }
  guiMarkDirty(dst);
  guiPresent();
}

void freeAll(std::vector<Image*>* fields) {
  for (Image* f : *fields) opFreeImage(f);
  fields->clear();
}

}  // namespace

int32_t opPreview(int32_t) {
  HostSession& s = hostSession();
  if (!s.operatorAction) {
    loggerMessage(kLogError, __LINE__, "gui", kLogOperatorModule, "opPreview: no operator module to play");
    return -1;
  }
  std::vector<Image*> fields;
  const auto savedSink = s.outputSink;
  s.outputSink = [&fields](Image* image) { fields.push_back(image); };
  OperatorContext context;
  std::memset(&context, 0, sizeof context);
  context.lengthFields = static_cast<uint32_t>(2 * s.effect.frames);
  context.operatorHandle = s.effect.handle;
  context.sceneField = s.effect.storyboard ? 0 : 1;
  context.flags = kFlagPreviewSize;
  context.action = kActionBeginRender;
  const int32_t begun = s.operatorAction(&context);
  GuiBackend& backend = guiBackend();
  backend.pointerShape(true);
  const auto start = std::chrono::steady_clock::now();
  const int32_t fps = s.format.fps > 0 ? s.format.fps : 25;
  for (int32_t f = 0; begun == 0 && f < s.effect.frames; ++f) {
    for (uint32_t parity = 0; parity < 2; ++parity) {
      context.action = kActionRenderField;
      context.fieldNumber = static_cast<uint32_t>(2 * f) + (s.format.interlaced ? parity : 0);
      context.flags = kFlagPreviewSize | (parity ? kFlagFieldParity : 0);
      s.operatorAction(&context);
    }
    Frame frame;
    if (weave(fields, &frame)) {
      show(frame);
      ++s.previewFramesShown;
    }
    freeAll(&fields);
    if (backend.takeStopRequest()) break;
    if (backend.interactive) std::this_thread::sleep_until(start + std::chrono::microseconds(1000000LL * (f + 1) / fps));
  }
  context.action = kActionEndRender;
  s.operatorAction(&context);
  freeAll(&fields);
  s.outputSink = savedSink;
  backend.pointerShape(hostSession().busyPointer);
  return begun == 0 ? 0 : -1;
}

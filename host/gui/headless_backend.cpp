/*
 * Implements a GUI backend with no window: arriving input and scripted steps wait in two queues of
 * one shared state object. A pump first hands the queued input to guiHandleInput; only when there
 * was none, and the caller is ready to wait, does it run one script step. guiBackend falls back to
 * this backend when the GUI state names no other.
 */
#include <chrono>
#include <deque>
#include <thread>

#include "gui/backend.h"
#include "gui/headless.h"
#include "gui/gui_state.h"

namespace {

struct Headless {
  std::deque<GuiInput> inputs;  // arrived and not yet handled
  std::deque<GuiScriptStep> steps;
  int32_t stepErrors = 0;
  int32_t presents = 0;
  bool relative = false;
  std::function<void(const GuiScriptStep&)> watcher;
};

Headless& headless() {
  static Headless h;
  return h;
}

// Each input leaves the queue before it is handled and the queue is tested again afterwards, so
// input injected by a handler is still handled in the same call.
bool handleArrived() {
  Headless& h = headless();
  if (h.inputs.empty()) return false;
  while (!h.inputs.empty()) {
    const GuiInput input = h.inputs.front();
    h.inputs.pop_front();
    guiHandleInput(input);
  }
  return true;
}

void present(const GuiRect&) { ++headless().presents; }

// Script steps are the future: they run only when the GUI is prepared to wait. With
// nothing to run, a wait of a given time passes as it would at a quiet window.
bool pump(int32_t waitMs) {
  // Handled input ends the pump, so the caller can take the messages it produced before a script
  // step runs.
  if (handleArrived()) return true;
  Headless& h = headless();
  if (waitMs > 0 && h.steps.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
  // A wait of 0 leaves the steps alone. A negative wait does not sleep, so without steps it
  // returns false at once.
  if (waitMs == 0 || h.steps.empty()) return false;
  const GuiScriptStep step = h.steps.front();
  h.steps.pop_front();
  if (!guiRunScriptStep(step)) ++h.stepErrors;
  // Input that the step injected is handled before the watcher is called, so the watcher sees its
  // effect.
  handleArrived();
  if (h.watcher) h.watcher(step);
  return true;
}

void pointerMode(bool relative) { headless().relative = relative; }
void warpPointer(int32_t, int32_t) {}
void pointerShape(bool) {}

// The press that stops is used up here; inputs before it are handled as usual and those behind it
// stay queued.
bool takeStopRequest() {
  Headless& h = headless();
  while (!h.inputs.empty()) {
    const GuiInput input = h.inputs.front();
    h.inputs.pop_front();
    if (input.kind == GuiInputKind::kKeyDown || input.kind == GuiInputKind::kButtonDown) return true;
    guiHandleInput(input);
  }
  return false;
}

GuiBackend gHeadless{"headless", present, pump, pointerMode, warpPointer, pointerShape,
                     takeStopRequest, false};

}  // namespace

GuiBackend& guiBackend() {
  GuiState& s = guiState();
  return s.backend ? *s.backend : gHeadless;
}

void guiHeadlessInject(const GuiInput& input) { headless().inputs.push_back(input); }

void guiHeadlessAddSteps(const std::vector<GuiScriptStep>& steps) {
  headless().steps.insert(headless().steps.end(), steps.begin(), steps.end());
}

int32_t guiHeadlessStepsLeft() { return static_cast<int32_t>(headless().steps.size()); }
int32_t guiHeadlessStepErrors() { return headless().stepErrors; }
int32_t guiHeadlessPresents() { return headless().presents; }
bool guiHeadlessRelativePointer() { return headless().relative; }
void guiHeadlessWatch(std::function<void(const GuiScriptStep&)> watcher) { headless().watcher = std::move(watcher); }

void guiHeadlessReset() { headless() = Headless{}; }

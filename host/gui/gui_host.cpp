/*
 * Feeds scripts and made-up input to the headless backend, puts answers and the wait watcher into
 * the shared GUI state, and tells callers where gadgets lie. Script text is parsed in full before
 * its steps are queued, and the input helpers build records and inject them in the order a device
 * would send them. Element handles are looked up on each call, and an unknown one makes the call
 * return false.
 */
#include "gui/gui_host.h"

#include <fstream>
#include <sstream>

#include "gui/gadget_slider.h"
#include "gui/gui_state.h"
#include "gui/headless.h"
#include "gui/script.h"
#include "xc/utf.h"

// A script that fails to parse queues none of its steps.
bool guiRunScriptText(const std::string& text, std::string* error) {
  std::vector<GuiScriptStep> steps;
  if (!guiParseScript(text, &steps, error)) return false;
  guiHeadlessAddSteps(steps);
  return true;
}

bool guiRunScriptFile(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // A parse error comes back without its source, so the path is put in front of it.
  if (guiRunScriptText(text.str(), error)) return true;
  *error = path + ": " + *error;
  return false;
}

int32_t guiScriptStepsLeft() { return guiHeadlessStepsLeft(); }
int32_t guiScriptErrors() { return guiHeadlessStepErrors(); }

void guiInject(const GuiInput& input) { guiHeadlessInject(input); }

// One record serves both events, so the release carries the same key and qualifiers as the press.
void guiInjectKey(uint16_t code, uint32_t qualifiers) {
  GuiInput in;
  in.kind = GuiInputKind::kKeyDown;
  in.key = code;
  in.qualifiers = qualifiers;
  guiHeadlessInject(in);
  in.kind = GuiInputKind::kKeyUp;
  guiHeadlessInject(in);
}

void guiInjectMove(int32_t x, int32_t y) {
  GuiInput in;
  in.kind = GuiInputKind::kPointerMove;
  in.x = x;
  in.y = y;
  guiHeadlessInject(in);
}

// The move has to come first: the two button records are given no position of their own.
void guiInjectClick(int32_t x, int32_t y, int32_t button) {
  guiInjectMove(x, y);
  GuiInput in;
  in.button = button;
  in.kind = GuiInputKind::kButtonDown;
  guiHeadlessInject(in);
  in.kind = GuiInputKind::kButtonUp;
  guiHeadlessInject(in);
}

// Looks the place up at the time of the call, so a gadget that moves before the input is handled
// may be missed.
bool guiInjectClickOn(UgElementHandle element) {
  GuiGadget* g = guiGadget(element);
  if (!g) return false;
  const GuiRect r = guiGadgetScreenRect(g);
  guiInjectClick(r.x + r.w / 2, r.y + r.h / 2);
  return true;
}

// Leaves the output untouched when it returns false.
bool guiGadgetPlace(UgElementHandle element, GuiRect* place) {
  const GuiGadget* g = guiGadget(element);
  if (!g) return false;
  *place = guiGadgetScreenRect(g);
  return true;
}

// The kind is checked because the knob is computed from the slider fields, which mean nothing for
// other gadgets.
bool guiSliderKnobPlace(UgElementHandle element, GuiRect* place) {
  const GuiGadget* g = guiGadget(element);
  if (!g || g->kind != GadgetKind::kSlider) return false;
  *place = guiSliderKnobRect(g);
  return true;
}

void guiWatchWaits(std::function<bool()> watch) { guiState().waitWatch = std::move(watch); }

std::vector<GuiPlace> guiGadgetPlaces() {
  std::vector<GuiPlace> places;
  GuiRequest* r = guiActiveRequest();
  // With no active request the list is empty.
  if (!r) return places;
  std::vector<GuiGadget*> all;
  guiCollectGadgets(r->root.get(), &all);
  for (const GuiGadget* g : all) {
    const std::u16string& name = !g->text.empty() ? g->text : !g->label.empty() ? g->label : g->help;
    // Virtual sliders are left out, having no picture to point at.
    if (name.empty() || g->slider.isVirtual) continue;
    std::string text;
    utf16ToUtf8(name, &text);
    places.push_back({text, guiGadgetScreenRect(g)});
    if (g->kind == GadgetKind::kSlider) places.push_back({text + " knob", guiSliderKnobRect(g)});
  }
  return places;
}

void guiQueueAnswer(const std::string& verb, const std::vector<std::string>& args) {
  guiState().answers.push_back({verb, args});
}

// The backend chosen earlier survives this, as guiResetState() carries it over.
void guiReset() {
  guiResetState();
  guiHeadlessReset();
}

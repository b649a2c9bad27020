// Sliders: a track between two arrow buttons, a knob, and the value as text at the
// right. Dragging the knob reports pressed (1), changed (2) for every new value and
// released (3); a cancel (Escape, the right button, a close) puts the value back and
// reports 4 with the value from before the press. Arrows, clicks on the track, keys
// and the wheel report single changes (2).
#include "gui/gadget_slider.h"

#include <algorithm>

#include "gui/draw.h"
#include "gui/gadget_draw.h"
#include "gui/gadget_face.h"
#include "gui/gadget_input.h"
#include "gui/gadget_kind.h"
#include "gui/gui_state.h"
#include "gui/host_icons.h"
#include "gui/messages.h"
#include "gui/theme.h"
#include "text/text.h"

namespace {

// Screen rectangles of the slider's pieces. parts() works them out afresh for each draw, press and
// knob query and nothing is kept, so the picture and the hit tests agree as long as both go
// through it.
struct SliderParts {
  GuiRect less;   // arrow to the minimum
  GuiRect track;
  GuiRect more;   // arrow to the maximum
  GuiRect knob;
  GuiRect value;  // value text
};

// A hidden value takes no room and a width set on the gadget wins over measuring. Otherwise the
// texts of the two ends are measured, and the wider one gets four units of padding on either side.
int32_t valueWidth(const GuiGadget* g) {
  if (!g->slider.showValue) return 0;
  if (g->slider.valueTextWidth > 0) return g->slider.valueTextWidth;
  TextFace* face = guiFont();
  const int32_t widest = std::max(textWidth(face, guiSliderValueText(g, g->slider.minimum)),
                                  textWidth(face, guiSliderValueText(g, g->slider.maximum)));
  return widest + 2 * guiUnitsWidth(4);
}

// Lays the pieces out from left to right. For a gadget at x 0, 200 wide and 20 high, without value
// text, range 0 to 100, value 50 and a gap of 2: the arrows are 20 wide, the track starts at 22
// and is 156 wide, the knob is 13 wide and can travel 143, so it starts at 22 + 50 * 143 / 100 =
// 93.
SliderParts parts(const GuiGadget* g) {
  const GuiRect r = guiGadgetScreenRect(g);
  SliderParts p;
  // A long value text gets at most half the gadget, so the arrows and the track keep the other
  // half.
  const int32_t vw = std::min(valueWidth(g), r.w / 2);
  const int32_t controlW = r.w - vw;
  const int32_t arrow = std::max(8, std::min(r.h, controlW / 6));
  const int32_t gap = std::max(1, guiMetrics().gap / 2);
  p.less = {r.x, r.y, arrow, r.h};
  p.more = {r.x + controlW - arrow, r.y, arrow, r.h};
  p.track = {p.less.right() + gap, r.y, std::max(1, p.more.x - gap - p.less.right() - gap), r.h};
  p.value = {r.x + controlW, r.y, vw, r.h};
  const int32_t knobW = std::min(p.track.w, std::max(10, r.h * 2 / 3));
  // Taken in 64 bits because the distance between two 32-bit ends, and its product with the travel
  // below, may not fit in 32.
  const int64_t range = static_cast<int64_t>(g->slider.maximum) - g->slider.minimum;
  const int64_t offset = static_cast<int64_t>(g->slider.value) - g->slider.minimum;
  const int32_t travel = p.track.w - knobW;
  // The test also keeps equal ends from dividing by zero; the knob then rests at the start of the
  // track.
  const int32_t kx = range > 0 ? static_cast<int32_t>(offset * travel / range) : 0;
  // The clamp holds the knob inside the track even when the stored value lies outside its range.
  p.knob = {p.track.x + std::clamp(kx, 0, travel), r.y + 2, knobW, r.h - 4};
  return p;
}

// Takes 64 bits so that valueAt() can pass its result before it is narrowed. The ends are sorted
// first because a slider may run from a larger minimum to a smaller maximum, and std::clamp needs
// them in order.
int32_t clampValue(const GuiGadget* g, int64_t v) {
  const int32_t lo = std::min(g->slider.minimum, g->slider.maximum);
  const int32_t hi = std::max(g->slider.minimum, g->slider.maximum);
  return static_cast<int32_t>(std::clamp<int64_t>(v, lo, hi));
}

// The value whose knob starts at screen x.
int32_t valueAt(const GuiGadget* g, int32_t knobX) {
  const SliderParts p = parts(g);
  const int32_t travel = p.track.w - p.knob.w;
  // A knob as wide as the track cannot move, so the value stays, and the division below never sees
  // zero.
  if (travel <= 0) return g->slider.value;
  const int64_t range = static_cast<int64_t>(g->slider.maximum) - g->slider.minimum;
  const int64_t pos = std::clamp(knobX - p.track.x, 0, travel);
  // Half the travel is added to round to the nearest value. With a travel of 143 and a range of
  // 100, the knob drawn for 50 stands at 71: (7100 + 71) / 143 gives 50 again, where plain
  // division would give 49.
  return clampValue(g, g->slider.minimum + (pos * range + travel / 2) / travel);
}

// Stores and redraws only when the clamped value differs, and posts nothing itself. Callers use
// the result to decide whether to report, which keeps a slider at its end, or a drag within one
// value, silent.
bool setValue(GuiGadget* g, int32_t v) {
  v = clampValue(g, v);
  if (v == g->slider.value) return false;
  g->slider.value = v;
  guiDrawGadget(g);
  return true;
}

// A tenth of the range, but at least 1 so that a click on the track of a short range still moves:
// 100 gives 10, 5 gives 1.
int32_t pageStep(const GuiGadget* g) {
  const int32_t range = std::abs(g->slider.maximum - g->slider.minimum);
  return std::max(1, range / 10);
}

}  // namespace

GuiRect guiSliderKnobRect(const GuiGadget* g) { return parts(g).knob; }

// A formatter writes the whole text and bypasses the rest. Without one, the callback may replace
// the number, which then goes through the gadget's format or plain "%ld".
std::u16string guiSliderValueText(const GuiGadget* g, int32_t value) {
  XChar text[kUgValueTextLength] = {};
  if (g->slider.formatter) {
    g->slider.formatter(value, text);
    // Ends the text inside the buffer even if the formatter filled it to the last character.
    text[kUgValueTextLength - 1] = 0;
    return text;
  }
  // Held as a long to match "%ld"; a gadget's own format receives the same type and has to expect
  // it.
  const long shown = g->slider.valueCallback ? g->slider.valueCallback(value) : value;
  if (g->slider.format.empty()) sxprintf(text, kUgValueTextLength, "%ld", shown);
  else sxprintf(text, kUgValueTextLength, g->slider.format.c_str(), shown);
  return text;
}

namespace {

// Paints back to front: arrows, groove, filled part, knob, then text and focus ring. The layout
// comes from parts(), not from the rectangle passed in.
void drawSlider(GuiGadget* g, const GuiRect& r, const GuiRect& clip) {
  (void)r;
  const GuiTheme& t = guiTheme();
  const SliderParts p = parts(g);
  const bool off = g->disabled;
  const uint32_t iconOpacity = off ? 90 : 255;
  guiDrawFace(p.less, off ? GuiFace::kDisabled : GuiFace::kNormal, clip);
  guiDrawFace(p.more, off ? GuiFace::kDisabled : GuiFace::kNormal, clip);
  guiDrawIcon(guiHostIcon(kGuiIconChevronLeft), guiInset(p.less, p.less.w / 4), iconOpacity, clip);
  guiDrawIcon(guiHostIcon(kGuiIconChevronRight), guiInset(p.more, p.more.w / 4), iconOpacity, clip);
  const int32_t th = std::max(4, p.track.h / 4);
  const GuiRect groove{p.track.x, p.track.y + (p.track.h - th) / 2, p.track.w, th};
  guiFillRound(groove, th / 2, off ? t.faceDisabled : t.field, clip);
  // Ends at the middle of the knob, which is painted later and covers the rounded end.
  const GuiRect filled{groove.x, groove.y, p.knob.x + p.knob.w / 2 - groove.x, groove.h};
  guiFillRound(filled, th / 2, off ? t.face : t.accent, clip);
  const bool dragged = guiState().interaction.sliderDrag == g->handle;
  guiFillRound(p.knob, guiMetrics().radius, off ? t.face : (dragged ? t.focus : t.text), clip);
  if (g->slider.showValue)
    guiDrawText(guiSliderValueText(g, g->slider.value),
                {p.value.x, p.value.y, p.value.w - guiUnitsWidth(4), p.value.h},
                off ? t.textDisabled : t.text, GuiAlign::kRight, clip);
  // The ring spans both arrows and the track between them but leaves the value text outside.
  if (guiGadgetHasFocus(g)) guiDrawFocusRing(guiUnion(p.less, p.more), clip);
}

// Reports event 2 when the value moved.
void step(GuiGadget* g, int32_t delta) {
  if (setValue(g, g->slider.value + delta)) guiPostGadgetChange(g, kUgEventChanged, g->slider.value);
}

// Only x decides which piece was hit: each test passes the piece's own y. The knob must be asked
// before the track because it lies on it.
void pressSlider(GuiGadget* g, int32_t x, int32_t) {
  const SliderParts p = parts(g);
  if (p.knob.contains(x, p.knob.y)) {
    GuiInteraction& in = guiState().interaction;
    in.sliderDrag = g->handle;
    // The value is kept for cancelSlider(), and the offset into the knob for dragSlider(), so that
    // the knob does not jump to the pointer. Pressed at 98 on a knob at 93, the offset is 5;
    // moving to 108 then asks for the value of a knob at 103.
    in.sliderBefore = g->slider.value;
    in.sliderGrab = x - p.knob.x;
    guiDrawGadget(g);
    guiPostGadgetChange(g, kUgEventPressed, g->slider.value);
  } else if (p.less.contains(x, p.less.y)) {
    // This arrow leads towards the minimum, which means counting up when the minimum is the larger
    // end: from 10 to 0, it adds 1.
    step(g, g->slider.maximum >= g->slider.minimum ? -1 : 1);
  } else if (p.more.contains(x, p.more.y)) {
    step(g, g->slider.maximum >= g->slider.minimum ? 1 : -1);
  } else if (p.track.contains(x, p.track.y)) {
    // Comparing with the knob's left edge is enough, since a press on the knob itself was handled
    // above.
    const bool towardsMore = x > p.knob.x;
    // Counts up when the range and the click agree in direction. A click right of the knob adds a
    // page on 0 to 100 and subtracts one on 100 to 0.
    const int32_t sign = (g->slider.maximum >= g->slider.minimum) == towardsMore ? 1 : -1;
    step(g, sign * pageStep(g));
  }
}

void dragSlider(GuiGadget* g, int32_t x, int32_t) {
  if (setValue(g, valueAt(g, x - guiState().interaction.sliderGrab)))
    guiPostGadgetChange(g, kUgEventChanged, g->slider.value);
}

// The drag is cleared before drawing, so that the knob is painted in its resting colour again.
void releaseSlider(GuiGadget* g) {
  guiState().interaction.sliderDrag = kUgNoElement;
  guiDrawGadget(g);
  guiPostGadgetChange(g, kUgEventReleased, g->slider.value);
}

// Writes the value directly instead of through setValue(), because the redraw and the message are
// due even when the value never changed during the drag.
void cancelSlider(GuiGadget* g) {
  GuiInteraction& in = guiState().interaction;
  in.sliderDrag = kUgNoElement;
  g->slider.value = clampValue(g, in.sliderBefore);
  guiDrawGadget(g);
  guiPostGadgetChange(g, kUgEventCancelled, in.sliderBefore);
}

// Returns true for a key the slider handles even if the value was already at its end, so the key
// counts as used.
bool sliderKey(GuiGadget* g, uint16_t code, uint32_t) {
  const int32_t up = g->slider.maximum >= g->slider.minimum ? 1 : -1;
  switch (code) {
    case kUgKeyLeft:
    case kUgKeyDown: step(g, -up); return true;
    case kUgKeyRight:
    case kUgKeyUp: step(g, up); return true;
    // The distance to the end is passed as the step, so step() lands exactly on it and stays
    // silent if already there.
    case kUgKeyHome: step(g, g->slider.minimum - g->slider.value); return true;
    case kUgKeyEnd: step(g, g->slider.maximum - g->slider.value); return true;
    default: return false;
  }
}

// A virtual slider has no picture to point at; it is fed by pointer motion instead.
bool wheelSlider(GuiGadget* g, int32_t steps) {
  if (g->slider.isVirtual) return false;
  step(g, steps);
  return true;
}

}  // namespace

// Press, drag, release and cancel share the drag fields of the GUI's interaction state: the press
// fills them, and release and cancel clear the handle. Activation only takes the focus, as the
// value has changed by then.
extern const GuiGadgetKind kGuiSliderKind = {.draw = drawSlider,
                                      .press = pressSlider,
                                      .activate = guiTakeFocus,
                                      .key = sliderKey,
                                      .wheel = wheelSlider,
                                      .drag = dragSlider,
                                      .release = releaseSlider,
                                      .cancel = cancelSlider};

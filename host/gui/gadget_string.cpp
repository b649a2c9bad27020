// String gadgets: a text in a sunken field. The operator's string gadgets report a
// click; the host's own requesters make them editable, with a cursor, within their
// longest length.
#include "gui/gadget_string.h"

#include <algorithm>

#include "gui/draw.h"
#include "gui/gadget_draw.h"
#include "gui/gadget_face.h"
#include "gui/gadget_input.h"
#include "gui/gadget_kind.h"
#include "gui/keys.h"
#include "gui/messages.h"
#include "gui/theme.h"
#include "host/logger.h"
#include "text/text.h"

namespace {

// A family that cannot be opened falls through to the default choice, at the size asked for.
TextFace* fieldFace(const GuiGadget* g) {
  const int32_t size = g->field.fontPixels > 0 ? g->field.fontPixels : guiMetrics().fontPixels;
  if (!g->field.fontFamily.empty())
    if (TextFace* f = textOpenFamily(g->field.fontFamily, size)) return f;
  // The shared GUI font serves only its own size; another size needs a face opened for it.
  return size == guiMetrics().fontPixels ? guiFont() : textOpenFamily("DejaVu Sans", size);
}

// An editable field tells its requester about every edit (event 2, the new length).
void edited(GuiGadget* g) {
  guiDrawGadget(g);
  guiPostGadgetChange(g, kUgEventChanged, static_cast<int32_t>(g->text.size()));
}

// How far the text is shifted left so that the cursor stays inside the field.
int32_t scrollFor(const GuiGadget* g, const std::vector<int32_t>& carets, int32_t inner) {
  // Text that cannot be edited has no cursor to follow and stays at its start.
  if (!g->field.editable) return 0;
  // The cursor may lie beyond a text that has since become shorter, so it is held to the last
  // caret.
  const int32_t caret = carets[std::clamp<size_t>(g->field.cursor, 0, carets.size() - 1)];
  // Two pixels are left for the cursor's bar. A caret at 130 in a field 100 wide shifts the text
  // by 32 and shows at 98; a caret at 40 needs no shift.
  return std::max(0, caret - inner + 2);
}

// Returns whether anything was removed. Length is counted in UTF-16 units, and a longest length of
// zero or less means no limit.
bool cutToLength(GuiGadget* g, std::u16string* text) {
  const auto max = static_cast<size_t>(g->field.maxLength);
  // The sign is tested first because a negative length has become a huge number in the cast above.
  if (g->field.maxLength <= 0 || text->size() <= max) return false;
  loggerMessage(kLogWarning, __LINE__, "gui", kLogOperatorModule,
                "text of %zu characters cut to its field's %d", text->size(), g->field.maxLength);
  text->resize(max);
  return true;
}

// The caret positions are measured with the same face that draws the text, as both the shift and
// the cursor bar are derived from them.
void drawStringGadget(GuiGadget* g, const GuiRect& r, const GuiRect& clip) {
  const GuiTheme& t = guiTheme();
  const bool focused = guiGadgetHasFocus(g);
  guiDrawField(r, g->disabled, clip);
  TextFace* face = fieldFace(g);
  const GuiRect inner{r.x + guiFieldPadding(), r.y, r.w - 2 * guiFieldPadding(), r.h};
  const std::vector<int32_t> carets = textCaretPositions(face, g->text);
  const int32_t scroll = scrollFor(g, carets, inner.w);
  // Shifted text starts left of the field's inner part, so this clip keeps it and the cursor off
  // the padding and the neighbours.
  const GuiRect textClip = guiIntersect(clip, inner);
  const uint32_t colour = g->disabled ? t.textDisabled : t.text;
  if (g->field.editable) {
    // Drawn unshortened and shifted, so that the part around the cursor shows.
    guiDrawText(g->text, {inner.x - scroll, inner.y, 0x3FFFFFFF, inner.h}, colour, GuiAlign::kLeft,
                textClip, face);
  } else {
    guiDrawText(g->text, inner, colour, GuiAlign::kLeft, clip, face);
  }
  if (focused && g->field.editable) {
    // Same shift as the text, so the bar stands exactly between the characters it separates.
    const int32_t cx = inner.x - scroll + carets[std::clamp<size_t>(g->field.cursor, 0, carets.size() - 1)];
    const int32_t h = textFaceMetrics(face).lineHeight;
    guiFillRect({cx, r.y + (r.h - h) / 2, std::max(1, guiMetrics().radius / 2), h}, t.focus, textClip);
  }
  if (focused) guiDrawFocusRing(r, clip);
}

// Puts the cursor at the caret nearest to the click. The text has to be measured with the face and
// shift it was drawn with, or the click would land on another character.
void pressField(GuiGadget* g, int32_t x) {
  const GuiRect r = guiGadgetScreenRect(g);
  const std::vector<int32_t> carets = textCaretPositions(fieldFace(g), g->text);
  const int32_t inner = r.w - 2 * guiFieldPadding();
  // Turns the screen position into one within the text, using the shift of the old cursor, which
  // is what the user saw. With the field at 10, padding 4 and a shift of 32, a click at 50 is 68
  // pixels into the text.
  const int32_t local = x - (r.x + guiFieldPadding()) + scrollFor(g, carets, inner);
  int32_t best = 0;
  // On a tie the earlier caret stays: with carets at 0, 8 and 16, position 12 picks the one at 8.
  for (size_t i = 0; i < carets.size(); ++i)
    if (std::abs(carets[i] - local) < std::abs(carets[best] - local)) best = static_cast<int32_t>(i);
  g->field.cursor = best;
  guiDrawGadget(g);
}

// Returns true when the key is used up. Cursor keys only redraw, while the two deleting keys leave
// through edited(), which redraws and reports.
bool fieldKey(GuiGadget* g, uint16_t code) {
  int32_t& c = g->field.cursor;
  const auto size = static_cast<int32_t>(g->text.size());
  // Brought into the text before use, since the erasures below index with it and the text may have
  // changed since the last key.
  c = std::clamp(c, 0, size);
  switch (code) {
    case kUgKeyLeft: c = std::max(0, c - 1); break;
    case kUgKeyRight: c = std::min(size, c + 1); break;
    case kUgKeyHome: c = 0; break;
    case kUgKeyEnd: c = size; break;
    case kGuiKeyBackspace:
      // The cursor steps back first and so names the character to remove; at the start there is
      // none.
      if (c > 0) g->text.erase(static_cast<size_t>(--c), 1);
      edited(g);
      return true;
    case kUgKeyDelete:
      if (c < size) g->text.erase(static_cast<size_t>(c), 1);
      edited(g);
      return true;
    default:
      // Printable keys arrive again as typed text; they must not reach shortcuts.
      return code >= 0x20 && code < 0xE000;
  }
  guiDrawGadget(g);
  return true;
}

// Inserts typed text at the cursor after dropping control characters, then cuts what was typed,
// not what the field already holds, to the room left.
bool fieldText(GuiGadget* g, const std::u16string& text) {
  std::u16string add;
  for (char16_t ch : text)
    if (ch >= 0x20 && ch != 0x7F) add += ch;
  if (g->field.maxLength > 0) {
    // The inner minimum keeps the unsigned subtraction from wrapping when the text is already
    // longer than allowed. A limit of 10 with 8 characters present leaves room for 2.
    const size_t room = static_cast<size_t>(g->field.maxLength) - std::min(g->text.size(), static_cast<size_t>(g->field.maxLength));
    if (add.size() > room) {
      loggerMessage(kLogWarning, __LINE__, "gui", kLogOperatorModule,
                    "typed text cut: the field holds %d characters", g->field.maxLength);
      add.resize(room);
    }
  }
  // Nothing to insert still counts as handled, but no edit is reported.
  if (add.empty()) return true;
  // Must come before the insertion, because std::u16string::insert throws for a position past the
  // end.
  g->field.cursor = std::clamp<int32_t>(g->field.cursor, 0, static_cast<int32_t>(g->text.size()));
  g->text.insert(static_cast<size_t>(g->field.cursor), add);
  g->field.cursor += static_cast<int32_t>(add.size());
  edited(g);
  return true;
}

// Only the host's editable fields take the cursor and typing; the operator's report
// a click like a button.
void pressString(GuiGadget* g, int32_t x, int32_t y) {
  if (g->field.editable) pressField(g, x);
  else guiHoldPressed(g, x, y);
}

void activateString(GuiGadget* g) {
  if (g->field.editable) guiTakeFocus(g);
  else guiReportClick(g);
}

bool stringKey(GuiGadget* g, uint16_t code, uint32_t) {
  return g->field.editable ? fieldKey(g, code) : guiKeyActivates(g, code);
}

// False for a field that is not editable, which leaves the typed text unused.
bool stringText(GuiGadget* g, const std::u16string& text) { return g->field.editable && fieldText(g, text); }

}  // namespace

// Neither redraws nor reports a change; both are left to the caller.
void guiFieldSetText(GuiGadget* g, const std::u16string& text) {
  g->text = text;
  // Cut before the cursor is placed, so that the cursor lands at the end of what remains.
  cutToLength(g, &g->text);
  g->field.cursor = static_cast<int32_t>(g->text.size());
}

extern const GuiGadgetKind kGuiStringGadgetKind = {
    .draw = drawStringGadget, .press = pressString, .activate = activateString, .key = stringKey, .text = stringText};

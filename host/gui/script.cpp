/*
 * Turns script text into steps and plays them on the headless backend. Parsing checks step names,
 * word counts and number limits and stops at the first bad line. Places given by text are looked
 * up only when a step runs, because they depend on what is on the screen by then. Pointer, key and
 * text steps become injected input, answers go to a queue, and screenshot and expect act at once
 * on the current state. A step that cannot be done logs its line and returns false.
 */
#include "gui/script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <map>

#include "gui/gadget_list.h"
#include "gui/gadget_slider.h"
#include "gui/gui_host.h"
#include "gui/gui_state.h"
#include "gui/headless.h"
#include "gui/keys.h"
#include "gui/popup_list.h"
#include "host/logger.h"
#include "xc/utf.h"

namespace {

// Splits a line at white space. A # starts a comment only where a word could begin, so a#b is one
// word, and a quoted "#1" is a word too. Quotes keep spaces together and may give an empty word; a
// quote inside an unquoted word is an ordinary character.
bool tokenize(const std::string& line, std::vector<std::string>* words, std::string* error) {
  size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // A backslash takes the next character as it stands, so \" gives a quote and \n gives the
        // letter n. This works only inside quotes.
        if (line[i] == '\\' && i + 1 < line.size()) {
          word += line[i + 1];
          i += 2;
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          word += line[i++];
        }
      }
      if (!closed) {
        *error = "unclosed quote";
        return false;
      }
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
    }
    words->push_back(word);
  }
  return true;
}

// Commands and how many words follow them (a range).
const std::map<std::string, std::pair<size_t, size_t>>& commands() {
  // The counts leave out the step's name. A drag takes three words as "Label DX DY" and up to five
  // as "X1 Y1 X2 Y2 MOVES".
  static const std::map<std::string, std::pair<size_t, size_t>> c = {
      {"click", {1, 2}},  {"doubleclick", {1, 2}}, {"rclick", {2, 2}},     {"press", {0, 2}},
      {"release", {0, 2}}, {"move", {2, 2}},       {"nudge", {2, 2}},      {"drag", {3, 5}},
      {"key", {1, 2}},    {"type", {1, 1}},        {"wheel", {1, 1}},      {"close", {0, 0}},
      {"answer", {1, 99}}, {"screenshot", {1, 1}}, {"expect", {1, 1}},
  };
  return c;
}

// A whole number within the coordinate limit; guiParseScript has refused any other
// number of the steps that take numbers.
bool number(const std::string& word, int32_t* v) {
  if (word.empty()) return false;
  // strtol sets errno only on failure, so an old value has to be cleared first. The check of *end
  // below refuses words such as 12px.
  errno = 0;
  char* end = nullptr;
  const long n = std::strtol(word.c_str(), &end, 10);
  if (*end || errno == ERANGE || n < -kScriptCoordinateLimit || n > kScriptCoordinateLimit) return false;
  *v = static_cast<int32_t>(n);
  return true;
}

// Looks at the form only, not the size. This lets beyondLimits tell a number that is too large,
// which is an error, from a text that names a gadget.
bool isWholeNumber(const std::string& word) {
  const size_t start = !word.empty() && (word[0] == '-' || word[0] == '+') ? 1 : 0;
  return word.size() > start && word.find_first_not_of("0123456789", start) == std::string::npos;
}

// The limits of the steps that move the pointer, press keys or turn the wheel: every
// number within the coordinate limit, a burst or a drag's moves within the repeat
// limit. An empty answer when the step keeps them.
std::string beyondLimits(const std::string& command, const std::vector<std::string>& args) {
  static const char* const moving[] = {"click", "doubleclick", "rclick", "press", "release",
                                       "move",  "nudge",       "drag",   "wheel"};
  const std::string range = " (-" + std::to_string(kScriptCoordinateLimit) + " to " +
                            std::to_string(kScriptCoordinateLimit) + ")";
  const std::string repeats = " (1 to " + std::to_string(kScriptRepeatLimit) + ")";
  int32_t n = 0;
  if (command == "key" && args.size() > 1) {
    // Both "3" and a bare "x" give an empty count here, which is then refused; "x3" gives 3.
    const std::string count = args[1].size() > 1 && args[1][0] == 'x' ? args[1].substr(1) : "";
    if (!isWholeNumber(count) || !number(count, &n) || n < 1 || n > kScriptRepeatLimit)
      return "repeat as xN" + repeats;
    return {};
  }
  if (std::find(std::begin(moving), std::end(moving), command) == std::end(moving)) return {};
  // Words that are not whole numbers pass, since they may be labels. Where a step needs a number
  // after all, running it reports that.
  for (const std::string& a : args)
    if (isWholeNumber(a) && !number(a, &n)) return a + " is beyond the positions a script can give" + range;
  // A drag's fifth word (or fourth after a label) is its number of moves.
  const bool labelled = command == "drag" && !args.empty() && !isWholeNumber(args[0]);
  // In "drag Size 40 0 4" the moves are at index 3, in "drag 10 20 90 20 4" at index 4.
  const size_t movesAt = labelled ? 3 : 4;
  if (command == "drag" && args.size() > movesAt && (!number(args[movesAt], &n) || n < 1 || n > kScriptRepeatLimit))
    return "moves of a drag" + repeats;
  return {};
}

// Lowers ASCII letters only, so a text with other letters must match them in their exact case.
std::u16string folded(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char16_t>(std::tolower(c)) : c;
  return out;
}

// The result has no size: its x and y are the point to aim at.
GuiRect centreOf(const GuiRect& r) { return {r.x + r.w / 2, r.y + r.h / 2, 0, 0}; }

// The place a script means by a text: an entry of the open popup list, a gadget of
// the active request whose text, label or help text it is, or a row of a list.
bool findByText(const std::string& text, GuiRect* at, GuiGadget** gadget) {
  // The first match wins, in the order open popup list, gadgets, list rows. The gadget comes back
  // null for an entry or a row, which has only a rectangle.
  const std::u16string want = folded(utf8ToUtf16(text));
  if (guiPopupIsOpen()) {
    GuiGadget* popup = guiGadget(guiState().popup.popup);
    for (int32_t i = 0; popup && i < static_cast<int32_t>(popup->entries.size()); ++i)
      if (folded(popup->entries[i].text) == want) {
        *at = guiPopupEntryRect(i);
        *gadget = nullptr;
        return true;
      }
  }
  GuiRequest* r = guiActiveRequest();
  if (!r) return false;
  std::vector<GuiGadget*> all;
  guiCollectGadgets(r->root.get(), &all);
  for (GuiGadget* g : all) {
    if (g->slider.isVirtual) continue;
    if (folded(g->text) == want || folded(g->label) == want || folded(g->help) == want) {
      *at = guiGadgetScreenRect(g);
      *gadget = g;
      return true;
    }
  }
  // A second pass, so that a gadget with the wanted text is preferred to a list row with the same
  // text, wherever the list stands.
  for (GuiGadget* g : all) {
    if (g->kind != GadgetKind::kList) continue;
    for (size_t i = 0; i < g->entries.size(); ++i)
      if (folded(g->entries[i].text) == want) {
        *at = guiListRowRect(g, static_cast<int32_t>(i));
        *gadget = nullptr;
        return true;
      }
  }
  return false;
}

// Takes modifiers off the front one by one, then reads the rest as a key name or a single
// character. "ctrl+shift+z" gives the code of z with both qualifiers.
bool parseKey(const std::string& keyName, uint16_t* code, uint32_t* qualifiers) {
  static const std::map<std::string, uint16_t> named = {
      {"enter", kUgKeyConfirm}, {"return", kUgKeyConfirm}, {"escape", kUgKeyEscape},
      {"esc", kUgKeyEscape},    {"up", kUgKeyUp},          {"down", kUgKeyDown},
      {"left", kUgKeyLeft},     {"right", kUgKeyRight},    {"delete", kUgKeyDelete},
      {"del", kUgKeyDelete},    {"insert", kUgKeyInsert},  {"home", kUgKeyHome},
      {"end", kUgKeyEnd},       {"tab", kGuiKeyTab},       {"backspace", kGuiKeyBackspace},
      {"space", kGuiKeySpace},  {"play", kUgKeyPlay},
  };
  *qualifiers = 0;
  std::string rest = keyName;
  for (;;) {
    const size_t plus = rest.find('+');
    // A plus at the very end is the key itself, so "ctrl++" means Ctrl with the plus key.
    if (plus == std::string::npos || plus + 1 == rest.size()) break;
    std::string mod = rest.substr(0, plus);
    std::transform(mod.begin(), mod.end(), mod.begin(), ::tolower);
    if (mod == "shift") *qualifiers |= kGuiQualShift;
    else if (mod == "ctrl") *qualifiers |= kGuiQualCtrl;
    else if (mod == "alt") *qualifiers |= kGuiQualAlt;
    else return false;
    rest = rest.substr(plus + 1);
  }
  std::string lower = rest;
  std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
  if (auto it = named.find(lower); it != named.end()) {
    *code = it->second;
    return true;
  }
  const std::u16string chars = utf8ToUtf16(rest);
  // Only a single UTF-16 unit can be a key. A capital is turned into its small letter without
  // adding Shift, so "A" types a, and "shift+a" is needed to type A.
  if (chars.size() != 1) return false;
  *code = chars[0] >= 'A' && chars[0] <= 'Z' ? static_cast<uint16_t>(chars[0] - 'A' + 'a') : chars[0];
  return true;
}

void inject(GuiInputKind kind, int32_t x = 0, int32_t y = 0, int32_t button = 1, int32_t clicks = 1) {
  GuiInput in;
  in.kind = kind;
  in.x = x;
  in.y = y;
  in.button = button;
  in.clicks = clicks;
  guiHeadlessInject(in);
}

// Moves the pointer first, since the button events carry no position of their own. A double click
// sends two full presses, counted 1 and 2.
void clickAt(int32_t x, int32_t y, int32_t button, int32_t clicks) {
  inject(GuiInputKind::kPointerMove, x, y);
  for (int32_t c = 1; c <= clicks; ++c) {
    inject(GuiInputKind::kButtonDown, 0, 0, button, c);
    inject(GuiInputKind::kButtonUp, 0, 0, button, c);
  }
}

// Where a step aims: a position "X Y" or a text.
bool target(const GuiScriptStep& s, size_t first, GuiRect* at, GuiGadget** gadget, size_t* used) {
  int32_t x, y;
  *gadget = nullptr;
  // Two numbers are taken as a position before any text is looked up. A lone number, as in "click
  // 42", is looked up as a text. The count in used tells drag where its remaining words start.
  if (s.args.size() >= first + 2 && number(s.args[first], &x) && number(s.args[first + 1], &y)) {
    *at = {x, y, 0, 0};
    *used = 2;
    return true;
  }
  *used = 1;
  // A slider is aimed at by its knob, so that a drag starting there takes hold of it; anything
  // else is aimed at in its middle.
  if (!findByText(s.args[first], at, gadget)) return false;
  *at = *gadget && (*gadget)->kind == GadgetKind::kSlider ? centreOf(guiSliderKnobRect(*gadget)) : centreOf(*at);
  return true;
}

// Returns false so that a caller can log and give up in one statement.
bool fail(const GuiScriptStep& s, const std::string& why) {
  loggerMessage(kLogError, __LINE__, "gui", kLogOperatorModule, "script line %d (%s): %s", s.line,
                s.command.c_str(), why.c_str());
  return false;
}

bool drag(const GuiScriptStep& s) {
  GuiRect from;
  GuiGadget* g = nullptr;
  size_t used = 0;
  if (!target(s, 0, &from, &g, &used)) return fail(s, "nothing called \"" + s.args[0] + "\"");
  std::vector<int32_t> v;
  for (size_t i = used; i < s.args.size(); ++i) {
    int32_t n;
    if (!number(s.args[i], &n)) return fail(s, "numbers expected");
    v.push_back(n);
  }
  if (v.size() < 2) return fail(s, "where to?");
  // "X1 Y1 X2 Y2" ends at a position; "Label DX DY" ends at an offset.
  const int32_t toX = used == 2 ? v[0] : from.x + v[0];
  const int32_t toY = used == 2 ? v[1] : from.y + v[1];
  // Eight moves unless the script says otherwise, and at least one, because the loop divides by
  // this number.
  const int32_t steps = std::max(1, v.size() > 2 ? v[2] : 8);
  inject(GuiInputKind::kPointerMove, from.x, from.y);
  inject(GuiInputKind::kButtonDown);
  // Multiplying before dividing makes the last move land exactly on the goal. From 10 to 90 in 4
  // steps, x goes through 30, 50, 70 and 90.
  for (int32_t i = 1; i <= steps; ++i)
    inject(GuiInputKind::kPointerMove, from.x + (toX - from.x) * i / steps, from.y + (toY - from.y) * i / steps);
  inject(GuiInputKind::kButtonUp);
  return true;
}

bool key(const GuiScriptStep& s) {
  uint16_t code = 0;
  uint32_t q = 0;
  if (!parseKey(s.args[0], &code, &q)) return fail(s, "unknown key \"" + s.args[0] + "\"");
  int32_t times = 1;
  if (s.args.size() > 1 && (s.args[1].size() < 2 || s.args[1][0] != 'x' || !number(s.args[1].substr(1), &times)))
    return fail(s, "repeat as xN");
  // Repeats send one key down after another and a single key up at the end, like a key that is
  // held.
  for (int32_t i = 0; i < std::max(1, times); ++i) {
    GuiInput down;
    down.kind = GuiInputKind::kKeyDown;
    down.key = code;
    down.qualifiers = q;
    guiHeadlessInject(down);
    // As a keyboard does: a printable key without Ctrl or Alt also types its character.
    if (code >= 0x20 && code < 0xE000 && !(q & (kGuiQualCtrl | kGuiQualAlt))) {
      // Shift changes only the letters a to z here, so "shift+1" types 1.
      GuiInput typed;
      typed.kind = GuiInputKind::kText;
      typed.text = std::u16string(1, (q & kGuiQualShift) && code >= 'a' && code <= 'z'
                                         ? static_cast<char16_t>(code - 'a' + 'A')
                                         : static_cast<char16_t>(code));
      guiHeadlessInject(typed);
    }
  }
  GuiInput up;
  up.kind = GuiInputKind::kKeyUp;
  up.key = code;
  up.qualifiers = q;
  guiHeadlessInject(up);
  return true;
}

}  // namespace

// On failure the steps of the lines before the bad one are already in the list, so the caller has
// to go by the result.
bool guiParseScript(const std::string& text, std::vector<GuiScriptStep>* steps, std::string* error) {
  size_t start = 0;
  // Blank and comment lines are counted too, so the numbers in messages match the text. The last
  // line needs no line break: start then passes the size and ends the loop.
  for (int line = 1; start <= text.size(); ++line) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> words;
    std::string why;
    if (!tokenize(text.substr(start, end - start), &words, &why)) {
      *error = "line " + std::to_string(line) + ": " + why;
      return false;
    }
    start = end + 1;
    if (words.empty()) continue;
    auto it = commands().find(words[0]);
    if (it == commands().end()) {
      *error = "line " + std::to_string(line) + ": unknown step \"" + words[0] + "\"";
      return false;
    }
    const size_t n = words.size() - 1;
    if (n < it->second.first || n > it->second.second) {
      *error = "line " + std::to_string(line) + ": wrong number of words for " + words[0];
      return false;
    }
    std::vector<std::string> args(words.begin() + 1, words.end());
    // Comes after the word count check and before the words are moved into the step.
    if (const std::string beyond = beyondLimits(words[0], args); !beyond.empty()) {
      *error = "line " + std::to_string(line) + ": " + beyond;
      return false;
    }
    steps->push_back({line, words[0], std::move(args)});
  }
  return true;
}

// Reads the words of a step without checking that they are there, so the step must have the word
// count that guiParseScript demands. True means the input was queued, not that the program has
// handled it.
bool guiRunScriptStep(const GuiScriptStep& s) {
  const std::string& c = s.command;
  if (c == "click" || c == "doubleclick" || c == "rclick") {
    GuiRect at;
    GuiGadget* g = nullptr;
    size_t used = 0;
    if (!target(s, 0, &at, &g, &used)) return fail(s, "nothing called \"" + s.args[0] + "\"");
    clickAt(at.x, at.y, c == "rclick" ? 2 : 1, c == "doubleclick" ? 2 : 1);
    return true;
  }
  int32_t a = 0, b = 0;
  const bool pair = s.args.size() == 2 && number(s.args[0], &a) && number(s.args[1], &b);
  // Without a position the button goes down or up where the pointer is, as a person
  // ends a drag in the relative pointer mode without moving it.
  if ((c == "press" || c == "release") && s.args.empty()) {
    inject(c == "press" ? GuiInputKind::kButtonDown : GuiInputKind::kButtonUp);
    return true;
  }
  if (c == "press" || c == "release" || c == "move" || c == "nudge") {
    if (!pair) return fail(s, "two numbers expected");
    // A nudge passes on its two numbers as a relative movement, so no absolute move is sent with
    // it.
    if (c == "nudge") {
      inject(GuiInputKind::kPointerNudge, a, b);
      return true;
    }
    inject(GuiInputKind::kPointerMove, a, b);
    if (c == "press") inject(GuiInputKind::kButtonDown);
    if (c == "release") inject(GuiInputKind::kButtonUp);
    return true;
  }
  if (c == "drag") return drag(s);
  if (c == "key") return key(s);
  if (c == "type") {
    GuiInput typed;
    typed.kind = GuiInputKind::kText;
    typed.text = utf8ToUtf16(s.args[0]);
    guiHeadlessInject(typed);
    return true;
  }
  if (c == "wheel") {
    if (!number(s.args[0], &a)) return fail(s, "a number expected");
    // The amount travels in y; x stays 0.
    inject(GuiInputKind::kWheel, 0, a);
    return true;
  }
  if (c == "close") {
    inject(GuiInputKind::kClose);
    return true;
  }
  if (c == "answer") {
    guiQueueAnswer(s.args[0], std::vector<std::string>(s.args.begin() + 1, s.args.end()));
    return true;
  }
  if (c == "screenshot") {
    std::string error;
    return guiWriteScreenshot(s.args[0], &error) || fail(s, error);
  }
  if (c == "expect") {
    // Only whether the text is found matters here; the place and gadget are dropped. An open
    // popup's entries and list rows count as well.
    GuiRect at;
    GuiGadget* g = nullptr;
    return findByText(s.args[0], &at, &g) || fail(s, "nothing called \"" + s.args[0] + "\"");
  }
  // Reached only by a step that did not come from guiParseScript, which refuses unknown names.
  return fail(s, "unknown step");
}

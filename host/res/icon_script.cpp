/*
 * Turns the text of an icon script into drawings, line by line: a line's first word picks the
 * command, the rest are its arguments. Three things carry over between lines, the open icon, the
 * current colour and the stroke width, and a shape copies the last two when it is read. Shapes are
 * checked against a table of value counts, on which the raster code relies when it indexes their
 * values. The first error ends parsing, with the icons read so far left in the output.
 */
#include "res/icon_script.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// The palette icons draw with: one light ink for glyphs on the GUI's dark faces, the
// accent for what is active, and a few signal colours.
const std::map<std::string, uint32_t>& namedColours() {
  static const std::map<std::string, uint32_t> colours = {
      {"ink", 0xE6E8EBFF},    {"dim", 0x9AA1ABFF},   {"accent", 0x3D8BFDFF},
      {"add", 0x4CC38AFF},    {"remove", 0xF0616DFF}, {"warm", 0xF5B841FF},
      {"dark", 0x16181CFF},   {"white", 0xFFFFFFFF}, {"black", 0x000000FF},
      {"shade", 0x00000080},
  };
  return colours;
}

bool parseColour(const std::string& word, uint32_t* colour) {
  auto it = namedColours().find(word);
  if (it != namedColours().end()) {
    *colour = it->second;
    return true;
  }
  // Seven characters are #RRGGBB and get alpha FF, so #102030 becomes 0x102030FF; nine carry their
  // own alpha.
  if (word.size() != 7 && word.size() != 9) return false;
  if (word[0] != '#') return false;
  char* end = nullptr;
  const unsigned long v = std::strtoul(word.c_str() + 1, &end, 16);
  if (*end) return false;
  *colour = word.size() == 7 ? static_cast<uint32_t>(v << 8 | 0xFF) : static_cast<uint32_t>(v);
  return true;
}

struct ShapeSyntax {
  IconOp op;
  size_t minValues;
  // Not consulted when pairs is set, hence the 0 in those entries.
  size_t maxValues;
  bool pairs;  // any number of x y pairs from minValues on
};

const std::map<std::string, ShapeSyntax>& shapeSyntax() {
  static const std::map<std::string, ShapeSyntax> syntax = {
      {"line", {IconOp::kLine, 4, 0, true}},   {"rect", {IconOp::kRect, 4, 5, false}},
      {"frame", {IconOp::kFrame, 4, 5, false}}, {"disc", {IconOp::kDisc, 3, 3, false}},
      {"ring", {IconOp::kRing, 3, 3, false}},   {"arc", {IconOp::kArc, 5, 5, false}},
      {"poly", {IconOp::kPoly, 6, 0, true}},
  };
  return syntax;
}

// Reads to the end of the line and rejects a word that is not wholly a number, so a shape line
// cannot end in a comment. No words at all succeeds here and fails the count check afterwards.
bool readNumbers(std::istringstream& in, std::vector<double>* values) {
  std::string word;
  while (in >> word) {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (*end) return false;
    values->push_back(v);
  }
  return true;
}

}  // namespace

bool iconParseScript(const std::string& text, std::vector<IconDrawing>* icons, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  IconDrawing* icon = nullptr;
  uint32_t colour = namedColours().at("ink");
  double width = 2.0;
  auto fail = [&](int n, const std::string& why) {
    *error = "line " + std::to_string(n) + ": " + why;
    return false;
  };
  for (int n = 1; std::getline(lines, line); ++n) {
    std::istringstream in(line);
    std::string word;
    // Only a line's first word can start a comment, which leaves # free for colour arguments.
    if (!(in >> word) || word[0] == '#') continue;
    if (word == "icon") {
      if (icon) return fail(n, "icon inside an icon");
      IconDrawing d;
      if (!(in >> d.number) || d.number < 0) return fail(n, "icon needs a number");
      in >> d.name;
      icons->push_back(d);
      // Points into the vector, so it holds only until the next push_back; that cannot come before
      // "end" clears it, as an icon inside an icon is refused.
      icon = &icons->back();
      // Colour and width start afresh, so nothing leaks from the icon before.
      colour = namedColours().at("ink");
      width = 2.0;
      continue;
    }
    if (!icon) return fail(n, "\"" + word + "\" outside an icon");
    if (word == "end") {
      icon = nullptr;
      continue;
    }
    if (word == "grid") {
      // Both sizes must be above zero because iconRaster divides by them.
      if (!(in >> icon->gridWidth >> icon->gridHeight) || icon->gridWidth <= 0 ||
          icon->gridHeight <= 0)
        return fail(n, "grid needs a width and a height");
      continue;
    }
    if (word == "hard") {
      icon->antialias = false;
      continue;
    }
    if (word == "background" || word == "colour") {
      std::string name;
      uint32_t c = 0;
      if (!(in >> name) || !parseColour(name, &c)) return fail(n, "unknown colour");
      (word == "background" ? icon->background : colour) = c;
      continue;
    }
    if (word == "width") {
      if (!(in >> width) || width <= 0) return fail(n, "width needs a positive number");
      continue;
    }
    auto syntax = shapeSyntax().find(word);
    if (syntax == shapeSyntax().end()) return fail(n, "unknown command \"" + word + "\"");
    IconShape shape;
    shape.op = syntax->second.op;
    shape.width = width;
    shape.colour = colour;
    if (!readNumbers(in, &shape.values)) return fail(n, "numbers expected");
    const ShapeSyntax& s = syntax->second;
    const size_t count = shape.values.size();
    // Pairs need an even count: a line takes 4, 6 or 8 values but not 5, while a rect takes 4 or
    // 5.
    const bool ok = s.pairs ? count >= s.minValues && count % 2 == 0
                            : count >= s.minValues && count <= s.maxValues;
    if (!ok) return fail(n, "wrong number of values for " + word);
    icon->shapes.push_back(std::move(shape));
  }
  if (icon) return fail(0, "icon " + std::to_string(icon->number) + " has no end");
  return true;
}

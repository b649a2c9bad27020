// Icons as drawing scripts: icons.txt of a table describes every picture with a few
// shapes on a small grid, so that the host can draw it at any size.
//
//   # comment
//   icon 65 add-layer      the number, then a name for people
//   grid 24 24             optional: the drawing's grid (default 24 x 24)
//   background black       optional: fills the whole picture first
//   hard                   optional: no anti-aliasing (exact pixel words)
//   colour ink             the colour of the shapes that follow: a name or #RRGGBB[AA]
//   width 2.5              the stroke width of the shapes that follow
//   line x1 y1 x2 y2 ...   a stroked polyline with round ends
//   rect x y w h [r]       a filled rectangle, corners rounded by r
//   frame x y w h [r]      a stroked rectangle outline
//   disc cx cy r           a filled circle
//   ring cx cy r           a stroked circle
//   arc cx cy r a0 a1      a stroked arc from angle a0 to a1 (degrees, 0 = right,
//                          90 = down), round ends
//   poly x1 y1 x2 y2 ...   a filled polygon
//   end
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class IconOp { kLine, kRect, kFrame, kDisc, kRing, kArc, kPoly };

struct IconShape {
  IconOp op = IconOp::kLine;
  std::vector<double> values;  // coordinates and sizes in grid units
  double width = 2.0;          // stroke width in grid units
  uint32_t colour = 0;         // 0xRRGGBBAA
};

struct IconDrawing {
  int32_t number = 0;
  std::string name;
  double gridWidth = 24.0;
  double gridHeight = 24.0;
  uint32_t background = 0;  // 0xRRGGBBAA; 0 leaves the picture transparent
  bool antialias = true;
  std::vector<IconShape> shapes;
};

// Parses a whole icons.txt; false with the line and the reason in error.
bool iconParseScript(const std::string& text, std::vector<IconDrawing>* icons, std::string* error);

// Drawing onto the screen buffer: fills, rounded faces, text, icons and pictures,
// each clipped to a rectangle and to the screen. Every drawn area is remembered as
// dirty so that the next presentation shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/geometry.h"
#include "host/res.h"

struct TextFace;

enum class GuiAlign { kLeft, kCentre, kRight };

// Blends colour (0xAARRGGBB, its alpha as opacity) over the screen word with an
// extra coverage of 0..255.
uint32_t guiBlend(uint32_t under, uint32_t colour, uint32_t coverage);

void guiFillRect(const GuiRect& r, uint32_t colour, const GuiRect& clip);
// A filled rectangle with anti-aliased round corners.
void guiFillRound(const GuiRect& r, int32_t radius, uint32_t colour, const GuiRect& clip);
// A rounded outline `thickness` pixels wide inside r.
void guiFrameRound(const GuiRect& r, int32_t radius, int32_t thickness, uint32_t colour,
                   const GuiRect& clip);
// One line of text in box, vertically centred; shortened with "…" when too wide.
void guiDrawText(const std::u16string& text, const GuiRect& box, uint32_t colour, GuiAlign align,
                 const GuiRect& clip, TextFace* face = nullptr);
// Lines of at most width pixels, broken between words and at line breaks.
std::vector<std::u16string> guiWrapText(const std::u16string& text, int32_t width, TextFace* face);
// Text shortened with "…" to fit width pixels in the face.
std::u16string guiFitText(const std::u16string& text, int32_t width, TextFace* face);
// An icon fitted into box keeping its aspect, centred; opacity 0..255.
void guiDrawIcon(const ResImage* image, const GuiRect& box, uint32_t opacity, const GuiRect& clip);
// Screen words of a picture scaled into dst (bilinear), clipped.
void guiDrawPixels(const uint32_t* pixels, int32_t width, int32_t height, const GuiRect& dst,
                   const GuiRect& clip);
// The screen rectangle copied out, and put back (for save-under).
void guiSaveScreen(const GuiRect& r, std::vector<uint32_t>* out);
void guiRestoreScreen(const GuiRect& r, const std::vector<uint32_t>& saved);
// The whole screen, clipped against itself.
GuiRect guiScreenRect();

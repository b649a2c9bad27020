// The toolkit's look: one dark theme with a blue accent, and the metrics that follow
// the screen's size (everything is designed for 1080 lines and scaled from there).
//
// Colours are screen words, 0xAARRGGBB; the alpha byte only matters where a colour is
// blended over what is already on the screen.
#pragma once

#include <cstdint>

struct TextFace;

struct GuiTheme {
  uint32_t backdrop = 0xFF141619;      // the screen behind everything
  uint32_t panel = 0xFF22252B;         // panels and dialogs
  uint32_t panelEdge = 0xFF3A3F48;
  uint32_t page = 0xFF2A2E35;          // the page below a row of tabs
  uint32_t face = 0xFF373C45;          // buttons, popups, tabs
  uint32_t facePressed = 0xFF1C1F24;
  uint32_t faceDisabled = 0xFF2C3037;
  uint32_t field = 0xFF16181C;         // sunken fields, tracks, lists
  uint32_t fieldEdge = 0xFF474D58;
  uint32_t text = 0xFFE6E8EB;
  uint32_t textDim = 0xFFA4AAB3;       // labels, secondary lines
  uint32_t textDisabled = 0xFF636974;
  uint32_t accent = 0xFF3D8BFD;        // set, selected, filled
  uint32_t accentText = 0xFFFFFFFF;
  uint32_t focus = 0xFF8AB8FF;         // keyboard focus ring
  uint32_t selection = 0xFF2C5A9E;     // selected list rows
  uint32_t titleBar = 0xFF1A1D22;
  uint32_t shade = 0x99000000;         // the darkened surround of a crop
  uint32_t dim = 0x70000000;           // over the screen behind a dialog
  uint32_t tooltip = 0xFFF1F3F5;
  uint32_t tooltipText = 0xFF1F2124;
};

const GuiTheme& guiTheme();

struct GuiMetrics {
  int32_t fontPixels;    // em size of the GUI font
  int32_t fontHeight;    // its line height
  int32_t addHeight;     // extra height of a gadget row
  int32_t rowHeight;     // fontHeight + addHeight + 4
  int32_t gap;           // between gadgets
  int32_t margin;        // inside panels and dialogs
  int32_t radius;        // of rounded faces
  int32_t titleHeight;   // of a dialog's title bar
  int32_t buttonWidth;   // of a dialog's OK and Cancel
};

// The metrics for the screen's present size.
GuiMetrics guiMetrics();
// Pixels for design units: widths, heights and gadget widths.
int32_t guiUnitsWidth(int32_t units);
int32_t guiUnitsGadgetWidth(int32_t units);
// The GUI font (DejaVu Sans, found through fontconfig) at the metrics' size; bold for
// titles. Null only when no font can be loaded at all.
TextFace* guiFont();
TextFace* guiBoldFont();

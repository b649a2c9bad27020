// Layout metrics of the GUI in pixels; they grow with the screen (see gui/theme.h).
#include "gui/theme.h"
#include "host/ug.h"
#include "text/text.h"

int32_t ugConvertWidth(int32_t units) { return guiUnitsWidth(units); }
int32_t ugConvertHeight(int32_t units) { return guiUnitsWidth(units); }
int32_t ugConvertGadgetWidth(int32_t units) { return guiUnitsGadgetWidth(units); }
int32_t ugGetFontHeightMonitor(int32_t) { return guiMetrics().fontHeight; }
int32_t ugGetAddHeight() { return guiMetrics().addHeight; }

int32_t ugTextLength(const XChar* text) { return text ? textWidth(guiFont(), text) : 0; }

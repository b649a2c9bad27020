#include "render/layer_opacity.h"

void scaleAlphaRows(YuvaView picture, RowRange rows, uint32_t opacity) {
  for (int32_t y = rows.begin; y < rows.end; ++y) {
    uint32_t* row = picture.row(y);
    for (int32_t x = 0; x < picture.width; ++x) row[x] = withAlpha(row[x], fadedAlpha(alphaOf(row[x]), opacity));
  }
}

void applyOpacity(Image* picture, int32_t opacity) {
  if (opacity == 255) return;
  const YuvaView view = yuvaView(picture);
  scaleAlphaRows(view, allRows(view), static_cast<uint32_t>(opacity));
}

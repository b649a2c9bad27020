// Copies of the host's style for callers to keep and edit.
#include <cstdlib>

#include "host/ut.h"
#include "ut/title_style.h"

UtStyle* utAllocSaveStyle() {
  auto* style = static_cast<UtStyle*>(std::malloc(sizeof(UtStyle)));
  if (style) writeHostStyle(style);
  return style;
}

void utFreeSaveStyle(UtStyle* style) { std::free(style); }

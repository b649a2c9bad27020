// What the paste requesters offer next time: the rows the user last confirmed.
#pragma once

#include <cstdint>

struct RememberedAnswers {
  int32_t pasteLookBorder = 1, pasteLookShadow = 1, pasteLookMask = 1, pasteLookSoftEdge = 1;
  int32_t pasteKeyPosition = 0, pasteKeyCrop = 0, pasteKeySize = 1, pasteKeyAspect = 1;
  int32_t pasteKeyOpacity = 1, pasteKeyRotation = 1;
};

extern RememberedAnswers gAnswers;

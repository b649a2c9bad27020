// What a drag mode saves when it begins and works with while it lasts.
#pragma once

#include <cstdint>

#include "editor/change.h"

enum class DragMode : int32_t {
  none,
  panBackground,
  moveKey,
  movePath,
  sizeKey,
  rotateKey,
  pickLayer,
};

struct DragSession {
  DragMode mode = DragMode::none;
  int32_t startedByButton = 0;
  int32_t zoomForced = 0;
  int32_t zoomAtStart = 0;        // zoomedOut when the drag began
  PendingChange change;           // the snapshot taken at the start, pushed at commit
  int16_t homeX = 0, homeY = 0;   // pointerHome: the real pointer before the drag
  int16_t referenceX = 0, referenceY = 0;  // the centred virtual pointer
  // The dragged pair (position, size or pan), its bounds and the saved originals.
  int32_t valueX = 0, valueY = 0;
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  int32_t savedX = 0, savedY = 0;
  double savedAngle = 0.0;
  double aspect = 0.0;  // sizeKey with a kept aspect: width / height
  // movePath: every key's position in list order, owned by the drag.
  int16_t* savedKeysX = nullptr;
  int16_t* savedKeysY = nullptr;
  int32_t savedKeyCount = 0;
};

// Rebuilding the motion paths of the composition's layers for the current preview
// geometry, under the host's busy pointer.
#pragma once

#include <cstdint>

struct OperatorState;

struct Layer;

// Nodes, display polyline and per-field positions of one layer; the result of
// buildPathNodes when that fails, else that of pathBuildFieldTables.
int32_t rebuildLayerPath(OperatorState* state, Layer* layer);
// rebuildLayerPath for every layer of the composition in list order; results ignored.
void rebuildAllPaths(OperatorState* state);

// Preparing and releasing a render and the editor.
#pragma once

#include <cstdint>

#include "operator.h"

struct OperatorState;

int32_t openEditor(OperatorState* state, const OperatorContext* context);
void closeEditor(OperatorState* state);
int32_t prepareRender(OperatorState* state, const OperatorContext* context);
int32_t finishRender(OperatorState* state);
// The render's animation handle table, an empty handle for each layer, which the
// render actions open animations into; false (logged) without memory.
bool openAnimTable(OperatorState* state);
// Closes every animation of the render's handle table and frees the table.
void closeAnimTable(OperatorState* state);

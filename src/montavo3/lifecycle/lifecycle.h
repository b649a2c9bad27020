// Preparing and releasing a render and the editor.
#pragma once

#include <cstdint>

#include "operator.h"

int32_t openEditor(const OperatorContext* context);
void closeEditor();
int32_t prepareRender(const OperatorContext* context);
int32_t finishRender();
// Closes every animation of gRender's handle table and frees the table.
void closeAnimTable();

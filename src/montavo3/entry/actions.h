// The operator's answers to each action code.
#pragma once

#include <cstdint>

#include "operator.h"

int32_t beginRenderAction(const OperatorContext* context);
int32_t endRenderAction();
int32_t renderFieldAction(const OperatorContext* context);
int32_t editAction(const OperatorContext* context);
int32_t deleteSettingsAction(const OperatorContext* context);

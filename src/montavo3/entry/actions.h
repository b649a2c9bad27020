// The operator's answers to each action code.
#pragma once

#include <cstdint>

#include "montavo3.h"
#include "operator.h"

// The operator's whole state, from load to unload, that OperatorAction hands to every
// action: the host calls one action at a time on its one thread. Only the entry point
// (and tests that drive it) reach the record this way; everything below is handed it.
OperatorState& operatorState();

int32_t beginRenderAction(OperatorState* state, const OperatorContext* context);
int32_t endRenderAction(OperatorState* state);
int32_t renderFieldAction(OperatorState* state, const OperatorContext* context);
int32_t editAction(OperatorState* state, const OperatorContext* context);
int32_t deleteSettingsAction(OperatorState* state, const OperatorContext* context);

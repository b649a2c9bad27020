// The headless backend: the screen is only the buffer; input comes from tests (which
// inject it) and scripts (whose steps run when the GUI waits and nothing is left).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gui/input.h"
#include "gui/script.h"

void guiHeadlessInject(const GuiInput& input);
void guiHeadlessAddSteps(const std::vector<GuiScriptStep>& steps);
int32_t guiHeadlessStepsLeft();
// Steps that failed since the last reset.
int32_t guiHeadlessStepErrors();
// How often the screen was shown, for tests of the refresh holds.
int32_t guiHeadlessPresents();
bool guiHeadlessRelativePointer();
// Called after every script step with the step, so that a test can look at the
// screen and the gadgets while a requester is open.
void guiHeadlessWatch(std::function<void(const GuiScriptStep&)> watcher);
void guiHeadlessReset();

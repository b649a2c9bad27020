// Enabling, disabling and setting the control panel's gadgets after a change, without
// rebuilding any of them; nothing while the panel is collapsed or closed.
#pragma once

struct OperatorState;

void updateLayerNavigation(OperatorState* state);
// The updater of the shown tab (1 to 5); nothing for tab 6.
void updateCurrentTab(OperatorState* state);
void updateBackgroundTab(OperatorState* state);
void updateLayerTab(OperatorState* state);
void updateLookTab(OperatorState* state);
void updateTimingTab(OperatorState* state);
void updateKeyTab(OperatorState* state);

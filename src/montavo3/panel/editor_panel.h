// The control panel: six tabs with the current tab's page, the navigation and tool
// buttons, or the collapsed panel of two buttons.
#pragma once

#include <cstdint>

struct OperatorState;
struct UreqRequest;

// Builds the full or the collapsed panel (replacing one that is open) at the bottom
// (atBottom 1) or the top of the visible area, under held screen updates. 0, or -1
// (logged) when a panel cannot be created.
int32_t buildEditorPanel(OperatorState* state, const UreqRequest* request, int32_t atBottom,
                         int32_t collapsed, int32_t editMode);
// Replaces the page of the tab panel with the page of the composition's editMode.
void buildTabPage(OperatorState* state);
// Removes the control panel and clears its handles.
void removeEditorPanel(OperatorState* state);

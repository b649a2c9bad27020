// The editor's screen following a new screen size (its window was resized).
#pragma once

struct OperatorState;
struct EditorLoop;

// Lays the editor out anew for the screen's size: a drag in progress is cancelled
// (its pointer reference and pictures belong to the old screen), the paths are
// rebuilt for the preview that now fits the frame into the new screen, the control
// panel is built again at the new visible area (not while one of its sliders is
// held), and the preview is drawn.
void followScreenSize(OperatorState* state, EditorLoop* loop);

// The timing tab's key commands: inserting a key and deleting the current node.
#pragma once

struct OperatorState;

// In the time view a key interpolated at the current frame; in the path view a key
// next to the current node (before or after the first node, as the user says).
void addKeyCommand(OperatorState* state);
// Removes the current node unless it is the layer's only timed key.
void deleteKeyCommand(OperatorState* state);

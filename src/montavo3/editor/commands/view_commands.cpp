#include "editor/commands/commands.h"

// No command of this group is built yet: the loop logs the gadget once.
bool runViewCommand(OperatorState*, EditorLoop*, const UgMessage&) { return false; }

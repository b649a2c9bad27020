// mo3 --version: the program's version and the revision of the module it loads.
#pragma once

#include <string>

// Prints both (the module's with the path it was loaded from); 1 when the module
// cannot be loaded, after saying why.
int runVersion(const std::string& module);

// Host support library.
//
// Run-time lookup of optional host functions by name, so that an operator can use a
// call that only newer hosts export.
#pragma once

// Address of the exported function of that name, or null when the host has none.
// The caller casts it to the function's type.
void* nxsSymFind(const char* name);

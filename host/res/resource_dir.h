// Where the host's resource tables lie: one folder per table name below the
// resource folder, holding strings.txt and icons.txt.
#pragma once

#include <string>

// The resource folder: $MO3_RESOURCES when set, else share/montavo3/resources of the
// prefix the host library is installed in, else the source tree's (a build tree).
std::string resResourceDir();
// The file of a table; empty (and logged) for a name that could leave the folder.
std::string resTableFile(const char* name, const char* file);

// Where a media name record's file lies on disk.
#pragma once

#include <string>

#include "host/tx.h"

// The absolute path of the record's file: KVHOME followed by the path at byte 48.
// False for an empty or unterminated path, and for one that leaves KVHOME (by `..`
// or otherwise), so that nothing outside the home folder is ever opened.
bool hostMediaFile(const TxName* name, std::string* file);

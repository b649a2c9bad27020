// A fresh KVHOME in a temporary folder for each test, and a clean host and module.
//
// Every test works in a folder of its own below the system's temporary folder
// ($TMPDIR, else /tmp), made with a unique name on first use and removed with all it
// holds when the test ends, so that concurrent runs never share a name and a run
// leaves the temporary folder as it found it.
#pragma once

#include <string>

#include "montavo3.h"

// The entry point's own state record, which the tests hand to the module's calls as
// OperatorAction hands it to every action.
extern OperatorState& testState;

// The current test's own folder; made on the first call in a test.
std::string testFolder();
// Makes a new empty folder below the test's folder, points KVHOME (and testState.home)
// at it, resets the host session and testState. Returns the folder.
std::string freshTestHome();
// Writes bytes to a file below the current KVHOME, creating folders.
void writeHomeFile(const std::string& relative, const std::string& bytes);
std::string readFile(const std::string& path);

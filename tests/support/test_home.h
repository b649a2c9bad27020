// A fresh KVHOME in a temporary folder for each test, and a clean host and module.
//
// Every test works in a folder of its own below the system's temporary folder
// ($TMPDIR, else /tmp), made with a unique name on first use and removed with all it
// holds when the test ends, so that concurrent runs never share a name and a run
// leaves the temporary folder as it found it.
#pragma once

#include <string>

// The current test's own folder; made on the first call in a test.
std::string testFolder();
// Makes a new empty folder below the test's folder, points KVHOME at it, resets the
// host session and the operator's module state. Returns the folder.
std::string freshTestHome();
// Writes bytes to a file below the current KVHOME, creating folders.
void writeHomeFile(const std::string& relative, const std::string& bytes);
std::string readFile(const std::string& path);

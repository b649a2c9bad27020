// A fresh KVHOME in a temporary folder for each test, and a clean host and module.
#pragma once

#include <string>

// Makes a new empty folder, points KVHOME at it, resets the host session and the
// operator's module state. Returns the folder.
std::string freshTestHome();
// Writes bytes to a file below the current KVHOME, creating folders.
void writeHomeFile(const std::string& relative, const std::string& bytes);
std::string readFile(const std::string& path);

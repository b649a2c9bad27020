// What every fuzz target shares: a home folder of its own for the files it writes,
// made once per process, and a project with one effect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "composition.h"

// Points KVHOME at a fresh temporary folder (the first call makes it, the end of the
// process removes it) and resets the host session to a 720 x 576 project with one
// pattern scene (0x1001) and an effect of 100 frames. Returns the folder.
std::string fuzzHome();
// The effect's composition as mo3 finds it before reading its settings file (see
// openComposition); its settings file is "/programs/montavo3/prefs/00001001_gl.mo3".
Composition fuzzComposition();
// Writes bytes to a file, replacing it.
void fuzzWriteFile(const std::string& path, const uint8_t* data, size_t size);
// Writes c as its settings file and returns the file's bytes.
std::vector<uint8_t> fuzzSettingsBytes(Composition* c);

// The project file: the host's format, scenes, storyboard and effect, as JSON.
#pragma once

#include <string>

#include "core/session.h"

struct Project {
  std::string file;  // absolute path of the project file
  std::string dir;   // its folder; relative paths in it are relative to this
  std::string home;  // absolute KVHOME
};

// Reads the project into the host session and points KVHOME at its home folder.
// Throws InputError naming the file and the field.
Project loadProject(const std::string& path);

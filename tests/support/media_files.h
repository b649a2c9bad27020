// Media for tests, made by the ffmpeg command (installed by scripts/bootstrap), and
// media name records for them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/tx.h"
#include "tx/media_name.h"

// Runs ffmpeg with the arguments (inputs, filters, output path); true on success.
inline bool runFfmpeg(const std::string& arguments) {
  const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y " + arguments;
  return std::system(command.c_str()) == 0;
}

// Makes `output` from one lavfi source graph and further output options, creating
// its folder.
inline bool makeMedia(const std::string& output, const std::string& graph,
                      const std::string& options = "-frames:v 1") {
  std::filesystem::create_directories(std::filesystem::path(output).parent_path());
  return runFfmpeg("-f lavfi -i \"" + graph + "\" " + options + " \"" + output + "\"");
}

// The media library's name record for a path below KVHOME.
inline TxName mediaName(const std::string& relative) {
  TxName name{};
  hostMediaNameMake(name.bytes, relative);
  return name;
}

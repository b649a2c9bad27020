// Reading written media back with FFmpeg's own tools, for the output tests.
#pragma once

#include <cstdio>
#include <map>
#include <string>

// Runs a shell command and returns what it printed on stdout.
inline std::string commandOutput(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// ffprobe's facts about the first video stream, frames counted by decoding:
// codec_name, width, height, pix_fmt, field_order, color_range, color_space,
// r_frame_rate, avg_frame_rate, sample_aspect_ratio, nb_read_frames. Empty when the
// file cannot be read.
inline std::map<std::string, std::string> probeVideo(const std::string& file) {
  const std::string text = commandOutput(
      "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
      "stream=codec_name,width,height,pix_fmt,field_order,color_range,color_space,r_frame_rate,"
      "avg_frame_rate,sample_aspect_ratio,nb_read_frames "
      "-of default=noprint_wrappers=1 '" + file + "' 2>/dev/null");
  std::map<std::string, std::string> facts;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    const size_t eq = line.find('=');
    if (eq != std::string::npos) facts[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return facts;
}

// Every frame of the file decoded by ffmpeg into raw pixels of `pixelFormat`.
inline std::string decodeFrames(const std::string& file, const std::string& pixelFormat) {
  return commandOutput("ffmpeg -v error -i '" + file + "' -f rawvideo -pix_fmt " + pixelFormat +
                       " - 2>/dev/null");
}

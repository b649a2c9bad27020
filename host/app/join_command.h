// mo3 join: chunk files of one render (mo3 render --chunk) into one output, losslessly.
//
// Raw words (.yuva) are put one after the other. Matroska (.mkv: FFV1 and FLAC) and
// MP4 (.mp4: H.264 and AAC) have their packets copied as they are, each part's times
// moved on by the frames before it; the parts must hold the same streams, encoded
// alike. MP4 sound is joined with a glitch at each seam: every AAC part begins with
// its encoder's priming samples. A PNG sequence needs no joining: the chunks' files
// are numbered by frame and make one sequence as they lie.
#pragma once

#include <string>
#include <vector>

struct JoinOptions {
  std::string output;
  std::vector<std::string> parts;  // in frame order
};

// 0 done; 2 bad input (parts of another kind than the output, or unlike each other,
// an output that is one of the parts, a folder that takes no files); 1 a failure
// reading or writing, which leaves an earlier output untouched.
int runJoin(const JoinOptions& options);

// The files a render reads: to refuse an output that is one of them before anything
// is opened, and to report a source that cannot be read before the render starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project.h"

struct RenderInput {
  std::string path;
  std::string use;    // "the project", "scenes[0].source", "layers[1].maskName", ...
  bool media = false;  // a still or animation of the media library (a layer may lose it)
};

// The project file, the effect's settings file, every scene's clip and every still,
// animation, mask or border image the composition names. Loads the settings (the
// module state is reset afterwards); `composed` tells whether a settings file holds
// the composition.
std::vector<RenderInput> renderInputs(const Project& project, bool* composed);

// The output names a render writes: `output`, or each picture of a sequence from
// `from` to `to`.
std::vector<std::string> renderOutputFiles(const std::string& output, int32_t from, int32_t to);

// The input that is the same file as one of `outputs` (same device and inode,
// whatever the names); null when none is.
const RenderInput* sameFileAsAnInput(const std::vector<std::string>& outputs,
                                     const std::vector<RenderInput>& inputs);

// Opens every clip and media file as the render will. A clip that cannot be read
// makes the answer false with "FILE: USE: PATH: REASON" in `error`; a media file that
// cannot be read gives one warning line naming the layer and the file, and the host
// reports it no more.
bool checkSources(const Project& project, const std::vector<RenderInput>& inputs, std::string* error);

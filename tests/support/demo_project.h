// The demo project (examples/demo) in a fresh folder for the preview's screenshots and
// benchmarks: its media made by scripts/demo-media, its composition imported by mo3,
// the host session pointed at its home and scenes, and the composition loaded into the
// operator's state as the editor loads it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "core/session.h"
#include "host/res.h"
#include "lifecycle/host_facts.h"
#include "montavo3.h"
#include "settings/settings_file.h"
#include "format/settings_path.h"

// The project in a new folder below `parent`; the folder, or empty after a failure
// (said on stderr). The caller removes the folder.
inline std::string openDemoProject(OperatorState* state, const std::string& sourceDir,
                                   const std::string& mo3, const std::string& parent) {
  namespace fs = std::filesystem;
  std::string dir = (fs::path(parent) / "demo-XXXXXX").string();
  if (!mkdtemp(dir.data())) return {};
  const std::string demo = sourceDir + "/examples/demo";
  fs::copy_file(demo + "/project.json", dir + "/project.json");
  const std::string media = "bash " + sourceDir + "/scripts/demo-media " + dir;
  const std::string import = mo3 + " import " + dir + "/project.json " + demo + "/composition.json";
  if (std::system(media.c_str()) != 0 || std::system(import.c_str()) != 0) {
    std::fprintf(stderr, "cannot make the demo project in %s\n", dir.c_str());
    return {};
  }
  const nlohmann::json project = nlohmann::json::parse(std::ifstream(dir + "/project.json"));
  hostResetSession();
  hostSetHome(dir + "/" + project["home"].get<std::string>());
  HostSession& s = hostSession();
  s.format.width = project["format"]["width"];
  s.format.height = project["format"]["height"];
  for (const auto& scene : project["scenes"])
    s.scenes.push_back({scene["id"], scene["name"], dir + "/" + scene["source"].get<std::string>(), 0});
  s.activeScene = project["activeScene"];
  s.effect.frames = project["effect"]["frames"];

  state->home = s.kvhome;
  Composition& c = state->composition;
  c.frameWidth = s.format.width;
  c.frameHeight = s.format.height;
  c.frameAspect = 1000;
  c.effectFrames = static_cast<uint32_t>(s.effect.frames);
  c.storyboardUse = 0;
  c.operatorHandle = 1;
  chooseSettingsPath(&c);
  loadSettings(state);
  if (lstCount(&c.layers) == 0) {
    std::fprintf(stderr, "cannot load the demo's settings\n");
    return {};
  }
  state->editor.images = resLoadImages("montavo3");
  if (!state->editor.images || makeBorderBrush(state, state->editor.images) != 0) {
    std::fprintf(stderr, "cannot load the editor's images\n");
    return {};
  }
  return dir;
}

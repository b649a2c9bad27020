// mo3 edit: the operator's editor for a project, in a window or headless.
#pragma once

#include <cstdint>
#include <string>

namespace CLI {
class App;
}

struct EditOptions {
  std::string project;
  std::string module;      // empty: montavo3.so beside mo3
  bool headless = false;
  std::string script;      // input steps for the headless screen
  std::string screenshot;  // the screen as PNG when the editor has closed
  bool places = false;     // print where the gadgets are whenever the editor waits and they moved
  std::string screen;      // WxH; empty: the project's preview size in a window,
                           // the headless screen's 1920 x 1080 without one
};

// A screen size "WxH" within the sizes mo3 edit accepts; false otherwise.
bool screenSize(const std::string& text, int32_t* width, int32_t* height);
// Registers the subcommand; its options land in `options`.
CLI::App* addEditCommand(CLI::App& app, EditOptions* options);
// Runs action 4 for the project's effect. 0 when the editor ran and closed, 2 for bad
// input, 1 otherwise.
int runEdit(const EditOptions& options);

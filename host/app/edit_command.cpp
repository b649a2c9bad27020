/*
 * Registers the edit subcommand and runs the operator's editor on a project. runEdit loads the
 * project into the host session, loads the operator module, settles the screen size, opens a
 * window unless headless, and then calls the module's action. The order matters: the size comes
 * from the loaded project, and the window and module must both be ready before the action runs.
 * Later failures can still turn a successful edit into exit code 1.
 */
#include "edit_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <regex>

#include "core/session.h"
#include "gui/gui_host.h"
#include "gui/gui_state.h"
#include "gadget_places.h"
#include "json_fields.h"
#include "module.h"
#include "open_window.h"
#include "project.h"

// CLI11 keeps references to these members and fills them while parsing, so *options must outlive
// the parse.
CLI::App* addEditCommand(CLI::App& app, EditOptions* options) {
  CLI::App* c = app.add_subcommand("edit", "open the effect's editor");
  c->add_option("project", options->project, "project file")->required();
  c->add_flag("--headless", options->headless, "no window: input from --script only");
  c->add_option("--script", options->script, "script of input steps (headless)");
  c->add_option("--screenshot", options->screenshot, "write the screen as PNG at the end");
  c->add_flag("--places", options->places, "print where each gadget is on the screen whenever that changes");
  c->add_option("--screen", options->screen,
                "screen size WxH (default: the project's preview size in a window, 1920x1080 headless)")
      ->check([](const std::string& text) {
        // A CLI11 check reports success with an empty string; other text is the error shown.
        int32_t w = 0, h = 0;
        return screenSize(text, &w, &h) ? std::string() : "a screen size WxH from 320x200 to 8192x8192";
      });
  return c;
}

bool screenSize(const std::string& text, int32_t* width, int32_t* height) {
  std::smatch m;
  // The whole text must match. At most four digits keep stoi within range, and a text of the wrong
  // shape leaves both outputs untouched, while a size out of range has already been written.
  if (!std::regex_match(text, m, std::regex("([0-9]{3,4})x([0-9]{3,4})"))) return false;
  *width = std::stoi(m[1]);
  *height = std::stoi(m[2]);
  return *width >= 320 && *height >= 200 && *width <= 8192 && *height <= 8192;
}

// About the width of the editor's full control panel.
constexpr int32_t kEditorWindowMinimumWidth = 960;

int runEdit(const EditOptions& options) {
  try {
    loadProject(options.project);
  } catch (const InputError& e) {
    std::fprintf(stderr, "mo3: %s\n", e.what());
    return 2;
  }
  std::string error;
  OperatorModule module;
  if (!loadOperatorModule(options.module.empty() ? defaultModulePath() : options.module, &module, &error)) {
    std::fprintf(stderr, "mo3: %s\n", error.c_str());
    return 1;
  }
  // The window shows the preview at the host's preview size, widened with its shape
  // kept to the width the control panel needs; the screen follows the window when it
  // is resized.
  HostSession& session = hostSession();
  if (!options.screen.empty()) {
    // The result can be ignored because the option's check has already accepted the text.
    screenSize(options.screen, &session.screenWidth, &session.screenHeight);
  } else if (!options.headless) {
    // A 640x360 preview becomes 960 wide and 360 * 960 / 640 = 540 high. An odd height is raised
    // by one: 1024x577 becomes 1024x578.
    session.screenWidth = std::max(session.previewWidth, kEditorWindowMinimumWidth);
    session.screenHeight = session.previewHeight * session.screenWidth / session.previewWidth;
    session.screenHeight += session.screenHeight % 2;
  }
  if (!options.headless && !openWindowOrSay()) {
    unloadOperatorModule(&module);
    return 1;
  }
  // The editor's gadgets as they stand whenever it waits for input and they have
  // changed (a tab's page rebuilt): a line "places", then a line per gadget.
  std::vector<GuiPlace> printed;
  if (options.places)
    guiWatchWaits([&printed] {
      const GuiRequest* r = guiActiveRequest();
      std::vector<GuiPlace> places = guiGadgetPlaces();
      // Nothing is printed without a full-screen request and gadgets on it, or when the list
      // equals the one printed last.
      if (!r || !r->fullScreen || places.empty() || places == printed) return false;
      std::printf("places\n");
      printPlaces(places);
      printed = std::move(places);
      return false;
    });
  int code = 1;
  // A script that cannot be run counts as bad input, and the editor is not started.
  if (!options.script.empty() && !guiRunScriptFile(options.script, &error)) {
    std::fprintf(stderr, "mo3: %s\n", error.c_str());
    code = 2;
  } else {
    const OperatorContext context = makeContext(kActionEdit);
    code = module.action(&context) == 0 ? 0 : 1;
    if (code != 0) std::fprintf(stderr, "mo3: the editor failed, or was left without saving (see the messages above)\n");
    // Taken before guiCloseWindow, while there is still a screen to write.
    if (!options.screenshot.empty() && !guiWriteScreenshot(options.screenshot, &error)) {
      std::fprintf(stderr, "mo3: %s\n", error.c_str());
      code = 1;
    }
    if (guiScriptErrors() > 0) {
      std::fprintf(stderr, "mo3: %d script steps failed\n", guiScriptErrors());
      code = 1;
    }
  }
  // The watcher holds a reference to the local `printed`, so it must be gone before this function
  // returns.
  if (options.places) guiWatchWaits(nullptr);
  guiCloseWindow();
  unloadOperatorModule(&module);
  return code;
}

// mo3 edit in a window of SDL's offscreen driver: the editor opens on the demo
// project at its preview size (made 4:3 here, unlike the 16:9 screen it would have
// otherwise), and a real SDL quit event closes it.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/session.h"
#include "edit_command.h"
#include "gui/gui_host.h"
#include "gui/gui_state.h"
#include "support/demo_project.h"
#include "support/test_home.h"

namespace {

int pushEvent(SDL_Event* e) {
  static auto push = reinterpret_cast<int (*)(SDL_Event*)>(dlsym(RTLD_DEFAULT, "SDL_PushEvent"));
  return push ? push(e) : -1;
}

TEST(Mo3EditWindow, OpensOnTheDemoProjectAndClosesWithTheWindow) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  freshTestHome();
  const std::string demo = openDemoProject(&testState, MO3_SOURCE_DIR, MO3_BINARY_PATH, testFolder());
  ASSERT_FALSE(demo.empty());
  resetOperatorState(&testState);
  guiReset();
  nlohmann::json project = nlohmann::json::parse(std::ifstream(demo + "/project.json"));
  project["preview"] = {{"width", 640}, {"height", 480}};
  std::ofstream(demo + "/project.json") << project.dump();

  // At the editor's first wait: what the window shows, then the window's close.
  int32_t width = 0, height = 0;
  size_t gadgets = 0;
  bool window = false;
  guiWatchWaits([&] {
    window = guiWindowOpen();
    width = guiState().width;
    height = guiState().height;
    gadgets = guiGadgetPlaces().size();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(pushEvent(&quit), 1);
    return true;
  });
  EditOptions options;
  options.project = demo + "/project.json";
  options.module = MO3_MODULE_PATH;
  EXPECT_EQ(runEdit(options), 0);
  EXPECT_TRUE(window);
  // A 640 x 480 preview is widened with its shape toward the control panel's 960
  // pixels (then fitted into the display, 1024 x 768 for the offscreen driver).
  EXPECT_GT(width, 900);
  EXPECT_NEAR(width * 3, height * 4, 4);
  EXPECT_GT(gadgets, 20u) << "the control panel is not on the screen";
  EXPECT_FALSE(guiWindowOpen());
  EXPECT_EQ(hostSession().keepRenderedResultCalls, 1);  // nothing changed
  std::filesystem::remove_all(demo);
}

}  // namespace

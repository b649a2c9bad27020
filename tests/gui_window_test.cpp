// The SDL2 window backend, opened with SDL's offscreen video driver: real SDL events
// in, the toolkit's messages out, and back to headless when it closes.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "gui/elements.h"
#include "gui/gui_state.h"
#include "support/gui_fixture.h"

namespace {

// SDL is the host library's; the test reaches its event queue through the loaded library.
int pushEvent(SDL_Event* e) {
  static auto push = reinterpret_cast<int (*)(SDL_Event*)>(dlsym(RTLD_DEFAULT, "SDL_PushEvent"));
  return push ? push(e) : -1;
}

class Window : public GuiTest {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    freshTestHome();
    hostSession().screenWidth = 1280;
    hostSession().screenHeight = 720;
    guiReset();
    std::string error;
    ASSERT_TRUE(guiOpenWindow(&error)) << error;
    queue = msgQCreate(100, kUgMessageSize, 0);
    request.width = static_cast<int16_t>(ugGetScreenWidth());
    request.height = static_cast<int16_t>(ugGetScreenHeight());
    request.queue = queue;
    request.flags = kUreqFullScreen;
    ASSERT_EQ(ureqCreateRequest(&request), 0);
    screen = request.panel;
  }
  void TearDown() override {
    GuiTest::TearDown();
    guiCloseWindow();
  }
  UgMessage next() {
    UgMessage m{};
    EXPECT_EQ(ugMsgQReceive(&m, kUgWaitForever), kUgMessageSize);
    return m;
  }
};

TEST_F(Window, SdlInputBecomesMessages) {
  ASSERT_TRUE(guiWindowOpen());
  EXPECT_EQ(guiState().width, ugGetScreenWidth());
  EXPECT_GT(ugGetScreenWidth(), 0);
  UgPanel* panel = ugCreatePanel(screen, 20, 20, 300, 100, kUgPanelOverlay, kUgPanelOverlay2);
  const UgElementHandle button = ugAddTextButton(panel, 10, 10, 120, 40, u"Press", 0, nullptr);

  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_RETURN;
  ASSERT_EQ(pushEvent(&e), 1);
  UgMessage m = next();
  EXPECT_EQ(m.kind, kUgMsgKey);
  EXPECT_EQ(m.key.code, kUgKeyConfirm);

  e = SDL_Event{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_d;
  e.key.keysym.mod = KMOD_LCTRL;
  pushEvent(&e);
  m = next();
  EXPECT_EQ(m.key.code, 'd');
  EXPECT_EQ(uint32_t{m.key.qualifier}, 0x2u);  // a copy: the field is unaligned

  // Window coordinates are screen pixels scaled by the window's size.
  int ww = 0, wh = 0;
  static auto windowSize = reinterpret_cast<void (*)(SDL_Window*, int*, int*)>(dlsym(RTLD_DEFAULT, "SDL_GetWindowSize"));
  static auto focused = reinterpret_cast<SDL_Window* (*)()>(dlsym(RTLD_DEFAULT, "SDL_GetKeyboardFocus"));
  SDL_Window* w = focused ? focused() : nullptr;
  if (w && windowSize) windowSize(w, &ww, &wh);
  const double sx = ww > 0 ? static_cast<double>(ww) / ugGetScreenWidth() : 1.0;
  const double sy = wh > 0 ? static_cast<double>(wh) / ugGetScreenHeight() : 1.0;
  const GuiRect r = guiGadgetScreenRect(guiGadget(button));
  e = SDL_Event{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<int>((r.x + r.w / 2) * sx);
  e.motion.y = static_cast<int>((r.y + r.h / 2) * sy);
  pushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.clicks = 1;
  pushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  pushEvent(&e);
  do m = next();
  while (m.kind == kUgMsgPointerMoved);
  EXPECT_EQ(m.kind, kUgMsgGadget);
  EXPECT_EQ(m.gadget.element, button);

  e = SDL_Event{};
  e.type = SDL_QUIT;
  pushEvent(&e);
  m = next();
  EXPECT_EQ(m.kind, kUgMsgClose);
}

// The offscreen driver has no relative mode (nor a pointer to hold): what shows is the
// hidden pointer and motion read as offsets while the virtual pointer is on.
TEST_F(Window, TheVirtualPointerHidesThePointerAndReadsMotionAsOffsets) {
  static auto showCursor = reinterpret_cast<int (*)(int)>(dlsym(RTLD_DEFAULT, "SDL_ShowCursor"));
  ASSERT_NE(showCursor, nullptr);
  EXPECT_EQ(showCursor(SDL_QUERY), SDL_ENABLE);
  ugVirtualPointerOn(0);
  ugMoveVirtualPointer(640, 360);
  EXPECT_EQ(showCursor(SDL_QUERY), SDL_DISABLE);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = 7;
  e.motion.yrel = -3;
  pushEvent(&e);
  const UgMessage m = next();
  EXPECT_EQ(m.kind, kUgMsgPointerMoved);
  EXPECT_EQ(m.pointer.x - 640, 7);
  EXPECT_EQ(m.pointer.y - 360, -3);
  ugVirtualPointerOff(0);
  EXPECT_EQ(showCursor(SDL_QUERY), SDL_ENABLE);
}

// A click that opens a requester, with Escape typed before the requester is up: the
// key waits in SDL's queue until the requester reads its input, and the key after
// the requester has gone reaches the panel again.
TEST_F(Window, KeysTypedWhileARequesterOpensReachTheRequester) {
  UgPanel* panel = ugCreatePanel(screen, 20, 20, 300, 100, kUgPanelOverlay, kUgPanelOverlay2);
  const UgElementHandle button = ugAddTextButton(panel, 10, 10, 120, 40, u"Ask", 0, nullptr);
  // The pointer is placed headless-style first: the motion's scaling is not at issue.
  const GuiRect r = guiGadgetScreenRect(guiGadget(button));
  guiState().pointerX = r.x + r.w / 2;
  guiState().pointerY = r.y + r.h / 2;
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.clicks = 1;
  pushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  pushEvent(&e);
  for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_RETURN}) {
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    pushEvent(&e);
    e.type = SDL_KEYUP;
    pushEvent(&e);
  }

  UgMessage m = next();
  ASSERT_EQ(m.kind, kUgMsgGadget);
  ASSERT_EQ(m.gadget.element, button);
  MsgQInfo info{};
  ASSERT_EQ(msgQInfoGet(queue, &info), 0);
  ASSERT_EQ(info.messagesWaiting, 0) << "the keys typed after the click went to the panel";

  UreqTextRecord question{};
  question.title = u"Question";
  question.text = u"Go on?";
  question.flags = kUreqTextTwoButtons;
  ASSERT_EQ(ureqTextRequest(&question), 0);
  EXPECT_EQ(question.answer, 2);  // Escape cancelled it
  m = next();
  EXPECT_EQ(m.kind, kUgMsgKey);
  EXPECT_EQ(m.key.code, kUgKeyConfirm);
}

TEST_F(Window, ClosingTheWindowGoesBackToHeadless) {
  guiCloseWindow();
  EXPECT_FALSE(guiWindowOpen());
  UgMessage m{};
  ASSERT_EQ(ugMsgQReceive(&m, kUgWaitForever), kUgMessageSize);  // headless: out of input
  EXPECT_EQ(m.kind, kUgMsgClose);
}

}  // namespace

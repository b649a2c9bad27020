// The window for people: an SDL2 window showing the screen buffer through a
// streaming texture, its mouse and keyboard turned into the toolkit's input. The
// screen takes the window's size in pixels and follows it when the window is resized.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/session.h"
#include "gui/backend.h"
#include "gui/draw.h"
#include "gui/gui_host.h"
#include "gui/gui_state.h"
#include "gui/input.h"
#include "gui/keys.h"
#include "gui/refresh.h"
#include "gui/screen_layout.h"
#include "gui/tooltip.h"
#include "xc/utf.h"

namespace {

struct SdlWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int32_t textureWidth = 0;
  int32_t textureHeight = 0;
  SDL_Cursor* arrow = nullptr;
  SDL_Cursor* busy = nullptr;
  bool relative = false;
};

SdlWindow gWindow;

// Window coordinates to screen pixels (they differ on high-density displays).
void scale(int32_t* x, int32_t* y) {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(gWindow.window, &ww, &wh);
  const GuiState& s = guiState();
  *x = *x * s.width / std::max(1, ww);
  *y = *y * s.height / std::max(1, wh);
}

bool makeTexture() {
  const GuiState& s = guiState();
  if (gWindow.texture && gWindow.textureWidth == s.width && gWindow.textureHeight == s.height) return true;
  if (gWindow.texture) SDL_DestroyTexture(gWindow.texture);
  gWindow.texture = SDL_CreateTexture(gWindow.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, s.width, s.height);
  gWindow.textureWidth = s.width;
  gWindow.textureHeight = s.height;
  return gWindow.texture != nullptr;
}

void present(const GuiRect& area) {
  const GuiState& s = guiState();
  if (!gWindow.renderer || !makeTexture()) return;
  const GuiRect a = guiIntersect(area, {0, 0, s.width, s.height});
  if (!a.empty()) {
    const SDL_Rect r{a.x, a.y, a.w, a.h};
    SDL_UpdateTexture(gWindow.texture, &r, s.screen.data() + static_cast<size_t>(a.y) * s.width + a.x,
                      s.width * 4);
  }
  SDL_RenderCopy(gWindow.renderer, gWindow.texture, nullptr, nullptr);
  SDL_RenderPresent(gWindow.renderer);
}

uint16_t hostKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return kUgKeyConfirm;
    case SDLK_UP: return kUgKeyUp;
    case SDLK_DOWN: return kUgKeyDown;
    case SDLK_LEFT: return kUgKeyLeft;
    case SDLK_RIGHT: return kUgKeyRight;
    case SDLK_DELETE: return kUgKeyDelete;
    case SDLK_INSERT: return kUgKeyInsert;
    case SDLK_HOME: return kUgKeyHome;
    case SDLK_END: return kUgKeyEnd;
    case SDLK_ESCAPE: return kUgKeyEscape;
    case SDLK_F5:
    case SDLK_AUDIOPLAY: return kUgKeyPlay;
    case SDLK_BACKSPACE: return kGuiKeyBackspace;
    case SDLK_TAB: return kGuiKeyTab;
    default: break;
  }
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<uint16_t>('1' + (k - SDLK_KP_1));
  if (k == SDLK_KP_0) return '0';
  return k >= 0x20 && k < 0x7F ? static_cast<uint16_t>(k) : 0;
}

uint32_t qualifiers(uint16_t mod) {
  uint32_t q = 0;
  if (mod & KMOD_SHIFT) q |= kGuiQualShift;
  if (mod & KMOD_CTRL) q |= kGuiQualCtrl;
  if (mod & KMOD_ALT) q |= kGuiQualAlt;
  return q;
}

void resizeToOutput() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(gWindow.renderer, &w, &h);
  GuiInput in;
  in.kind = GuiInputKind::kResize;
  in.x = w;
  in.y = h;
  guiHandleInput(in);
}

void translate(const SDL_Event& e) {
  GuiInput in;
  switch (e.type) {
    case SDL_QUIT: in.kind = GuiInputKind::kClose; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resizeToOutput();
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) present(guiScreenRect());
      return;
    case SDL_MOUSEMOTION:
      in.kind = gWindow.relative ? GuiInputKind::kPointerNudge : GuiInputKind::kPointerMove;
      in.x = gWindow.relative ? e.motion.xrel : e.motion.x;
      in.y = gWindow.relative ? e.motion.yrel : e.motion.y;
      scale(&in.x, &in.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      in.kind = e.type == SDL_MOUSEBUTTONDOWN ? GuiInputKind::kButtonDown : GuiInputKind::kButtonUp;
      in.button = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 3;
      in.clicks = e.button.clicks;
      break;
    case SDL_MOUSEWHEEL:
      in.kind = GuiInputKind::kWheel;
      in.y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      in.kind = e.type == SDL_KEYDOWN ? GuiInputKind::kKeyDown : GuiInputKind::kKeyUp;
      in.key = hostKey(e.key.keysym.sym);
      in.qualifiers = qualifiers(e.key.keysym.mod);
      if (!in.key) return;
      break;
    case SDL_TEXTINPUT:
      in.kind = GuiInputKind::kText;
      in.text = utf8ToUtf16(e.text.text);
      break;
    default: return;
  }
  guiHandleInput(in);
}

// Input that can make a message, and so open a requester or close one. The events
// behind it stay in SDL's queue until the next pump: by then the program has taken
// the message, and what was typed while a requester opened reaches the requester,
// not the panel beneath it.
bool decisive(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: return true;
    default: return false;
  }
}

// Translates one event and says whether it was decisive. The text a key press typed
// arrives as the event right behind it and goes with it, to the same request.
bool handle(const SDL_Event& e) {
  translate(e);
  SDL_Event next;
  if (e.type == SDL_KEYDOWN && SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
      next.type == SDL_TEXTINPUT && SDL_PollEvent(&next))
    translate(next);
  return decisive(e);
}

bool pump(int32_t waitMs) {
  SDL_Event e;
  bool handled = false;
  if (waitMs != 0) {
    const uint64_t start = SDL_GetTicks64();
    while (!handled) {
      if (SDL_WaitEventTimeout(&e, 150)) {
        handled = true;
        if (handle(e)) return true;
      } else {
        guiTooltipTick();
      }
      if (waitMs > 0 && SDL_GetTicks64() - start >= static_cast<uint64_t>(waitMs)) break;
    }
  }
  while (SDL_PollEvent(&e)) {
    handled = true;
    if (handle(e)) break;
  }
  return handled;
}

// Relative mode hides the pointer and holds it in the window. Where the video driver
// has no relative mode the pointer is still hidden and the window grabs it, and motion
// is read as the offsets SDL reports between absolute positions.
void pointerMode(bool relative) {
  gWindow.relative = relative;
  const bool native = SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE) == 0;
  SDL_ShowCursor(relative ? SDL_DISABLE : SDL_ENABLE);
  SDL_SetWindowGrab(gWindow.window, relative && !native ? SDL_TRUE : SDL_FALSE);
}

void warpPointer(int32_t x, int32_t y) {
  if (gWindow.relative) return;
  int ww = 1, wh = 1;
  SDL_GetWindowSize(gWindow.window, &ww, &wh);
  const GuiState& s = guiState();
  SDL_WarpMouseInWindow(gWindow.window, x * ww / std::max(1, s.width), y * wh / std::max(1, s.height));
}

void pointerShape(bool busy) { SDL_SetCursor(busy ? gWindow.busy : gWindow.arrow); }

bool takeStopRequest() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if ((e.type == SDL_KEYDOWN && !e.key.repeat) || e.type == SDL_MOUSEBUTTONDOWN) return true;
    translate(e);
    if (e.type == SDL_QUIT) return true;
  }
  return false;
}

// Without a display SDL falls back to a driver that shows nothing and never gives
// input, and the window would wait forever. Such a driver is taken only when it is
// asked for by name (SDL_VIDEODRIVER, as the tests do).
bool videoDriverAskedFor() {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return asked && *asked;
}

bool displayNamed() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

GuiBackend gSdl{"sdl", present, pump, pointerMode, warpPointer, pointerShape, takeStopRequest, true};

}  // namespace

bool guiOpenWindow(std::string* error) {
  if (gWindow.window) return true;
  const bool asked = videoDriverAskedFor();
  if (!asked && !displayNamed()) {
    *error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *error = std::string("SDL: ") + SDL_GetError();
    return false;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!asked && (driver == "offscreen" || driver == "dummy")) {
    *error = "no display: SDL finds only its " + driver + " driver";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  HostSession& session = hostSession();
  int32_t w = session.screenWidth, h = session.screenHeight;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // Smaller than the display, keeping the screen's shape.
    const double fit = std::min({1.0, usable.w * 0.9 / w, usable.h * 0.9 / h});
    w = static_cast<int32_t>(w * fit);
    h = static_cast<int32_t>(h * fit);
  }
  gWindow.window = SDL_CreateWindow("mo3", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (gWindow.window) gWindow.renderer = SDL_CreateRenderer(gWindow.window, -1, 0);
  if (gWindow.window && !gWindow.renderer)
    gWindow.renderer = SDL_CreateRenderer(gWindow.window, -1, SDL_RENDERER_SOFTWARE);
  if (!gWindow.renderer) {
    *error = std::string("SDL: ") + SDL_GetError();
    guiCloseWindow();
    return false;
  }
  gWindow.arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  gWindow.busy = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
  SDL_StartTextInput();
  guiState().backend = &gSdl;
  int ow = w, oh = h;
  SDL_GetRendererOutputSize(gWindow.renderer, &ow, &oh);
  guiResizeScreen(ow, oh);  // the screen takes the window's pixels; requests are placed anew
  guiMarkDirty(guiScreenRect());
  guiPresent();
  return true;
}

void guiCloseWindow() {
  if (guiState().backend == &gSdl) guiState().backend = nullptr;
  if (gWindow.texture) SDL_DestroyTexture(gWindow.texture);
  if (gWindow.renderer) SDL_DestroyRenderer(gWindow.renderer);
  if (gWindow.window) SDL_DestroyWindow(gWindow.window);
  if (gWindow.arrow) SDL_FreeCursor(gWindow.arrow);
  if (gWindow.busy) SDL_FreeCursor(gWindow.busy);
  const bool wasOpen = gWindow.window != nullptr;
  gWindow = SdlWindow{};
  if (wasOpen) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool guiWindowOpen() { return gWindow.window != nullptr; }

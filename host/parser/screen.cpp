/*
 * Stores and returns the session's current screen and mode; the getter skips a null pointer, so
 * either can be read alone.
 */
#include "core/session.h"
#include "host/parser.h"

int32_t parserGetCurrentScreen(int32_t* screen, int32_t* mode) {
  if (screen) *screen = hostSession().currentScreen;
  if (mode) *mode = hostSession().currentScreenMode;
  return 0;
}

int32_t parserSetCurrentScreen(int32_t screen, int32_t mode) {
  hostSession().currentScreen = screen;
  hostSession().currentScreenMode = mode;
  return 0;
}

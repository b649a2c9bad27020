/*
 * Tries to open the GUI window and turns a failure into one stderr line and false.
 */
#include "open_window.h"

#include <cstdio>
#include <string>

#include "gui/gui_host.h"

bool openWindowOrSay() {
  std::string error;
  if (guiOpenWindow(&error)) return true;
  std::fprintf(stderr, "mo3: no window can be opened (%s); without a display, run with --headless\n",
               error.c_str());
  return false;
}

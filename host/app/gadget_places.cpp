/*
 * Prints gadget rectangles as text lines, flushed so a program reading them through a pipe need
 * not wait.
 */
#include "gadget_places.h"

#include <cstdio>

void printPlaces(const std::vector<GuiPlace>& places) {
  for (const GuiPlace& p : places)
    std::printf("place %d %d %d %d %s\n", p.rect.x, p.rect.y, p.rect.w, p.rect.h, p.name.c_str());
  std::fflush(stdout);
}

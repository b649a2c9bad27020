// When drawn pixels reach the backend: holds (ugDisableRefresh) defer it, the last
// release shows everything drawn meanwhile at once.
#pragma once

#include "gui/geometry.h"

void guiMarkDirty(const GuiRect& r);
// Shows the dirty area now unless updates are held.
void guiPresent();
void guiHoldRefresh();
void guiReleaseRefresh();

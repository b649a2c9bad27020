// Opening the GUI's window for the commands that show one.
#pragma once

// Opens the window; when it cannot (no display, most often), prints one line saying
// so that names --headless, and returns false.
bool openWindowOrSay();

// Scripts for the headless GUI: one step per line, run one by one whenever the GUI
// waits for input, so that a script drives the editor and its requesters as a
// person would.
//
//   # a comment
//   click "Label"          the gadget whose text, label or help text this is (an
//                          open popup's entries first)
//   click X Y              at a screen position; also doubleclick, rclick
//   press X Y / release X Y / move X Y
//   press / release        the button where the pointer is
//   nudge DX DY            relative motion (the editor's drags)
//   drag X1 Y1 X2 Y2 [N]   press, N moves (8), release
//   drag "Label" DX DY [N] from the gadget (a slider's knob) by DX, DY
//   key NAME [xN]          Enter, Escape, Up, Down, Left, Right, Delete, Insert, Home,
//                          End, Tab, Backspace, Space, Play, a character; with shift+,
//                          ctrl+, alt+; xN sends N presses at once (a burst)
//   type "text"            typed into the focused field
//   wheel N                wheel steps over the pointer
//   close                  the window's close button
//   answer VERB [WORDS]    for the next requester: ok, cancel, button N, file NAME,
//                          text "T", colour RRGGBBAA, font "F", crop L T W H,
//                          archive load|save|delete, scene ID, media PATH,
//                          style FACE SHADOW on|off
//   screenshot FILE.png
//   expect "Label"         fails unless such a gadget is on the screen
//
// Positions, offsets and wheel steps lie within +-kScriptCoordinateLimit; bursts
// (xN) and drag moves (N) are 1 to kScriptRepeatLimit. A script that asks for more
// is refused when it is read, so no step can make unbounded work.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kScriptCoordinateLimit = 65535;
constexpr int32_t kScriptRepeatLimit = 10000;

struct GuiScriptStep {
  int line = 0;
  std::string command;
  std::vector<std::string> args;
};

// False with the line and the reason for a line that is not a step.
bool guiParseScript(const std::string& text, std::vector<GuiScriptStep>* steps, std::string* error);
// Does the step (mostly: hands the input it stands for to the headless backend).
// False, and logged, when it cannot be done.
bool guiRunScriptStep(const GuiScriptStep& step);

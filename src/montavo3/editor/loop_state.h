// The state of one run of the editor's loop: the request, the panel's placement, the
// slider protocol and the active drag mode. runEditor owns it and hands it to every
// handler and command; nothing of it outlives the loop.
#pragma once

#include <cstdint>
#include <set>

#include "editor/change.h"
#include "editor/drag_session.h"
#include "host/ug.h"
#include "host/ureq.h"

struct EditorLoop {
  UreqRequest request;      // the full-screen request; its panel is editorScreen
  int32_t panelAtBottom;    // 1: the control panel sits at the bottom of the visible area
  int32_t sliderHeld;       // 1 while a gadget slider of the control panel is pressed
  int32_t sliderValue;      // the value stored at the slider's last event
  PendingChange sliderChange;  // the held slider's snapshot, taken at the press
  int32_t sliderStartFrame, sliderEndFrame;  // the layer's range at a range slider's press
  int32_t leave;            // 1: the loop ends after the current message
  int32_t timePanelFrame;   // the frame that was current when the time panel opened
  DragSession drag;         // the active drag mode and what it saved
  std::set<UgElementHandle> unbuiltLogged;  // gadgets whose missing command was logged
};

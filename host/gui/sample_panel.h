// A sample of every gadget kind on one panel of a full-screen request, for looking
// at the toolkit (mo3 gui-sample) and for testing it as a whole.
#pragma once

#include <string>
#include <vector>

#include "host/res.h"
#include "host/ureq.h"

struct GuiSample {
  MsgQ* queue = nullptr;
  UreqRequest request{};
  ResStringTable* strings = nullptr;  // the montavo3 tables, for help texts and icons
  ResImageTable* images = nullptr;
  UgPanel* panel = nullptr;
  UgPanel* tabPanel = nullptr;
  struct Named {
    UgElementHandle element;
    std::string name;
  };
  std::vector<Named> gadgets;  // every gadget made, by name
  // The text buttons that open the host's requesters, in the order of kGuiSampleRequesters.
  std::vector<UgElementHandle> requesterButtons;
};

// The names of the requester buttons: text, file, colour, crop, key, font, archives,
// style, scene, media.
extern const char* const kGuiSampleRequesters[10];

// False (with everything undone) when the request or the panel cannot be made.
bool guiOpenSample(GuiSample* sample);
void guiCloseSample(GuiSample* sample);
// The gadget's name, or empty for an element not in the sample.
std::string guiSampleName(const GuiSample& sample, UgElementHandle element);

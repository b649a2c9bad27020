// The toolkit's retained elements: requests, their panels and the panels' gadgets.
//
// A request owns a tree of panels; a panel owns its gadgets and child panels. Every
// gadget has a handle that is never given out twice, so a handle kept after its
// gadget went away can never match anything again. Pointers handed to callers
// (panels, handles) are checked against the live registries before every use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/geometry.h"
#include "host/ug.h"
#include "host/ureq.h"

enum class GadgetKind : uint8_t {
  kImageButton,
  kCheckBox,
  kSlider,
  kPopup,
  kTextButton,
  kTextGadget,
  kStringGadget,
  kTextTab,
  // Kinds only the host's own requesters make.
  kList,     // rows of text, one selected
  kSwatch,   // a colour
  kIcon,     // a picture from an image table, shown as it is
  kPicture,  // a picture, optionally with a crop rectangle to drag, or a selectable tile
};

struct GuiEntry {
  std::u16string text;
  const ResImage* image = nullptr;
};

struct GuiSlider {
  int32_t minimum = 0;
  int32_t maximum = 0;
  int32_t value = 0;
  std::u16string format;  // printf format of the shown value; "%ld" when empty
  UgSliderFormatter formatter = nullptr;
  UgSliderValueCallback valueCallback = nullptr;
  int32_t valueTextWidth = 0;  // pixels at the right for the value text
  bool showValue = false;
  bool isVirtual = false;  // no picture; fed by pointer motion once activated
};

struct GuiField {
  int32_t maxLength = 0;
  bool editable = false;  // text typed into it; the operator's fields only report clicks
  int32_t cursor = 0;
  std::string fontFamily;  // the field's text is shown in this family; empty: GUI font
  int32_t fontPixels = 0;  // and at this size; 0: the GUI's
};

struct GuiPicture {
  std::vector<uint32_t> pixels;  // screen words, width x height
  int32_t width = 0;
  int32_t height = 0;
  int32_t aspect = 1000;  // shown width = width * aspect / 1000 (pixel aspect ratio)
  bool cropEditable = false;
  GuiRect crop;  // picture pixels
  int32_t minCropWidth = 1;
  int32_t minCropHeight = 1;
  int32_t maxCropWidth = 0x7FFF;
  int32_t maxCropHeight = 0x7FFF;
  bool selectable = false;  // a tile: selected state drawn, clicks report it
};

struct UgPanel;
struct GuiRequest;

struct GuiGadget {
  UgElementHandle handle = kUgNoElement;
  GadgetKind kind = GadgetKind::kTextButton;
  UgPanel* panel = nullptr;
  GuiRect rect;  // relative to the panel
  uint32_t flags = 0;
  bool disabled = false;
  bool toggle = false;  // image buttons that keep a state
  int32_t state = 0;    // check box, toggle, tab, tile: 1 set or selected
  int32_t exclusiveGroup = 0;
  std::u16string text;
  std::u16string label;  // shown left of the gadget
  const ResImage* image = nullptr;
  const ResImage* selectedImage = nullptr;
  uint32_t shortcut = 0;
  // The help text is copied out of its table once both are known: the table may be
  // freed while the gadget still stands.
  ResStringTable* helpTable = nullptr;
  int32_t helpNumber = 0;
  std::u16string help;
  std::vector<GuiEntry> entries;  // popup, list
  int32_t index = 0;   // popup: entry shown; list: row selected, -1 none
  int32_t scroll = 0;  // list: first row shown
  uint32_t colour = 0; // swatch
  GuiSlider slider;
  GuiField field;
  GuiPicture picture;
};

enum class PanelStyle : uint8_t {
  kScreen,         // a full-screen request: the backdrop, no frame
  kDialogFrame,    // a dialog: frame, title bar and buttons around its content
  kDialogContent,  // the dialog's part that its caller fills
  kFloating,       // an editor panel over the screen
  kTabs,           // a row of tabs over its page
  kTabPage,
  kPlain,          // a child panel drawn as part of its parent
};

struct GuiBox {
  GuiRect rect;  // relative to the panel
  int32_t style = 0;
  int32_t shade = 0;
};

struct GuiBoxText {
  GuiRect rect;  // relative to the panel
  std::u16string text;
  uint32_t flags = 0;
};

struct UgPanel {
  GuiRequest* request = nullptr;
  UgPanel* parent = nullptr;
  GuiRect rect;  // relative to the parent; a request's root: screen pixels
  PanelStyle style = PanelStyle::kPlain;
  std::vector<std::unique_ptr<UgPanel>> children;
  std::vector<std::unique_ptr<GuiGadget>> gadgets;
  std::vector<GuiBox> boxes;
  std::vector<GuiBoxText> texts;
  UgPanel* tabPage = nullptr;  // kTabs: the page below the tabs
};

struct GuiRequest {
  UreqRequest* record = nullptr;  // the caller's, to refuse a second creation
  MsgQ* queue = nullptr;
  bool fullScreen = false;
  std::u16string title;
  std::unique_ptr<UgPanel> root;
  UgPanel* content = nullptr;  // what the caller gets as the request's panel
  UgElementHandle ok = kUgNoElement;
  UgElementHandle cancel = kUgNoElement;
  std::vector<uint32_t> saveUnder;  // dialogs: the screen beneath, put back at the end
  GuiRect saveRect;
  UgElementHandle focus = kUgNoElement;
  bool noAnswerLogged = false;
};

// --- Requests

GuiRequest* guiActiveRequest();

// The request's root panel, registered as live.
UgPanel* guiMakeRootPanel(GuiRequest* request, const GuiRect& rect, PanelStyle style);
// Clears what the pointer or keyboard held of gadgets that are gone.
void guiForgetVanished();

// --- Panels

bool guiPanelIsLive(const UgPanel* panel);
// The panel's rectangle on the screen, and the part of it its ancestors let show.
GuiRect guiPanelScreenRect(const UgPanel* panel);
GuiRect guiPanelClip(const UgPanel* panel);
// A new child panel, registered; null for a parent that is not live.
UgPanel* guiAddPanel(UgPanel* parent, const GuiRect& rect, PanelStyle style);
// Unregisters the panel with its gadgets and children, then frees it. The caller
// repaints what it covered.
void guiDestroyPanel(UgPanel* panel);
// Unregisters a request's whole tree (the request frees it).
void guiForgetPanelTree(UgPanel* root);

// --- Gadgets

// A new gadget on the panel with the extension's settings, registered and drawn.
GuiGadget* guiAddGadget(UgPanel* panel, GadgetKind kind, const GuiRect& rect, uint32_t flags,
                        const UgGadExt* ext);
// The live gadget of that handle, or null.
GuiGadget* guiGadget(UgElementHandle handle);
// The same, only when it lies on the panel or one of its descendants.
GuiGadget* guiPanelGadget(const UgPanel* panel, UgElementHandle handle);
GuiRect guiGadgetScreenRect(const GuiGadget* gadget);
// Sets the help text's table or number and copies the text once both are there.
void guiSetGadgetHelp(GuiGadget* gadget, ResStringTable* table, int32_t number);
// Every gadget of the panel's tree in creation order, children after their parent.
void guiCollectGadgets(UgPanel* panel, std::vector<GuiGadget*>* out);

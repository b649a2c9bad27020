// The scene requester: the project's scenes as tiles, each with a picture of the
// clip (from the motion-clip reader, when it can give one) and its name, the scene
// to start from selected. The chosen scene's id comes back; 0 when cancelled.
#include <algorithm>
#include <cstdlib>

#include "core/session.h"
#include "gui/gadget_draw.h"
#include "gui/picture_convert.h"
#include "host/logger.h"
#include "host/main.h"
#include "host/um.h"
#include "ureq/dialog.h"
#include "xc/utf.h"

namespace {

constexpr int32_t kColumns = 5;
constexpr int32_t kRows = 3;
// The page size stays 15 even when the grid is made smaller.
constexpr int32_t kPerPage = kColumns * kRows;

// A picture of the scene's reference frame as one field, or false when the reader or
// the scene cannot give one.
bool scenePicture(uint32_t id, int32_t width, int32_t height, GuiPicture* picture) {
  UmReader* reader = umOpen(0, 0);
  NslAVRecord* record = mainGetAVRecordFromId(id, mainGetActiveProjectNumber());
  if (!reader || !record) return false;
  int32_t frame = nslAVRecordGetReferenceFrame(record);
  // A negative reference frame means none is set, so the clip's first video frame offset is used
  // instead.
  if (frame < 0) frame = nslGetVideoFrameOffset(record, 0);
  Image* field = frame >= 0 ? opAllocImage(width, height / 2, kImageYUVA, 0) : nullptr;
  // The reader counts in fields, two to a frame: frame 10 is read as field 20.
  const bool read = field && umGetField(reader, field, kUmModeNormal, 2 * frame) == 0 &&
                    guiPictureFromImage(picture, field);
  if (field) opFreeImage(field);
  picture->aspect = 500;  // a field shown at the height of its frame
  return read;
}

// Without a picture a tile shows a flat colour of its own.
void flatTile(uint32_t id, GuiPicture* picture) {
  // The colour follows from the id, so a scene keeps it whenever its page is built again: id 8
  // takes entry 2 of the six.
  const uint32_t hue[] = {0xFF35506B, 0xFF4A3B61, 0xFF2F5E4E, 0xFF6A4A2F, 0xFF5A2F3F, 0xFF3B4F2A};
  picture->width = picture->height = 1;
  picture->pixels.assign(1, hue[id % std::size(hue)]);
}

// The page on show. gadgets and ids run in parallel: entry i of one belongs to entry i of the
// other, and showPage fills both together.
struct Tiles {
  int32_t columns = kColumns;  // fewer for a project of few scenes
  int32_t rows = kRows;
  UgPanel* panel = nullptr;
  std::vector<GuiGadget*> gadgets;
  std::vector<uint32_t> ids;
};

// Builds a page from nothing: the old panel goes first, and both lists are emptied with it so that
// no pointer to its gadgets stays behind. If the new panel cannot be made the lists stay empty and
// clicks match no tile.
void showPage(HostDialog* d, Tiles* t, const GuiRect& area, int32_t page, uint32_t selected) {
  if (t->panel) ugRemovePanel(t->panel);
  t->panel = ugCreatePanel(d->panel, area.x, area.y, area.w, area.h, 0, 0);
  t->gadgets.clear();
  t->ids.clear();
  if (!t->panel) return;
  const GuiMetrics& m = d->m;
  // The gaps between tiles come off before dividing: five columns have four gaps, each twice
  // m.gap.
  const int32_t tw = (area.w - (t->columns - 1) * 2 * m.gap) / t->columns;
  const int32_t th = (area.h - (t->rows - 1) * 2 * m.gap) / t->rows;
  const std::vector<HostScene>& scenes = hostSession().scenes;
  for (int32_t i = 0; i < kPerPage; ++i) {
    // Page 1, tile 2 is scene index 17. The last page may end early.
    const size_t n = static_cast<size_t>(page * kPerPage + i);
    if (n >= scenes.size()) break;
    // With five columns tile 7 lands in column 2 of row 1, both counted from 0.
    const GuiRect r{(i % t->columns) * (tw + 2 * m.gap), (i / t->columns) * (th + 2 * m.gap), tw, th};
    GuiGadget* g = guiAddGadget(t->panel, GadgetKind::kPicture, r, 0, nullptr);
    // A tile that could not be made is left out of both lists, so they stay aligned.
    if (!g) continue;
    g->picture.selectable = true;
    g->text = utf8ToUtf16(scenes[n].name);
    g->state = scenes[n].id == selected ? 1 : 0;
    // The picture is asked for smaller than the tile, leaving a row's height for the name.
    if (!scenePicture(scenes[n].id, tw - 4, th - m.rowHeight - 4, &g->picture)) flatTile(scenes[n].id, &g->picture);
    guiDrawGadget(g);
    t->gadgets.push_back(g);
    t->ids.push_back(scenes[n].id);
  }
}

// Redraws just the tiles whose state changes, normally the old and the new selection. An id on
// another page clears the selection shown here.
void select(Tiles* t, uint32_t id) {
  for (size_t i = 0; i < t->gadgets.size(); ++i) {
    const int32_t state = t->ids[i] == id ? 1 : 0;
    if (t->gadgets[i]->state == state) continue;
    t->gadgets[i]->state = state;
    guiDrawGadget(t->gadgets[i]);
  }
}

uint32_t runSceneRequester(uint32_t startId) {
  const std::vector<HostScene>& scenes = hostSession().scenes;
  if (scenes.empty()) {
    loggerMessage(kLogWarning, __LINE__, "gui", kLogOperatorModule, "scene requester: the project has no scenes");
    return 0;
  }
  // A start id of 0 stands for the active scene.
  uint32_t selected = startId ? startId : hostSession().activeScene;
  int32_t page = 0;
  // Opens on the page that holds the selection: scene index 17 is on page 1. If no scene matches,
  // page 0 stays.
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].id == selected) page = static_cast<int32_t>(i) / kPerPage;
  // Rounded up: 15 scenes take one page, 16 take two.
  const int32_t pages = static_cast<int32_t>((scenes.size() + kPerPage - 1) / kPerPage);

  Tiles tiles;
  const auto count = static_cast<int32_t>(scenes.size());
  tiles.columns = std::min(kColumns, count);
  // Seven scenes give five columns and two rows. The grid shrinks only when all scenes fit on one
  // page, so the fixed page size still holds.
  tiles.rows = std::min(kRows, (count + kColumns - 1) / kColumns);
  const GuiMetrics m = guiMetrics();
  const int32_t tileW = 5 * guiUnitsGadgetWidth(32);
  const int32_t tileH = tileW * 9 / 16 + m.rowHeight;
  const GuiRect area{m.margin, m.margin, tiles.columns * tileW + (tiles.columns - 1) * 2 * m.gap,
                     tiles.rows * tileH + (tiles.rows - 1) * 2 * m.gap};
  // A project of one or two scenes still needs a dialog wide enough for two buttons side by side.
  const int32_t width = std::max(area.w + 2 * m.margin, 2 * m.margin + 2 * m.buttonWidth + 4 * m.gap);
  const int32_t height = area.h + 2 * m.margin + (pages > 1 ? m.rowHeight + 2 * m.gap : 0);
  HostDialog d;
  if (!hostDialogOpen(&d, "scene", u"Scene", width, height, DialogButtons::kOkCancel)) return 0;
  // These stay kUgNoElement when there is a single page and no buttons are made.
  UgElementHandle previous = kUgNoElement, next = kUgNoElement;
  if (pages > 1) {
    const int32_t y = height - m.margin - m.rowHeight;
    previous = ugAddTextButton(d.panel, m.margin, y, m.buttonWidth, m.rowHeight, u"\u2190 Earlier", 0, nullptr);
    next = ugAddTextButton(d.panel, width - m.margin - m.buttonWidth, y, m.buttonWidth, m.rowHeight, u"Later \u2192", 0, nullptr);
  }
  showPage(&d, &tiles, area, page, selected);

  DialogSteps steps;
  steps.gadget = [&](const UgMessage& msg) {
    if (msg.gadget.element == previous || msg.gadget.element == next) {
      // The clamp stops paging at both ends. The selection is passed on, so it survives while its
      // tile is on another page.
      page = std::clamp(page + (msg.gadget.element == next ? 1 : -1), 0, pages - 1);
      showPage(&d, &tiles, area, page, selected);
    }
    for (size_t i = 0; i < tiles.gadgets.size(); ++i) {
      if (tiles.gadgets[i]->handle != msg.gadget.element) continue;
      selected = tiles.ids[i];
      select(&tiles, selected);
      // The tile is already selected by now, so ending the dialog here returns the one clicked.
      if (guiState().interaction.clicks >= 2) return true;  // a double click chooses
    }
    return false;
  };
  steps.key = [](const UgMessage& msg) { return msg.key.code == kUgKeyConfirm; };
  steps.answer = [&](const GuiAnswer& scripted) {
    // Base 0 takes decimal or 0x-prefixed ids: 0x10 is scene 16. Another verb or a wrong number of
    // words leaves the id at 0.
    const uint32_t id = scripted.verb == "scene" && scripted.args.size() == 1
                            ? static_cast<uint32_t>(std::strtoul(scripted.args[0].c_str(), nullptr, 0))
                            : 0;
    // An id that no scene has is refused, and the selection stays as it was.
    if (std::none_of(scenes.begin(), scenes.end(), [&](const HostScene& s) { return s.id == id; })) return false;
    selected = id;
    return true;
  };
  // A cancelled dialog gives 0, whatever was clicked before.
  const uint32_t chosen = hostRunDialog(&d, steps) ? selected : 0;
  hostDialogClose(&d);
  // A selection that is no scene (a start id of none) is no choice.
  const bool known = std::any_of(scenes.begin(), scenes.end(), [&](const HostScene& s) { return s.id == chosen; });
  return known ? chosen : 0;
}

}  // namespace

// The integer argument is ignored here and in the Ext form; without a start id the active scene is
// selected first.
uint32_t mainSelectSceneRequester(int32_t) { return runSceneRequester(0); }

uint32_t mainSelectSceneRequesterExt(uint32_t startId, int32_t) { return runSceneRequester(startId); }

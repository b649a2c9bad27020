// The file requester: the files of one folder, shown without their extensions, to
// load or delete one of them or to save under a name typed into the field below.
// A chosen name comes back without its extension; result 2 means cancelled.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "gui/focus.h"
#include "gui/gadget_draw.h"
#include "gui/gadget_string.h"
#include "gui/host_icons.h"
#include "host/logger.h"
#include "ureq/dialog.h"
#include "xc/utf.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kChosen = 0;
constexpr int32_t kListRows = 10;

// The names (without extension) of the folder's visible files, sorted.
std::vector<std::string> folderNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // Given ec, a folder that cannot be opened yields an empty range instead of an exception, so the
  // requester still opens, with an empty list.
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string file = e.path().filename().string();
    // Leaves out hidden files, folders and other entries that are not regular files. The stem
    // drops just the last extension: "a.b.c" becomes "a.b".
    if (file.empty() || file[0] == '.' || !e.is_regular_file(ec)) continue;
    names.push_back(e.path().stem().string());
  }
  if (ec)
    loggerMessage(kLogInfo, __LINE__, "gui", kLogOperatorModule, "file requester: %s: %s", folder.c_str(),
                  ec.message().c_str());
  std::sort(names.begin(), names.end());
  // std::unique removes only neighbours, so the sort must come first. Two files that differ in
  // extension alone, "a.x" and "a.y", become one row "a".
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

const XChar* okText(int32_t mode) {
  return mode == kUreqFileSave ? u"Save" : mode == kUreqFileDelete ? u"Delete" : u"Load";
}

// A slash, "." or ".." would lead away from a plain file of the folder, and an empty name stands
// for no choice.
bool usableName(const std::u16string& name) {
  return !name.empty() && name.find(u'/') == std::u16string::npos && name != u"." && name != u"..";
}

}  // namespace

// Returns -1 when no dialog could be shown and 0 once it has run, even if cancelled; the outcome
// is in record->result.
int32_t ureqFileRequest(UreqFileRecord* record) {
  if (!record || !record->directory || !record->name || record->nameSize <= 0 ||
      record->mode < kUreqFileLoad || record->mode > kUreqFileDelete) {
    loggerMessage(kLogError, __LINE__, "gui", kLogOperatorModule, "ureqFileRequest: unusable record");
    return -1;
  }
  const bool saving = record->mode == kUreqFileSave;
  const std::vector<std::string> names = folderNames(record->directory);
  std::vector<GuiEntry> rows;
  for (const std::string& n : names) rows.push_back({utf8ToUtf16(n), guiHostIcon(kGuiIconFile)});

  const GuiMetrics m = guiMetrics();
  const int32_t width = 22 * guiUnitsGadgetWidth(32) / 2 + 2 * m.margin;
  const int32_t inner = width - 2 * m.margin;
  const int32_t listHeight = kListRows * m.rowHeight + 2;
  // From top to bottom: the folder's path, the list and, when saving, the name field. With margin
  // 10, row height 20 and gap 4 the list is 202 high, the content 250, or 278 when saving.
  const int32_t height = 2 * m.margin + m.rowHeight + 2 * m.gap + listHeight + (saving ? 2 * m.gap + m.rowHeight : 0);
  HostDialog d;
  if (!hostDialogOpen(&d, "file", record->title ? record->title : u"", width, height,
                      DialogButtons::kOkCancel, okText(record->mode)))
    return -1;
  ugBoxText(d.panel, m.margin, m.margin, inner, m.rowHeight, utf8ToUtf16(record->directory).c_str(), 0);
  GuiGadget* list = hostAddList(&d, {m.margin, m.margin + m.rowHeight + 2 * m.gap, inner, listHeight}, rows, -1);
  GuiGadget* field = nullptr;
  if (saving) {
    // The field's limit follows the entry buffer if there is one, else the name buffer, less one
    // for the terminator.
    const int32_t capacity = record->entry && record->entrySize > 0 ? record->entrySize : record->nameSize;
    const std::u16string start = record->entry ? utf8ToUtf16(record->entry) : std::u16string();
    field = hostAddField(&d, {m.margin, height - m.margin - m.rowHeight, inner, m.rowHeight}, start, capacity - 1);
  }
  // When saving, the field gets the focus so that typing goes to the name at once.
  if (GuiRequest* r = guiActiveRequest()) guiSetFocus(r, field ? field : list);

  int32_t result = kUreqFileCancelled;
  std::u16string chosen;
  // A name is taken when it can be a file of the folder (and, to load or delete, is one).
  auto take = [&](const std::u16string& name) {
    std::string utf8;
    utf16ToUtf8(name, &utf8);
    // names holds UTF-8, so the comparison is made in UTF-8. Saving skips it, because a new name
    // is allowed. A refusal leaves result at cancelled, and after OK, the confirm key or a double
    // click the dialog stays open.
    if (!usableName(name) || (!saving && std::find(names.begin(), names.end(), utf8) == names.end()))
      return false;
    chosen = name;
    result = kChosen;
    return true;
  };
  // The name to take: when saving, what the field holds, even if a row is selected; otherwise the
  // selected row. Without a row it is empty, which usableName refuses.
  auto current = [&]() -> std::u16string {
    if (field) return field->text;
    return list && list->index >= 0 ? list->entries[list->index].text : u"";
  };
  DialogSteps steps;
  steps.gadget = [&](const UgMessage& msg) {
    if (!list || msg.gadget.element != list->handle || list->index < 0) return false;
    // When saving, the row is copied into the field first, since current() reads the field; a
    // double click thus takes the row just clicked.
    if (field) {
      guiFieldSetText(field, list->entries[list->index].text);
      guiDrawGadget(field);
    }
    return msg.gadget.event == kUgEventReleased && take(current());  // a double click
  };
  steps.key = [&](const UgMessage& msg) { return msg.key.code == kUgKeyConfirm && take(current()); };
  steps.ok = [&] { return take(current()); };
  // Unlike a refused OK, a refused scripted name ends the dialog as cancelled.
  steps.answer = [&](const GuiAnswer& scripted) {
    return scripted.verb == "file" && !scripted.args.empty() && take(utf8ToUtf16(scripted.args[0]));
  };
  hostRunDialog(&d, steps);
  hostDialogClose(&d);
  record->result = result;
  // After a cancel the caller's buffers stay as they were. Otherwise both get the name, each cut
  // to its own size.
  if (result == kChosen) {
    hostCopyText8(chosen, record->name, record->nameSize, "file name");
    if (record->entry && record->entrySize > 0) hostCopyText8(chosen, record->entry, record->entrySize, "file name");
  }
  return 0;
}

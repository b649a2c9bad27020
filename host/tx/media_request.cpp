// The media request: the user picks a still image or an animation (or a picture to
// use as a mask) from the image pool, $KVHOME/imagepool, with a picture of the one
// selected beside the list. The choice comes back as a media name record.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "gui/focus.h"
#include "gui/gadget_draw.h"
#include "gui/host_icons.h"
#include "gui/picture_convert.h"
#include "host/logger.h"
#include "host/tx.h"
#include "tx/media_name.h"
#include "ureq/dialog.h"
#include "xc/utf.h"

namespace fs = std::filesystem;

// Settings collected by the setters before txRequest runs, together with the result it leaves for
// txGetStatus and txGetPrefs.
struct TxRequest {
  int32_t kind = kTxRequestStill;
  // Preselects its row in the list, and is what txGetPrefs returns while nothing has been chosen.
  TxName start{};
  TxName chosen{};
  int32_t types = 0;
  uint32_t options = 0;
  int32_t productNumber = 0;
  int32_t status = 0;
};

namespace {

constexpr const char* kPool = "/imagepool";
constexpr int32_t kListRows = 12;

// Both extension tests expect lower case with the leading dot, which poolFiles prepares. A GIF
// counts as an animation only, so a still request does not list it.
bool isAnimation(const std::string& ext) {
  return ext == ".gif" || ext == ".mp4" || ext == ".mov" || ext == ".mkv" || ext == ".webm" || ext == ".avi";
}

bool isStill(const std::string& ext) {
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp" || ext == ".tif" ||
         ext == ".tiff" || ext == ".webp" || ext == ".tga";
}

// Paths below KVHOME ("/imagepool/...") of the pool's files of the request's kind.
std::vector<std::string> poolFiles(const std::string& home, int32_t kind) {
  std::vector<std::string> paths;
  std::error_code ec;
  const fs::path root = fs::path(home + kPool);
  // The error_code forms keep the walk from throwing: a missing pool gives an empty list, and a
  // folder that cannot be entered ends the walk with the files found so far.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string ext = it->path().extension().string();
    // Taking the character as unsigned char matters, because std::tolower is undefined for the
    // negative values that non-ASCII bytes can have as plain char.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    // Any kind other than kTxRequestAnim is treated as a request for stills.
    if (kind == kTxRequestAnim ? !isAnimation(ext) : !isStill(ext)) continue;
    // The form must equal the raw path in a media name record, since txRequest compares them as
    // strings: $KVHOME/imagepool/stills/a.png becomes /imagepool/stills/a.png.
    paths.push_back(std::string(kPool) + "/" + fs::relative(it->path(), root, ec).generic_string());
  }
  // Directory order is unspecified. Sorting gives the list a stable order, and the row numbers
  // used later are indices into this vector.
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The first picture of the file, for the view beside the list.
Image* firstPicture(const std::string& path, int32_t kind) {
  TxName name{};
  if (!hostMediaNameMake(name.bytes, path)) return nullptr;
  // The caller owns the returned image and frees it. An animation is opened for one frame only and
  // closed again here, whether or not that frame could be read.
  if (kind != kTxRequestAnim) return txGetOpImage(&name, kImageYUVA, 0);
  TxAnim* anim = txOpenAnim(&name, nullptr);
  Image* picture = anim ? txGetAnimImage(anim, kImageYUVA, 1, 0) : nullptr;
  if (anim) txCloseAnim(anim, nullptr);
  return picture;
}

// The decoded image lives only for this call: its pixels are converted into the view's own
// picture, then it is freed.
void showPicture(GuiGadget* view, const std::string& path, int32_t kind) {
  Image* picture = firstPicture(path, kind);
  GuiPicture shown;
  if (guiPictureFromImage(&shown, picture, guiTheme().field)) {
    shown.aspect = picture->pixelAspect ? picture->pixelAspect : 1000;
  } else {  // a file that cannot be read shows an empty frame
    shown.width = shown.height = 1;
    shown.pixels.assign(1, guiTheme().field);
  }
  opFreeImage(picture);
  view->picture = std::move(shown);
  guiDrawGadget(view);
}

// The mask test comes first, so a request with both the mask and the border option is titled as a
// mask.
const XChar* titleOf(const TxRequest* r) {
  if (r->types == kTxTypesMask || (r->options & kTxOptionsMask)) return u"Mask picture";
  if (r->options & kTxOptionsBorder) return u"Border picture";
  return r->kind == kTxRequestAnim ? u"Animation" : u"Image";
}

}  // namespace

TxRequest* txAllocRequest(int32_t kind) {
  // Null when memory runs out. The setters accept a null request and answer -1, so a failed
  // allocation can be passed on to them.
  auto* r = new (std::nothrow) TxRequest;
  if (r) r->kind = kind;
  return r;
}

int32_t txSetPrefs(TxRequest* request, const TxName* name) {
  if (!request || !name) return -1;
  request->start = *name;
  return 0;
}

int32_t txSetTypes(TxRequest* request, int32_t types) {
  if (!request) return -1;
  request->types = types;
  return 0;
}

int32_t txAddOptions(TxRequest* request, uint32_t options) {
  if (!request) return -1;
  // Options accumulate over calls; no call takes one away again.
  request->options |= options;
  return 0;
}

int32_t txSetAppProdNum(TxRequest* request, int32_t productNumber, int32_t) {
  if (!request) return -1;
  request->productNumber = productNumber;
  return 0;
}

int32_t txGetStatus(TxRequest* request) { return request ? request->status : 0; }

// Gives the chosen name only after a successful choice. After a cancel or before txRequest it
// gives the start name, so the caller's earlier setting survives.
int32_t txGetPrefs(TxRequest* request, TxName* name) {
  if (!request || !name) return -1;
  *name = request->status == kTxStatusChosen ? request->chosen : request->start;
  return 0;
}

void txFreeRequest(TxRequest* request) { delete request; }

int32_t txRequest(TxRequest* request, int32_t) {
  const char* home = std::getenv("KVHOME");
  if (!request || !home || !*home) {
    loggerMessage(kLogError, __LINE__, "gui", kLogOperatorModule, "media request without a request or KVHOME");
    return -1;
  }
  // Cleared before the dialog opens, so that cancelling a reused request does not report the
  // choice of an earlier run.
  request->status = 0;
  const std::vector<std::string> paths = poolFiles(home, request->kind);
  const std::string start = hostMediaNameRawPath(request->start.bytes);
  // An empty start name, or one whose file is no longer in the pool, matches nothing and the list
  // opens with no row selected.
  const auto at = std::find(paths.begin(), paths.end(), start);
  std::vector<GuiEntry> rows;
  // Row i must stay paths[i], as the callbacks below index paths by row. The label drops the pool
  // prefix and its slash, 11 characters: /imagepool/stills/a.png shows as stills/a.png.
  for (const std::string& p : paths) rows.push_back({utf8ToUtf16(p.substr(std::strlen(kPool) + 1)), guiHostIcon(kGuiIconFile)});

  const GuiMetrics m = guiMetrics();
  const int32_t listWidth = 8 * guiUnitsGadgetWidth(32);
  const int32_t listHeight = kListRows * m.rowHeight + 2;
  const int32_t viewWidth = listHeight * 4 / 3;
  // The three margins are left of the list, between list and view, and right of the view.
  const int32_t width = 3 * m.margin + listWidth + viewWidth;
  const int32_t height = 2 * m.margin + listHeight;
  HostDialog d;
  if (!hostDialogOpen(&d, "media", titleOf(request), width, height, DialogButtons::kOkCancel)) return -1;
  GuiGadget* list = hostAddList(&d, {m.margin, m.margin, listWidth, listHeight}, rows,
                                at == paths.end() ? -1 : static_cast<int32_t>(at - paths.begin()));
  GuiGadget* view = hostAddPicture(&d, {2 * m.margin + listWidth, m.margin, viewWidth, listHeight});
  // The dialog is already open here, so this failure has to close it before returning.
  if (!list || !view) {
    hostDialogClose(&d);
    return -1;
  }
  // Shows the preselected picture before the choice loop starts; an index of -1 would be out of
  // range for paths.
  if (list->index >= 0) showPicture(view, paths[static_cast<size_t>(list->index)], request->kind);
  guiSetFocus(guiActiveRequest(), list);

  // The first callback redraws the view for a row. The second turns a scripted answer into a row,
  // or -1 when the verb is not "media" or the pool has no such file. Both capture by reference, so
  // paths and view must outlive this call.
  const int32_t chosen = hostChooseFromList(
      &d, list, [&](int32_t row) { showPicture(view, paths[static_cast<size_t>(row)], request->kind); },
      [&](const GuiAnswer& scripted) {
        // media PATH: below the pool ("stills/a.png") or below KVHOME ("/imagepool/stills/a.png")
        std::string path = scripted.args.empty() ? "" : scripted.args[0];
        // The rfind from position 0 is a prefix test: stills/a.png gains /imagepool/ in front,
        // while a path that starts with the pool's name stays as it is.
        if (path.rfind(kPool, 0) != 0) path = std::string(kPool) + "/" + path;
        const auto found = std::find(paths.begin(), paths.end(), path);
        return scripted.verb == "media" && found != paths.end() ? static_cast<int32_t>(found - paths.begin()) : -1;
      });
  hostDialogClose(&d);
  // A cancel also returns 0, with the status left at 0, so callers tell a choice from a cancel by
  // txGetStatus. The result -1 means that the dialog could not be run.
  if (chosen >= 0 && hostMediaNameMake(request->chosen.bytes, paths[static_cast<size_t>(chosen)]))
    request->status = kTxStatusChosen;
  return 0;
}

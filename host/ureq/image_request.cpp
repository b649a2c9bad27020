// The crop requester: the picture at its pixel aspect with the crop rectangle over
// it, to drag anew, by a corner or as a whole, within the smallest and largest sizes
// the caller allows. The rectangle goes in and comes out as left, top, width and
// height in picture pixels; confirmed is 1 only after OK.
#include <algorithm>
#include <cstdlib>

#include "gui/gadget_draw.h"
#include "gui/picture_convert.h"
#include "host/logger.h"
#include "ureq/dialog.h"

namespace {

// The buffer is large enough: four numbers of up to 11 characters, 8 characters between them and
// the terminator make 53.
std::u16string cropText(const GuiRect& c) {
  XChar text[64];
  sxprintf(text, 64, "%d, %d   %d \u00D7 %d", c.x, c.y, c.w, c.h);
  return text;
}

// The size is settled before the position, whose range depends on it: in a picture 100 wide, a
// crop at x 90 with width 40 moves to x 60. A minimum above the picture's own size is lowered to
// that size.
GuiRect clampCrop(const GuiRect& c, const GuiPicture& p) {
  GuiRect r = c;
  r.w = std::clamp(r.w, std::min(p.minCropWidth, p.width), std::min(p.maxCropWidth, p.width));
  r.h = std::clamp(r.h, std::min(p.minCropHeight, p.height), std::min(p.maxCropHeight, p.height));
  r.x = std::clamp(r.x, 0, p.width - r.w);
  r.y = std::clamp(r.y, 0, p.height - r.h);
  return r;
}

}  // namespace

int32_t ureqImageRequest(UreqImageRecord* record) {
  GuiPicture picture;
  if (!record || !guiPictureFromImage(&picture, record->picture)) {
    loggerMessage(kLogError, __LINE__, "gui", kLogOperatorModule, "ureqImageRequest without a type-1 picture");
    return -1;
  }
  // The aspect is in thousandths relative to the screen's: 1200 on a screen of 1000 gives 1200.
  // The product is formed in 64 bits so that it cannot overflow. If either value is missing, the
  // picture keeps the aspect it has.
  if (record->pictureAspect > 0 && record->screenAspect > 0)
    picture.aspect = static_cast<int32_t>(int64_t{record->pictureAspect} * 1000 / record->screenAspect);
  picture.cropEditable = true;
  // At least 1, so a crop is never empty; a maximum of 0 or less means the picture's own size is
  // the limit.
  picture.minCropWidth = std::max<int32_t>(1, record->minWidth);
  picture.minCropHeight = std::max<int32_t>(1, record->minHeight);
  picture.maxCropWidth = record->maxWidth > 0 ? record->maxWidth : picture.width;
  picture.maxCropHeight = record->maxHeight > 0 ? record->maxHeight : picture.height;
  const GuiRect whole{0, 0, picture.width, picture.height};
  // Without a usable rectangle the crop starts as the whole picture, which the clamp still cuts to
  // the largest size allowed.
  picture.crop = record->width > 0 && record->height > 0
                     ? clampCrop({record->left, record->top, record->width, record->height}, picture)
                     : clampCrop(whole, picture);

  const GuiMetrics m = guiMetrics();
  const GuiState& s = guiState();
  const double shownWidth = picture.width * picture.aspect / 1000.0;
  // The smaller factor fits both limits, 60% of the screen's width and 55% of its height. A 720 x
  // 576 picture at aspect 1200 is 864 wide; on 1920 x 1080 the factors are 1.33 and 1.03, so 1.03
  // is used.
  const double fit = std::min(s.width * 0.6 / shownWidth, s.height * 0.55 / picture.height);
  // The lower bounds leave room for the text and the button beneath a very small or narrow
  // picture.
  const int32_t pw = std::max(8 * m.rowHeight, static_cast<int32_t>(shownWidth * fit));
  const int32_t ph = std::max(4 * m.rowHeight, static_cast<int32_t>(picture.height * fit));
  const int32_t width = pw + 2 * m.margin;
  const int32_t height = ph + 2 * m.margin + 2 * m.gap + m.rowHeight;
  HostDialog d;
  if (!hostDialogOpen(&d, "crop", u"Crop", width, height, DialogButtons::kOkCancel)) return -1;
  GuiGadget* view = hostAddPicture(&d, {m.margin, m.margin, pw, ph});
  const int32_t buttonWidth = m.buttonWidth * 3 / 2;
  const UgElementHandle info = ugAddTextGadget(d.panel, m.margin, height - m.margin - m.rowHeight,
                                               pw - buttonWidth - 2 * m.gap, m.rowHeight,
                                               cropText(picture.crop).c_str(), 0, nullptr);
  const UgElementHandle wholeButton = ugAddTextButton(d.panel, width - m.margin - buttonWidth, height - m.margin - m.rowHeight,
                                                      buttonWidth, m.rowHeight, u"Whole picture", 0, nullptr);
  if (!view) {
    hostDialogClose(&d);
    return -1;
  }
  // From here the gadget holds the picture and its current crop; the local one has been moved from
  // and must not be read again.
  view->picture = std::move(picture);
  guiDrawGadget(view);

  DialogSteps steps;
  steps.gadget = [&](const UgMessage& msg) {
    if (msg.gadget.element == wholeButton) {
      view->picture.crop = clampCrop(whole, view->picture);
      guiDrawGadget(view);
    }
    // Runs for every gadget message that arrives, so the numbers follow the crop in the view as
    // well as the button. Returning false keeps the dialog open: a gadget never confirms the crop.
    ugChangeElement(d.panel, info, kUgAttrText, reinterpret_cast<intptr_t>(cropText(view->picture.crop).c_str()), 1);
    return false;
  };
  steps.answer = [&](const GuiAnswer& scripted) {
    if (scripted.verb != "crop" || scripted.args.size() != 4) return false;
    // std::atoi gives 0 for text that is not a number, and the clamp then raises a width or height
    // of 0 to the minimum.
    view->picture.crop = clampCrop({std::atoi(scripted.args[0].c_str()), std::atoi(scripted.args[1].c_str()),
                                    std::atoi(scripted.args[2].c_str()), std::atoi(scripted.args[3].c_str())},
                                   view->picture);
    return true;
  };
  const bool confirmed = hostRunDialog(&d, steps);
  // Copied out before closing, because the view belongs to the dialog.
  const GuiRect crop = view->picture.crop;
  hostDialogClose(&d);
  record->confirmed = confirmed ? 1 : 0;
  if (confirmed) {
    record->left = static_cast<int16_t>(crop.x);
    record->top = static_cast<int16_t>(crop.y);
    record->width = static_cast<int16_t>(crop.w);
    record->height = static_cast<int16_t>(crop.h);
  }
  return 0;
}

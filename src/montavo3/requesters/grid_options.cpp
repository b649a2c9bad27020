// The snapping options: the position grid, the size grid and the angle steps, each
// switched on by a check box and set by sliders. Every change is stored at once so
// that the editor works with it; Cancel puts back the values the requester opened
// with, OK and closing the window keep the new ones.
#include "host/ug.h"
#include "host/ureq.h"
#include "montavo3.h"
#include "requesters/option_requester.h"
#include "requesters/option_requesters.h"

namespace {

enum GridRow : int32_t {
  kGridOnRow, kGridXRow, kGridYRow, kSizeGridOnRow, kSizeXRow, kSizeYRow, kAngleOnRow,
  kAngleStepRow, kGridRows,
};

struct GridOptions {
  int32_t gridOn, sizeGridOn, angleSnapOn;
  int16_t gridStepX, gridStepY, sizeStepX, sizeStepY;
  int32_t angleStep;
};

GridOptions takeOptions(const Composition& c) {
  return {c.gridOn, c.sizeGridOn, c.angleSnapOn, c.gridStepX, c.gridStepY,
          c.sizeStepX, c.sizeStepY, c.angleStep};
}

void putOptions(Composition* c, const GridOptions& o) {
  c->gridOn = o.gridOn;
  c->sizeGridOn = o.sizeGridOn;
  c->angleSnapOn = o.angleSnapOn;
  c->gridStepX = o.gridStepX;
  c->gridStepY = o.gridStepY;
  c->sizeStepX = o.sizeStepX;
  c->sizeStepY = o.sizeStepY;
  c->angleStep = o.angleStep;
}

// Size steps are even: their sliders count in pairs of pixels.
void storeRow(OperatorState* state, int32_t row, int32_t value) {
  Composition& c = state->composition;
  const auto step = static_cast<int16_t>(value);
  switch (row) {
    case kGridOnRow: c.gridOn = value; break;
    case kGridXRow: c.gridStepX = step; break;
    case kGridYRow: c.gridStepY = step; break;
    case kSizeGridOnRow: c.sizeGridOn = value; break;
    case kSizeXRow: c.sizeStepX = static_cast<int16_t>(2 * value); break;
    case kSizeYRow: c.sizeStepY = static_cast<int16_t>(2 * value); break;
    case kAngleOnRow: c.angleSnapOn = value; break;
    case kAngleStepRow: c.angleStep = value; break;
    default: break;
  }
}

OptionRow checkRow(int32_t label, int32_t flag, char key) {
  OptionRow row{label, isSet(flag) ? 1 : 0, 0};
  row.shortcut = static_cast<uint32_t>(key);
  return row;
}

OptionRow sliderRow(int32_t label, int32_t value, int32_t minimum, int32_t maximum, char key) {
  OptionRow row{label, value, kUgSliderValueText};
  row.kind = kOptionSlider;
  row.minimum = minimum;
  row.maximum = maximum;
  row.shortcut = static_cast<uint32_t>(key);
  return row;
}

OptionRow sizeStepRow(int32_t label, int32_t step, char key) {
  OptionRow row = sliderRow(label, step / 2, 1, 50, key);
  row.flags = kUgSliderCallbackText;
  row.valueCallback = sizeStepCallback;
  return row;
}

}  // namespace

int32_t sizeStepCallback(int32_t value) { return value * 2; }

void editGridOptions(OperatorState* state) {
  Composition& c = state->composition;
  const GridOptions opened = takeOptions(c);
  OptionRequest r{};
  r.title = 600;
  r.flags = kUreqOkCancel;
  r.layout = kOptionWide;
  r.rowCount = kGridRows;
  r.changed = storeRow;
  r.rows[kGridOnRow] = checkRow(700, c.gridOn, 'p');
  r.rows[kGridXRow] = sliderRow(701, c.gridStepX, 2, 100, '1');
  r.rows[kGridYRow] = sliderRow(702, c.gridStepY, 2, 100, '2');
  r.rows[kSizeGridOnRow] = checkRow(703, c.sizeGridOn, 's');
  r.rows[kSizeXRow] = sizeStepRow(704, c.sizeStepX, '3');
  r.rows[kSizeYRow] = sizeStepRow(705, c.sizeStepY, '4');
  r.rows[kAngleOnRow] = checkRow(706, c.angleSnapOn, 'r');
  r.rows[kAngleStepRow] = sliderRow(707, c.angleStep, 2, 45, '5');
  int32_t clicked = 0;
  // Only Cancel takes the changes back: closing the window keeps them, as OK does.
  if (runOptionRequest(state, &r, &clicked) == kOptionCancelled) putOptions(&c, opened);
}

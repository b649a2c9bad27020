/*
 * Fills a zeroed two-button record, runs the host's text requester and reduces its outcome to a
 * bool.
 */
#include "entry/yes_no_question.h"

#include "host/res.h"
#include "host/ureq.h"
#include "montavo3.h"

namespace {

constexpr int32_t kTitleString = 10;

}  // namespace

bool askYesNo(OperatorState* state, const XChar* text, const XChar* text2) {
  UreqTextRecord record{};
  record.title = resGetString(state->editor.strings, kTitleString);
  record.text = text;
  record.text2 = text2;
  record.flags = kUreqTextTwoButtons | kUreqTextQuestion;
  // The answer is read only if the request returned 0, and only 1 means Yes.
  return ureqTextRequest(&record) == 0 && record.answer == 1;
}

#include "requesters/option_requesters.h"
#include "requesters/remembered_answers.h"

RememberedAnswers gAnswers;

void resetRememberedAnswers() {
  gAnswers = RememberedAnswers{};
}

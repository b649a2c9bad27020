/*
 * Restores the paste answers to the defaults in RememberedAnswers' member initialisers.
 */
#include "montavo3.h"
#include "requesters/option_requesters.h"

void resetRememberedAnswers(OperatorState* state) {
  state->answers = RememberedAnswers{};
}

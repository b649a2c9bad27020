// The editor's option requesters, each returning the user's answer.
#pragma once

#include <cstdint>

struct OperatorState;

// The remembered answers of the paste requesters back to their starting values.
void resetRememberedAnswers(OperatorState* state);
// How to adapt a composition to a shorter (longer) effect: 1, 2 or 3; 3 on failure.
int32_t askShorterEffect(OperatorState* state);
int32_t askLongerEffect(OperatorState* state);

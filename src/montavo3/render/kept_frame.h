// The fields of full-size renders. A progressive frame is asked for twice with one
// field number (once for each parity): the whole frame composed for the first call is
// kept in the render state and the second field is cut from it.
#pragma once

#include <cstdint>

#include "host/op.h"

struct OperatorState;

// The field of the given parity (0 even rows, 1 odd) of the whole frame at fieldNumber;
// null (logged) when there is no picture.
Image* renderFullField(OperatorState* state, uint32_t fieldNumber, int32_t parity);

// Drops the kept frame: the render ends, a new one is prepared, or the editor may
// change the composition.
void releaseKeptFrame(OperatorState* state);

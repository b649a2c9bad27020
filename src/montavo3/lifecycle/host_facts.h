// Learning the host's facts, creating the operator's folders, checking sources and
// making the border brush: the steps that opening the editor and preparing a render
// share.
#pragma once

#include <cstdint>
#include <string>

#include "composition.h"
#include "host/tx.h"
#include "operator.h"

struct OperatorState;

struct ResImageTable;

// The host's home folder from KVHOME into state->home (empty when it is not set): the
// one place the operator reads its environment.
void takeHostHome(OperatorState* state);
// Operator handle, storyboard use (and this instance's place on the storyboard),
// settings path, frame size and aspect, effect length, the de-interlace flag. The
// editor takes the frame size from the host's field picture, a render from the
// project's format. 0, or -1 (logged).
int32_t readHostFacts(OperatorState* state, const OperatorContext* context, bool forEditor);
// The operator's folders below KVHOME; existing ones are fine. 0, or -1 (warning).
int32_t createOperatorDirs(const OperatorState* state);
// Replaces sources that no longer exist: a lost clip by the first scene, a lost
// image or animation by a colour area, a lost border image by a colour border, a
// lost mask by none. 0 when nothing changed, -1 when something was replaced.
int32_t checkSources(OperatorState* state);

// What a source that is gone turns into.
enum class LostSource : int32_t {
  kColourArea,  // a layer: a colour area with uncropped, free-aspect timed keys
  kGreenArea,   // archives: a green colour area (background) with its keys as they are;
                // the host's video counts as lost outside storyboard use
};
// checkSources' tests of the background and of one layer; true when it had to change.
bool checkBackgroundSource(const std::string& home, Composition& c, LostSource lost);
bool checkLayerSources(const std::string& home, Layer* layer, LostSource lost);
// True when the animation's file below KVHOME can be opened for reading.
bool animFileExists(const std::string& home, const TxName* name);
// render.borderBrush from image 109 of the table: 0 where the resource pixel word
// is 255, 255 elsewhere. 0, or -1 (logged).
int32_t makeBorderBrush(OperatorState* state, ResImageTable* images);
// module.hostPreviewWidth and hostPreviewHeight from the host's preview picture.
// 0, or -1 (logged).
int32_t readHostPreviewSize(OperatorState* state);
// module.renderBackgroundAnim for an animation background (none otherwise). 0, or
// -1 (logged) when it cannot be opened.
int32_t openRenderBackgroundAnim(OperatorState* state);
void closeRenderBackgroundAnim(OperatorState* state);
// Every layer freed and nothing selected.
void releaseComposition(OperatorState* state);
void releaseBorderBrush(OperatorState* state);

// The preview picture every composition starts from, and the plain pixel copies and
// fills the preview draws with.
#pragma once

#include <cstdint>

#include "host/op.h"
#include "render/background_fit.h"

struct PreviewGeometry;

// A new previewWidth x previewHeight type-1 picture of pixel aspect 1000 filled with
// the GUI's backdrop colour; null (logged) when it cannot be had.
Image* newPreviewPicture(const PreviewGeometry& geometry);
// The frame area of the preview: the picture divided by the zoom, at the inset.
FitArea frameArea(const PreviewGeometry& geometry);
// Sets the area's pixels (clipped to the picture) to the word.
void fillArea(Image* picture, FitArea area, uint32_t word);
// Copies the source's pixels as they are (no blending) with its top-left corner at
// (x, y), clipped to the picture.
void copyPictureAt(const Image* source, Image* picture, int32_t x, int32_t y);
// Fills what lies outside the area with the backdrop colour again.
void clearAroundArea(Image* picture, FitArea area);

// The pixel kernel of a title picture.
#pragma once

#include <cstdint>

#include "media/view.h"
#include "ut/title_style.h"

// The face over its shadow for one pixel: each colour's alpha scaled by its coverage,
// the shadow seen only where the face leaves room; colour bytes are the alpha-weighted
// mean of the two. No coverage at all gives transparent black.
uint32_t titlePixel(uint32_t faceCoverage, uint32_t shadowCoverage, const TitleColours& colours);
// Rows rowBegin .. rowEnd - 1 of a type-1 picture from two 8-bit coverage views of its size.
void paintTitleRows(const PixelView& face, const PixelView& shadow, const TitleColours& colours,
                    const PixelView& picture, int32_t rowBegin, int32_t rowEnd);

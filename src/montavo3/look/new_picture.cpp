/*
 * Makes the pictures for the look operations: allocation, clearing and scaling each hand back null
 * on failure, already logged with the purpose and the size, so callers need only pass the null on.
 */
#include "look/new_picture.h"

#include <cstring>

#include "operator_log.h"

Image* newUnclearedPicture(int32_t width, int32_t height, int32_t type, const char* purpose) {
  Image* picture = opAllocImage(width, height, type, 0);
  if (!picture) MO3_ERROR("cannot make the %s (%d x %d)", purpose, width, height);
  return picture;
}

Image* newPicture(int32_t width, int32_t height, int32_t type, const char* purpose) {
  Image* picture = newUnclearedPicture(width, height, type, purpose);
  // The stride times the height also covers padding at the row ends; the product is formed in
  // size_t, not int.
  if (picture)
    std::memset(picture->data, 0, static_cast<size_t>(picture->lineStride) * static_cast<size_t>(height));
  return picture;
}

// The scaler writes every pixel of the picture it scales into.
Image* resampledPicture(const Image* source, int32_t width, int32_t height, const char* purpose) {
  Image* picture = newUnclearedPicture(width, height, source->type, purpose);
  if (picture && opScaleImage(source, picture, 0) != 0) {
    MO3_ERROR("cannot scale the %s to %d x %d", purpose, width, height);
    // The source is left alone, so only the new picture is released here.
    opFreeImage(picture);
    return nullptr;
  }
  return picture;
}

void freePictures(std::initializer_list<Image*> pictures) {
  for (Image* picture : pictures)
    if (picture) opFreeImage(picture);
}

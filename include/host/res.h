// Host resource tables.
//
// An application's texts and pictures, loaded by name from the host installation
// and addressed by number. Texts and pictures handed out belong to their table and
// stay valid until it is freed.
#pragma once

#include <cstdint>

#include "host/xc.h"

struct ResStringTable;  // opaque
struct ResImageTable;   // opaque

// A resource bitmap: width x height 32-bit words row by row, no padding, each word
// 0xRRGGBBAA. opConvertImage turns a kImageWrapper around these pixels into a
// type-1 picture.
struct ResImage {
  int32_t width;
  int32_t height;
  uint32_t* pixels;
};

// Null when the table cannot be loaded.
ResStringTable* resLoadStrings(const char* name);
ResImageTable* resLoadImages(const char* name);
// Null when the table has no such number.
const XChar* resGetString(ResStringTable* table, int32_t number);
const ResImage* resGetImage(ResImageTable* table, int32_t number);
void resFreeStrings(ResStringTable* table);
// Also frees every scaled copy made by ugGetScaledResImage2 from this table.
void resFreeImages(ResImageTable* table);

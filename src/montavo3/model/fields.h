// The stored fields of the composition, a layer and a key, described once.
//
// The settings file, the archives and the JSON form all walk these tables: each
// row gives a field's name (also its JSON name), how it is stored, the first file
// version that holds it, what an older file leaves in it, and the values accepted
// on import. Rows are in file order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

enum class FieldType : uint8_t {
  Int32,    // 4 bytes, signed
  UInt32,   // 4 bytes, unsigned
  Int16,    // 2 bytes, signed
  Float64,  // 8 bytes, IEEE double
  Colour,   // 4 bytes, a YUVA word
  Media,    // 112-byte media name record
  Text,     // `chars` 16-bit characters
  Style,    // 1360-byte text style record
};

enum class Absent : uint8_t {
  Value,  // an older file leaves absentValue
  Keep,   // an older file leaves what the field held before reading
  Copy,   // an older file leaves a copy of the field at copyOffset of the same record
};

struct FieldDef {
  const char* name;
  FieldType type;
  uint32_t offset;
  uint16_t chars;  // Text only
  uint8_t since;
  Absent absent;
  int32_t absentValue;
  uint32_t copyOffset;
  int64_t min, max;  // accepted on import (numbers only)
};

constexpr uint32_t kSettingsVersion = 8;

std::span<const FieldDef> compositionFields();
std::span<const FieldDef> layerFields();
std::span<const FieldDef> keyFields();

// Bytes one field takes in a file.
size_t fieldBytes(const FieldDef& field);
// Bytes the fields of a table present in file version `version` take.
size_t recordBytes(std::span<const FieldDef> fields, uint32_t version);

// Reads a record's fields present in `version` from the reader into `record`, and
// gives the absent ones their older-file values. Texts end in a terminator.
struct ByteReader;
struct ByteWriter;
void readFields(std::span<const FieldDef> fields, uint32_t version, ByteReader* in, void* record);
void writeFields(std::span<const FieldDef> fields, const void* record, ByteWriter* out);

// The stored fields of the composition, a layer and a key, described once.
//
// The settings file, the archives, the JSON form and undo all walk these tables:
// each row gives a field's name (also its JSON name), how it is stored, the first file
// version that holds it, what an older file leaves in it, the values accepted on
// import, and whether undo keeps it. Rows are in file order. Archives store a subset of the same rows in the
// same order, with versions of their own and some values relative to the project.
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

// What an archive stores a number relative to, so that it can be loaded into a
// project of another frame size and effect length: the 64-bit ratio whole / value,
// read back as whole / ratio truncated toward zero. A ratio of 0.0 or an infinity
// reads back as 0.
enum class RelativeTo : uint8_t {
  None,          // stored as the settings file stores it
  FrameWidth,    // positions and sizes; a value of 0 gives an infinity
  FrameHeight,
  EffectFrames,  // layer start and end; a value of 0 is stored as 0.0
  LayerSpan,     // key times after the layer's start; a value of 0 is stored as 0.0
  SourceWidth,   // crop; a value of 0 is stored as 0.0, and -1.0 stands for no crop
  SourceHeight,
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
  int64_t min, max;       // accepted on import (numbers only)
  uint8_t archiveSince;   // first archive version that holds the field; 0: not archived
  RelativeTo relativeTo;  // how archives store it
  bool undone;            // composition rows: an undo snapshot keeps and restores it
};

constexpr uint32_t kSettingsVersion = 8;
constexpr uint32_t kArchiveVersion = 4;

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
// Copies the rows of a table that undo keeps from one record to another of the
// same kind.
void copyUndoneFields(std::span<const FieldDef> fields, const void* from, void* to);

// The wholes of the relative values, in the project that writes or reads an archive.
struct ArchiveWholes {
  int32_t frameWidth, frameHeight;
  int32_t effectFrames;
  int32_t layerSpan;  // endFrame - startFrame + 1
  int32_t sourceWidth, sourceHeight;  // 0 for a source without a size
};

// The same walks over the archived rows of a table, in archive version `version`.
size_t archiveRecordBytes(std::span<const FieldDef> fields, uint32_t version);
void readArchiveFields(std::span<const FieldDef> fields, uint32_t version, const ArchiveWholes& wholes,
                       ByteReader* in, void* record);
void writeArchiveFields(std::span<const FieldDef> fields, const void* record, const ArchiveWholes& wholes,
                        ByteWriter* out);

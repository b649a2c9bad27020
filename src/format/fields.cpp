/*
 * Turns composition, layer and keyframe records into bytes and back, driven by three tables that
 * give each field's type, offset and first version. The same tables serve two formats: the
 * settings file, which stores plain values, and the archive, which leaves some rows out and stores
 * sizes, positions and times as ratios to a whole. Rows are handled in table order, so that order
 * is the byte order in both formats. A field that an older file lacks takes no bytes from the
 * input and is filled by the row's absent rule instead.
 */
#include "format/fields.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "composition.h"
#include "format/byte_io.h"

namespace {

constexpr int64_t kI32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kI32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kU32Max = std::numeric_limits<uint32_t>::max();
constexpr int64_t kI16Min = std::numeric_limits<int16_t>::min();
constexpr int64_t kI16Max = std::numeric_limits<int16_t>::max();

// Every row is archived from archive version 1 unless marked otherwise.
constexpr FieldDef row(const char* name, FieldType type, uint32_t offset, uint8_t since = 1, int64_t lo = 0,
                       int64_t hi = 0, uint16_t chars = 0) {
  // Unless a wrapper below changes it, a row missing from an old file becomes 0, is archived as a
  // plain value and is not copied by copyUndoneFields. Each wrapper takes the row by value and
  // returns the altered copy, so they can be nested.
  return {name, type, offset, chars, since, Absent::Value, 0, 0, lo, hi, 1, RelativeTo::None, false};
}
constexpr FieldDef i32(const char* name, uint32_t offset, uint8_t since = 1,
                       int64_t lo = kI32Min, int64_t hi = kI32Max) {
  return row(name, FieldType::Int32, offset, since, lo, hi);
}
constexpr FieldDef u32(const char* name, uint32_t offset, uint8_t since = 1) {
  return row(name, FieldType::UInt32, offset, since, 0, kU32Max);
}
constexpr FieldDef i16(const char* name, uint32_t offset, uint8_t since = 1) {
  return row(name, FieldType::Int16, offset, since, kI16Min, kI16Max);
}
constexpr FieldDef colour(const char* name, uint32_t offset) {
  return row(name, FieldType::Colour, offset, 1, 0, kU32Max);
}
constexpr FieldDef media(const char* name, uint32_t offset) { return row(name, FieldType::Media, offset); }
constexpr FieldDef text(const char* name, uint32_t offset, uint16_t chars) {
  return row(name, FieldType::Text, offset, 1, 0, 0, chars);
}
constexpr FieldDef absentAs(FieldDef f, int32_t value) {
  f.absent = Absent::Value;
  f.absentValue = value;
  return f;
}
// The record keeps what it held before the read, so the caller must have put something sensible
// there.
constexpr FieldDef absentKeeps(FieldDef f) {
  f.absent = Absent::Keep;
  return f;
}
// The offset is that of another field in the same record. It must be a four-byte field that
// already has its value when this row is reached, because the copy is made from the record and not
// from the file.
constexpr FieldDef absentCopies(FieldDef f, uint32_t offset) {
  f.absent = Absent::Copy;
  f.copyOffset = offset;
  return f;
}
// Version 0 is the mark by which the archive reader, writer and size count pass over a row.
constexpr FieldDef settingsOnly(FieldDef f) {
  f.archiveSince = 0;
  return f;
}
constexpr FieldDef archivedFrom(FieldDef f, uint8_t version) {
  f.archiveSince = version;
  return f;
}
// Affects the archive alone, where the row becomes an eight-byte ratio; the settings file still
// holds the plain number.
constexpr FieldDef relative(FieldDef f, RelativeTo to) {
  f.relativeTo = to;
  return f;
}
constexpr FieldDef undone(FieldDef f) {
  f.undone = true;
  return f;
}

#define C(field) offsetof(Composition, field)
#define L(field) offsetof(Layer, field)
#define K(field) offsetof(Keyframe, field)

// formatVersion must stay the first row, because parseSettings takes the version from the first
// four bytes of the file. A new row needs a since above the versions already in use, or older
// files would be read out of step from that row on. For example, a version 2 file has no
// angleStep, so the field becomes 10 and no bytes are consumed.
const FieldDef kCompositionFields[] = {
    undone(settingsOnly(u32("formatVersion", C(formatVersion)))),
    settingsOnly(absentCopies(u32("effectFrames", C(storedEffectFrames), 8), C(effectFrames))),
    settingsOnly(absentAs(i32("fastPreview", C(fastPreview), 4), 1)),
    settingsOnly(absentAs(i32("showLayerNumbers", C(showLayerNumbers), 4), 1)),
    settingsOnly(i32("gridOn", C(gridOn), 3)),
    settingsOnly(i32("sizeGridOn", C(sizeGridOn), 3)),
    settingsOnly(i32("angleSnapOn", C(angleSnapOn), 3)),
    settingsOnly(absentAs(i16("gridStepX", C(gridStepX), 3), 10)),
    settingsOnly(absentAs(i16("gridStepY", C(gridStepY), 3), 10)),
    settingsOnly(absentAs(i16("sizeStepX", C(sizeStepX), 3), 10)),
    settingsOnly(absentAs(i16("sizeStepY", C(sizeStepY), 3), 10)),
    settingsOnly(absentAs(i32("angleStep", C(angleStep), 3), 10)),
    undone(settingsOnly(absentKeeps(i32("editMode", C(editMode), 2, 1, 6)))),
    settingsOnly(i32("selectedLayer", C(selectedLayer), 2)),
    settingsOnly(i32("selectedKey", C(selectedKey), 2)),
    undone(settingsOnly(u32("compositionId", C(compositionId)))),
    undone(i32("backgroundType", C(backgroundType), 1, 1, 5)),
    undone(i32("backgroundFit", C(backgroundFit), 1, 1, 3)),
    undone(u32("tileScale", C(tileScale))),
    undone(i16("panX", C(panX))),
    undone(i16("panY", C(panY))),
    undone(i32("backgroundClipId", C(backgroundClipId))),
    undone(media("backgroundImageName", C(backgroundImageName))),
    undone(i32("backgroundImageChosen", C(backgroundImageChosen))),
    undone(media("backgroundAnimName", C(backgroundAnimName))),
    undone(i32("backgroundAnimChosen", C(backgroundAnimChosen))),
    undone(colour("backgroundColour", C(backgroundColour))),
};

// shadowBlur has to come after softEdge: a version 5 settings file has no shadowBlur, and the row
// then copies the softEdge that was read just before it. The since number counts settings versions
// and archivedFrom counts archive versions, so shadowBlur is 6 in one and 3 in the other.
const FieldDef kLayerFields[] = {
    settingsOnly(u32("layerId", L(layerId))),
    i32("sourceType", L(sourceType), 1, 1, 5),
    i32("sourceClipId", L(sourceClipId)),
    media("imageName", L(imageName)),
    i32("imageChosen", L(imageChosen)),
    media("animName", L(animName)),
    i32("animChosen", L(animChosen)),
    colour("fillColour", L(fillColour)),
    i32("captionOn", L(captionOn)),
    i32("captionFitWidth", L(captionFitWidth), 2),
    text("captionText", L(captionText), kCaptionTextChars),
    i32("captionPosition", L(captionPosition), 1, 1, 5),
    text("captionFont", L(captionFont), kCaptionFontChars),
    i32("captionSize", L(captionSize)),
    absentAs(i32("captionWidthPercent", L(captionWidthPercent), 2), 100),
    row("captionStyle", FieldType::Style, L(captionStyle)),
    i32("borderOn", L(borderOn)),
    i32("borderType", L(borderType), 1, 1, 2),
    colour("borderColour", L(borderColour)),
    media("borderImageName", L(borderImageName)),
    i32("borderImageChosen", L(borderImageChosen)),
    i32("borderWidth", L(borderWidth)),
    i32("softEdge", L(softEdge)),
    archivedFrom(absentCopies(i32("shadowBlur", L(shadowBlur), 6), L(softEdge)), 3),
    archivedFrom(i32("reservedWord", L(reservedWord), 6), 3),
    settingsOnly(absentAs(i32("showPicture", L(showPicture), 6), 1)),
    i32("shadowOn", L(shadowOn)),
    colour("shadowColour", L(shadowColour)),
    i32("shadowDirection", L(shadowDirection), 1, 1, 8),
    i32("shadowDistance", L(shadowDistance)),
    archivedFrom(absentAs(i32("shadowFollowsOpacity", L(shadowFollowsOpacity), 7), 1), 4),
    i32("maskOn", L(maskOn)),
    media("maskName", L(maskName)),
    i32("maskChosen", L(maskChosen)),
    archivedFrom(i32("screenBlend", L(screenBlend), 5), 2),
    relative(i32("startFrame", L(startFrame)), RelativeTo::EffectFrames),
    relative(i32("endFrame", L(endFrame)), RelativeTo::EffectFrames),
};

// The rows add up to 60 bytes in the settings file, and kKeyBytes in the settings reader repeats
// that sum, so adding a row or changing a type means changing it too.
const FieldDef kKeyFields[] = {
    i32("kind", K(kind), 1, 1, 2),
    relative(i16("x", K(x)), RelativeTo::FrameWidth),
    relative(i16("y", K(y)), RelativeTo::FrameHeight),
    relative(i32("frame", K(frame)), RelativeTo::LayerSpan),
    i32("segmentType", K(segmentType), 1, 1, 2),
    i32("easeOut", K(easeOut), 1, 1, 4),
    i32("easeIn", K(easeIn), 1, 1, 4),
    relative(i16("cropLeft", K(cropLeft)), RelativeTo::SourceWidth),
    relative(i16("cropTop", K(cropTop)), RelativeTo::SourceHeight),
    relative(i16("cropRight", K(cropRight)), RelativeTo::SourceWidth),
    relative(i16("cropBottom", K(cropBottom)), RelativeTo::SourceHeight),
    relative(i16("width", K(width)), RelativeTo::FrameWidth),
    relative(i16("height", K(height)), RelativeTo::FrameHeight),
    i32("keepAspect", K(keepAspect)),
    i32("opacity", K(opacity), 1, 0, 255),
    row("angle", FieldType::Float64, K(angle)),
    i32("turnDirection", K(turnDirection)),
    u32("extraTurns", K(extraTurns)),
};

#undef C
#undef L
#undef K

}  // namespace

std::span<const FieldDef> compositionFields() { return kCompositionFields; }
std::span<const FieldDef> layerFields() { return kLayerFields; }
std::span<const FieldDef> keyFields() { return kKeyFields; }

// The size holds for the settings file and for the record in memory alike, which lets
// copyUndoneFields use it for its memcpy. Int32, UInt32 and Colour fall to the default of 4.
size_t fieldBytes(const FieldDef& field) {
  switch (field.type) {
    case FieldType::Int16: return 2;
    case FieldType::Float64: return 8;
    case FieldType::Media: return kMediaNameBytes;
    case FieldType::Text: return 2u * field.chars;
    case FieldType::Style: return kCaptionStyleBytes;
    default: return 4;
  }
}

// Counts just the rows a file of this version holds. A version 6 layer is 4 bytes shorter than a
// version 7 one, which adds shadowFollowsOpacity.
size_t recordBytes(std::span<const FieldDef> fields, uint32_t version) {
  size_t total = 0;
  for (const FieldDef& f : fields)
    if (version >= f.since) total += fieldBytes(f);
  return total;
}

namespace {

// A 16-bit field is widened with its sign, so a crop of -1 is still -1 when ratioOf tests for it.
// The memcpy avoids reading the record's raw bytes through a pointer of another type.
int32_t intAt(const FieldDef& f, const uint8_t* at) {
  if (f.type == FieldType::Int16) {
    int16_t v;
    std::memcpy(&v, at, 2);
    return v;
  }
  int32_t v;
  std::memcpy(&v, at, 4);
  return v;
}

// Narrows without a check for 16-bit fields, so the caller must pass a value that fits, as valueOf
// does by clamping.
void setIntAt(const FieldDef& f, uint8_t* at, int32_t v) {
  if (f.type == FieldType::Int16) {
    const auto v16 = static_cast<int16_t>(v);
    std::memcpy(at, &v16, 2);
  } else {
    std::memcpy(at, &v, 4);
  }
}

// What an older file leaves in a field it lacks.
void fillAbsent(const FieldDef& f, uint8_t* base) {
  if (f.absent == Absent::Keep) return;
  int32_t v = f.absentValue;
  // Reads the other field from the record being filled, always four bytes wide.
  if (f.absent == Absent::Copy) std::memcpy(&v, base + f.copyOffset, 4);
  setIntAt(f, base + f.offset, v);
}

// Must consume exactly the bytes that writeValue puts out for the same type, or each later field
// would be read from the wrong place. Nothing is reported here; the settings reader checks in->ok
// once the record is done.
void readValue(const FieldDef& f, ByteReader* in, uint8_t* at) {
  switch (f.type) {
    case FieldType::Int32:
    case FieldType::UInt32:
    case FieldType::Colour: {
      const auto v = static_cast<uint32_t>(in->le(4));
      std::memcpy(at, &v, 4);
      break;
    }
    case FieldType::Int16: {
      const auto v = static_cast<uint16_t>(in->le(2));
      std::memcpy(at, &v, 2);
      break;
    }
    case FieldType::Float64: {
      const uint64_t bits = in->le(8);
      std::memcpy(at, &bits, 8);
      break;
    }
    case FieldType::Media:
    case FieldType::Style:
      in->take(at, fieldBytes(f));
      break;
    case FieldType::Text: {
      auto* chars = reinterpret_cast<XChar*>(at);
      // All f.chars units are consumed even when the text ends earlier, since the field has a
      // fixed length in the file.
      for (uint16_t i = 0; i < f.chars; ++i) chars[i] = static_cast<XChar>(in->le(2));
      chars[f.chars - 1] = 0;  // a text from a file may lack its terminator
      break;
    }
  }
}

// The counterpart of readValue; a change to one type's layout has to be made in both.
void writeValue(const FieldDef& f, const uint8_t* at, ByteWriter* out) {
  switch (f.type) {
    case FieldType::Int32:
    case FieldType::UInt32:
    case FieldType::Colour: {
      uint32_t v;
      std::memcpy(&v, at, 4);
      out->le(v, 4);
      break;
    }
    case FieldType::Int16: {
      uint16_t v;
      std::memcpy(&v, at, 2);
      out->le(v, 2);
      break;
    }
    case FieldType::Float64: {
      uint64_t bits;
      std::memcpy(&bits, at, 8);
      out->le(bits, 8);
      break;
    }
    case FieldType::Media:
    case FieldType::Style:
      out->put(at, fieldBytes(f));
      break;
    case FieldType::Text: {
      const auto* chars = reinterpret_cast<const XChar*>(at);
      // Writes the whole buffer, including what lies behind the terminator, to keep the record
      // length fixed.
      for (uint16_t i = 0; i < f.chars; ++i) out->le(chars[i], 2);
      break;
    }
  }
}

double wholeOf(RelativeTo to, const ArchiveWholes& w) {
  switch (to) {
    case RelativeTo::FrameWidth: return w.frameWidth;
    case RelativeTo::FrameHeight: return w.frameHeight;
    case RelativeTo::EffectFrames: return w.effectFrames;
    case RelativeTo::LayerSpan: return w.layerSpan;
    case RelativeTo::SourceWidth: return w.sourceWidth;
    case RelativeTo::SourceHeight: return w.sourceHeight;
    default: return 0.0;
  }
}

bool isCrop(RelativeTo to) { return to == RelativeTo::SourceWidth || to == RelativeTo::SourceHeight; }

// The ratio is the whole divided by the value, not the reverse: x = 360 in a frame 720 wide is
// stored as 2.0, and loading it into a frame 1920 wide gives 960.
double ratioOf(const FieldDef& f, int32_t value, const ArchiveWholes& w) {
  // A crop of -1 is a marker and not a length, so it is stored as it is, whatever the source size.
  // For other fields -1 is an ordinary value and is divided like the rest.
  if (isCrop(f.relativeTo) && value == -1) return -1.0;
  const bool zeroStoredAsZero = f.relativeTo != RelativeTo::FrameWidth && f.relativeTo != RelativeTo::FrameHeight;
  // Fields measured against the frame size skip this shortcut, so their 0 is divided by and stored
  // as infinity. valueOf turns both forms back into 0.
  if (value == 0 && zeroStoredAsZero) return 0.0;
  return wholeOf(f.relativeTo, w) / value;
}

// Truncated toward zero and kept inside the field's type, so that a damaged ratio
// cannot make the conversion undefined.
int32_t valueOf(const FieldDef& f, double ratio, const ArchiveWholes& w) {
  // Any negative ratio counts as the crop marker, not just the exact -1.0 that ratioOf writes.
  if (isCrop(f.relativeTo) && ratio < 0.0) return -1;
  // Has to precede the division: 0 and infinity are the two stored forms of a zero value, and NaN
  // would pass through the clamp into an undefined cast.
  if (ratio == 0.0 || !std::isfinite(ratio)) return 0;
  // With a whole of 1000 and a ratio of 3.0 the quotient 333.33 becomes 333.
  const double v = std::trunc(wholeOf(f.relativeTo, w) / ratio);
  const double lo = f.type == FieldType::Int16 ? kI16Min : kI32Min;
  const double hi = f.type == FieldType::Int16 ? kI16Max : kI32Max;
  // The clamp comes before the cast because converting an out-of-range double is undefined. A
  // ratio of 0.001 against a width of 720 gives 720000, which a 16-bit field holds as 32767.
  return static_cast<int32_t>(std::clamp(v, lo, hi));
}

// A relative row takes 8 bytes whatever its type in memory, so a 16-bit x grows from 2 bytes to 8.
size_t archiveFieldBytes(const FieldDef& f) { return f.relativeTo == RelativeTo::None ? fieldBytes(f) : 8; }

}  // namespace

// Differs from recordBytes for the same table: a keyframe takes 60 bytes in the settings file but
// 112 in an archive, where nine of its rows are ratios.
size_t archiveRecordBytes(std::span<const FieldDef> fields, uint32_t version) {
  size_t total = 0;
  for (const FieldDef& f : fields)
    if (f.archiveSince != 0 && version >= f.archiveSince) total += archiveFieldBytes(f);
  return total;
}

// The version has to be brought into the known range beforehand, as parseSettings does with
// effectiveVersion. The reader is left just behind the record.
void readFields(std::span<const FieldDef> fields, uint32_t version, ByteReader* in, void* record) {
  auto* base = static_cast<uint8_t*>(record);
  for (const FieldDef& f : fields) {
    if (version < f.since) fillAbsent(f, base);
    else readValue(f, in, base + f.offset);
  }
}

// Writes every row whatever its since, so the output is always in the newest layout and must be
// labelled with the newest version.
void writeFields(std::span<const FieldDef> fields, const void* record, ByteWriter* out) {
  const auto* base = static_cast<const uint8_t*>(record);
  for (const FieldDef& f : fields) writeValue(f, base + f.offset, out);
}

// Both pointers must be records of the type the table describes; rows without the undone mark keep
// their value in the target.
void copyUndoneFields(std::span<const FieldDef> fields, const void* from, void* to) {
  const auto* source = static_cast<const uint8_t*>(from);
  auto* target = static_cast<uint8_t*>(to);
  for (const FieldDef& f : fields)
    if (f.undone) std::memcpy(target + f.offset, source + f.offset, fieldBytes(f));
}

// The wholes must be those of the composition being loaded into, not of the one that was saved;
// that is what rescales the values.
void readArchiveFields(std::span<const FieldDef> fields, uint32_t version, const ArchiveWholes& wholes,
                       ByteReader* in, void* record) {
  auto* base = static_cast<uint8_t*>(record);
  for (const FieldDef& f : fields) {
    // Neither consumes bytes nor fills in a default, so these fields keep what the caller left in
    // the record.
    if (f.archiveSince == 0) continue;
    if (version < f.archiveSince) {
      fillAbsent(f, base);
    } else if (f.relativeTo == RelativeTo::None) {
      readValue(f, in, base + f.offset);
    } else {
      // The ratio travels as the bit pattern of a double in a 64-bit little-endian integer.
      const uint64_t bits = in->le(8);
      double ratio;
      std::memcpy(&ratio, &bits, 8);
      setIntAt(f, base + f.offset, valueOf(f, ratio, wholes));
    }
  }
}

// Puts out the newest archive layout, with the same skips and the same choice between plain value
// and ratio as readArchiveFields.
void writeArchiveFields(std::span<const FieldDef> fields, const void* record, const ArchiveWholes& wholes,
                        ByteWriter* out) {
  const auto* base = static_cast<const uint8_t*>(record);
  for (const FieldDef& f : fields) {
    if (f.archiveSince == 0) continue;
    if (f.relativeTo == RelativeTo::None) {
      writeValue(f, base + f.offset, out);
      continue;
    }
    const double ratio = ratioOf(f, intAt(f, base + f.offset), wholes);
    uint64_t bits;
    std::memcpy(&bits, &ratio, 8);
    out->le(bits, 8);
  }
}

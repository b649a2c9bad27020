// Composition archives: the background and every layer.
#include <cstring>
#include <string>
#include <vector>

#include "archives/archive_change.h"
#include "archives/archive_files.h"
#include "archives/archive_format.h"
#include "archives/archives.h"
#include "archives/motion_copy.h"
#include "format/fields.h"
#include "host/res.h"
#include "host/ureq.h"
#include "key_nodes.h"
#include "lifecycle/host_facts.h"
#include "model/layers.h"
#include "montavo3.h"
#include "operator_log.h"

namespace {

constexpr int32_t kLoadTitle = 1000;
constexpr int32_t kReuseQuestion = 1008;

// The layout is a four-byte version, the composition's fields, a four-byte layer count and then
// the layer records in list order. loadCompositionArchive reads the same sequence, so the two must
// change together.
int32_t writeComposition(OperatorState* state, ByteWriter* out) {
  const Composition& c = state->composition;
  out->le(kArchiveVersion, 4);
  writeArchiveFields(compositionFields(), &c, ArchiveWholes{}, out);
  out->le(static_cast<uint32_t>(lstCount(&c.layers)), 4);
  // A layer that cannot be written ends the save before saveArchive touches the file.
  for (ListNode* n = lstFirst(&c.layers); n; n = lstNext(n))
    if (writeArchiveLayer(state, asLayer(n), out) != 0) return -1;
  return 0;
}

// Whether the archive's layers are to be used again, in turn, for the layers beyond them.
bool askReuse(OperatorState* state, uint32_t archiveLayers, int32_t compositionLayers) {
  XChar text[512];
  const XChar* format = resGetString(state->editor.strings, kReuseQuestion);
  // A missing string gives an empty question instead of a null format.
  sxprintf(text, 512, format ? format : u"", static_cast<long>(archiveLayers), static_cast<long>(compositionLayers));
  UreqTextRecord record{};
  record.title = resGetString(state->editor.strings, kLoadTitle);
  record.text = text;
  record.flags = kUreqTextTwoButtons | kUreqTextQuestion;
  // A requester that fails counts as a no, and the load then goes on without reuse.
  return ureqTextRequest(&record) == 0 && record.answer == 1;
}

// Reads one layer record, in the span of the existing layer it is paired with (if any).
bool readLayer(OperatorState* state, ByteReader* in, uint32_t version, const Layer* partner,
               ListHeader* loaded, const char* path) {
  FrameSpan span{};
  if (partner) span = {partner->startFrame, partner->endFrame};
  Layer* layer = readArchiveLayer(state, in, version, partner ? &span : nullptr, path);
  if (!layer) return false;
  lstAddTail(loaded, &layer->link);
  return true;
}

// The archive's layers, or in mode 3 one for each existing layer it has (and, with
// reuse, for every existing layer, the archive's records read again from the first).
bool readLayers(OperatorState* state, const std::vector<uint8_t>& bytes, ByteReader* in,
                uint32_t version, uint32_t count,
                int32_t mode, bool reuse, ListHeader* loaded, const char* path) {
  const bool motion = mode == kLoadApplyMotion;
  // Stays null outside motion mode, so that each record keeps its own span there.
  ListNode* partner = motion ? lstFirst(&state->composition.layers) : nullptr;
  std::vector<size_t> records;
  // In motion mode reading stops when the existing layers run out: with 5 records and 3 layers,
  // only 3 records are read.
  for (uint32_t i = 0; i < count && (!motion || partner); ++i) {
    // The start of each record is kept so that the reuse loop can go back to it.
    records.push_back(in->pos);
    if (!readLayer(state, in, version, asLayer(partner), loaded, path)) return false;
    if (partner) partner = lstNext(partner);
  }
  // Goes on from the first layer still without a record. With 2 records and 5 layers, the loop
  // above serves the first two layers, and i = 0, 1, 2 then picks records 0, 1, 0 for the others.
  // Records are read again rather than copied because each reading is fitted to its partner's
  // span.
  for (size_t i = 0; reuse && !records.empty() && partner; ++i, partner = lstNext(partner)) {
    ByteReader again{bytes.data(), bytes.size(), records[i % records.size()]};
    if (!readLayer(state, &again, version, asLayer(partner), loaded, path)) return false;
  }
  return true;
}

// Copies field by field at the table's offsets, so whatever the table leaves out or marks with
// archiveSince 0 keeps the project's value. The source is checked after the copy because it is
// then the archive's.
void takeBackground(OperatorState* state, const Composition& archive) {
  auto* to = reinterpret_cast<uint8_t*>(&state->composition);
  const auto* from = reinterpret_cast<const uint8_t*>(&archive);
  for (const FieldDef& f : compositionFields())
    if (f.archiveSince != 0) std::memcpy(to + f.offset, from + f.offset, fieldBytes(f));
  checkBackgroundSource(state->home, state->composition, LostSource::kGreenArea);
}

// Takes over the loaded layers in every mode: they are either freed here or moved into the
// composition, and the caller has nothing left to free.
void placeLayers(OperatorState* state, int32_t mode, ListHeader* loaded) {
  Composition& c = state->composition;
  if (mode == kLoadApplyMotion) {
    ListNode* target = lstFirst(&c.layers);
    // Pairs by position, which matches the order in which readLayers built the list. Existing
    // layers beyond the loaded ones keep their keys.
    for (ListNode* n = lstFirst(loaded); n && target; n = lstNext(n), target = lstNext(target))
      applyMotion(state, asLayer(target), asLayer(n), kMotionDropsCrop);
    // applyMotion copied the keys, so the loaded layers are no longer needed.
    freeAllLayers(loaded);
    return;
  }
  if (mode == kLoadReplace) freeAllLayers(&c.layers);
  while (ListNode* n = lstFirst(loaded)) {
    // A layer has one link, so it must leave the loaded list before it joins the composition's.
    lstRemove(loaded, n);
    lstAddTail(&c.layers, n);
  }
}

}  // namespace

int32_t saveCompositionArchive(OperatorState* state) {
  return saveArchive(state, kCompositionArchive,
                     [state](ByteWriter* out) { return writeComposition(state, out); });
}

int32_t deleteCompositionArchive(OperatorState* state) {
  return deleteArchive(state, kCompositionArchive);
}

// Reads everything into archive and loaded first; the composition changes only after every record
// was read and startArchiveChange succeeded.
void loadCompositionArchive(OperatorState* state, int32_t mode) {
  if (mode != kLoadReplace && mode != kLoadAdd && mode != kLoadApplyMotion) {
    MO3_ERROR("no composition archive load mode %d", mode);
    return;
  }
  std::vector<uint8_t> bytes;
  std::string path;
  if (readChosenArchive(state, kCompositionArchive, &bytes, &path) != 0) return;
  ByteReader in{bytes.data(), bytes.size()};
  const uint32_t version = archiveReadVersion(static_cast<uint32_t>(in.le(4)));
  Composition archive{};
  readArchiveFields(compositionFields(), version, ArchiveWholes{}, &in, &archive);
  const auto count = static_cast<uint32_t>(in.le(4));
  // The count comes from the file, so it is held against the bytes left: with 1000 bytes left and
  // a smallest record of 100, a count above 10 is refused before any layer is read.
  if (!in.ok || count > in.left() / smallestArchiveLayer(version)) {
    MO3_ERROR("archive %s is cut short in its header", path.c_str());
    return;
  }
  const int32_t existing = lstCount(&state->composition.layers);
  // The user is asked only when the archive has some layers but fewer than the composition.
  const bool reuse = mode == kLoadApplyMotion && count > 0 && count < static_cast<uint32_t>(existing) &&
                     askReuse(state, count, existing);
  ListHeader loaded;
  lstInit(&loaded);
  if (!readLayers(state, bytes, &in, version, count, mode, reuse, &loaded,
      path.c_str()) || !startArchiveChange(state)) {
    freeAllLayers(&loaded);
    return;
  }
  // The background is taken in all three modes, also when layers are added or only lend their
  // motion.
  takeBackground(state, archive);
  placeLayers(state, mode, &loaded);
  finishArchiveChange(state, asLayer(lstFirst(&state->composition.layers)));
}

#include "media/clip_frames.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/picture_pool.h"
#include "core/session.h"
#include "media/convert.h"
#include "media/file_identity.h"
#include "media/lru.h"
#include "media/pattern.h"
#include "media/video.h"

namespace {

// Frames kept: a few, and one more for every source read, so that a frame stays
// until every layer showing it has been drawn for both renders of its moment.
constexpr size_t kCachedFrames = 6;
// Decoders of files whose frames refer to others hold a few frames of their own;
// such files beyond the first limit are closed (keeping their index) until they are
// read again. Files of frames that stand alone cost a descriptor and a read buffer,
// less than opening one again and seeking for every frame, and have a limit of their
// own.
constexpr int kOpenFiles = 4;
constexpr int kOpenStandAloneFiles = 64;

struct ClipFile {
  std::string path;
  std::optional<FileIdentity> identity;  // unset until the file is first looked at
  bool readable = false;
  uint64_t lastUse = 0;
  MediaVideo video;
  // The frame whose fields went last straight into a reader's pictures, and which
  // of its two (bit 1 << parity): a field asked for again, by a second layer showing
  // the clip, comes from the cache instead of a second conversion.
  int32_t directFrame = -1;
  int32_t directWidth = 0;
  unsigned directParities = 0;
};

// A frame's words, in a buffer of the picture pool: memory fresh from the system
// costs a page fault every 4 KB and a clearing nobody needs, as every word is written.
class FrameWords {
 public:
  FrameWords() = default;
  FrameWords(FrameWords&& other) noexcept { swap(other); }
  FrameWords& operator=(FrameWords&& other) noexcept {
    swap(other);
    return *this;
  }
  ~FrameWords() { keepPixelBuffer(data_, bytes_); }
  // Room for `count` words (what they hold is undefined); false when out of memory.
  bool resize(size_t count) {
    if (count * 4 == bytes_) return true;
    keepPixelBuffer(data_, bytes_);
    data_ = static_cast<uint32_t*>(takePixelBuffer(count * 4));
    bytes_ = data_ ? count * 4 : 0;
    return data_ != nullptr;
  }
  uint32_t* data() const { return data_; }

 private:
  void swap(FrameWords& other) {
    std::swap(data_, other.data_);
    std::swap(bytes_, other.bytes_);
  }
  uint32_t* data_ = nullptr;
  size_t bytes_ = 0;
};

struct CachedFrame {
  std::string source;
  int32_t frame = -1;  // -1 while the entry holds no frame
  int32_t width = 0;
  int32_t height = 0;
  uint64_t lastUse = 0;
  FrameWords words;
};

struct ClipReaderState {
  std::vector<std::unique_ptr<ClipFile>> files;
  std::vector<CachedFrame> frames;
  std::set<std::string> unknownPatterns;  // warned about once
  std::set<std::string> sources;          // every source read so far
  uint64_t clock = 0;
};
ClipReaderState gClips;

void forgetFrames(const std::string& source) {
  std::erase_if(gClips.frames, [&](const CachedFrame& f) { return f.source == source; });
}

void closeIdleFiles(const ClipFile* keep) {
  std::vector<ClipFile*> open[2];  // frames referring to others, frames standing alone
  for (auto& f : gClips.files)
    if (f.get() != keep && f->video.format) open[mediaVideoIntraOnly(&f->video) ? 1 : 0].push_back(f.get());
  const size_t limits[2] = {kOpenFiles, kOpenStandAloneFiles};
  for (int k = 0; k < 2; ++k) {
    std::sort(open[k].begin(), open[k].end(),
              [](const ClipFile* a, const ClipFile* b) { return a->lastUse > b->lastUse; });
    for (size_t i = limits[k] - 1; i < open[k].size(); ++i) mediaVideoClose(&open[k][i]->video);
  }
}

// The file's record, indexed again when the file changed since it was last read.
ClipFile* clipFile(const std::string& path) {
  auto found = std::find_if(gClips.files.begin(), gClips.files.end(),
                            [&](const auto& f) { return f->path == path; });
  ClipFile* file = found != gClips.files.end() ? found->get() : nullptr;
  if (!file) {
    gClips.files.push_back(std::make_unique<ClipFile>());
    file = gClips.files.back().get();
    file->path = path;
  }
  file->lastUse = ++gClips.clock;
  const FileIdentity now = fileIdentity(path);
  if (file->identity != now) {
    forgetFrames(path);
    mediaVideoClose(&file->video);
    file->video.times.clear();
    file->video.keys.clear();
    file->identity = now;
    file->readable = now.size >= 0 && mediaVideoOpen(&file->video, path, MediaAccess::kAnyFile) &&
                     mediaVideoIndex(&file->video);
    if (!file->readable) {
      const std::string why = file->video.failure;
      mediaVideoClose(&file->video);
      mediaWarn("cannot read clip", path, why);
    }
    closeIdleFiles(file);
  }
  return file;
}

const AVFrame* decodedFrame(ClipFile* file, int32_t frame) {
  if (!file->readable) return nullptr;
  if (!file->video.format) {
    if (!mediaVideoOpen(&file->video, file->path, MediaAccess::kAnyFile)) return nullptr;
    closeIdleFiles(file);
  }
  return mediaVideoFrameAt(&file->video, frame);
}

bool makeFrame(const std::string& source, int32_t frame, const PixelView& out) {
  if (isPatternSource(source)) {
    const PatternKind kind = patternKind(source);
    if (kind == PatternKind::kNone) return false;
    patternRows(kind, frame, out, 0, out.height);
    ++hostSession().framesDecoded;
    return true;
  }
  return mediaFrameToWords(decodedFrame(clipFile(source), frame), out);
}

// A file's frame at the field's size goes straight from the decoder into the field,
// the first time each of its fields is asked for: the decoder keeps the frame for the
// other field, so each row is converted once.
bool fieldStraightFromDecoder(ClipFile* file, int32_t frame, int32_t parity, const PixelView& field) {
  const unsigned bit = 1u << parity;
  const bool seen = file->directFrame == frame && file->directWidth == field.width;
  if (seen && (file->directParities & bit)) return false;
  if (!mediaFrameFieldToWords(decodedFrame(file, frame), parity, field)) return false;
  file->directParities = (seen ? file->directParities : 0u) | bit;
  file->directFrame = frame;
  file->directWidth = field.width;
  return true;
}

// The frame's words when they are kept, marked as just used; else null.
const uint32_t* cachedFrame(const std::string& source, int32_t frame, int32_t width, int32_t height) {
  for (CachedFrame& f : gClips.frames)
    if (f.frame == frame && f.width == width && f.height == height && f.source == source) {
      f.lastUse = ++gClips.clock;
      return f.words.data();
    }
  return nullptr;
}

}  // namespace

int32_t mediaClipLength(const std::string& source) {
  if (isPatternSource(source)) {
    if (patternKind(source) != PatternKind::kNone) return kClipEndless;
    if (gClips.unknownPatterns.insert(source).second) mediaWarn("unknown pattern", source);
    return 0;
  }
  const ClipFile* file = clipFile(source);
  return file->readable ? static_cast<int32_t>(file->video.times.size()) : 0;
}

const uint32_t* mediaClipFrame(const std::string& source, int32_t frame, int32_t width,
                               int32_t height) {
  if (frame < 0 || width <= 0 || height <= 0) return nullptr;
  if (const uint32_t* words = cachedFrame(source, frame, width, height)) return words;
  gClips.sources.insert(source);
  CachedFrame& slot = lruSlot(&gClips.frames, kCachedFrames + gClips.sources.size());
  slot.frame = -1;
  if (!slot.words.resize(static_cast<size_t>(width) * static_cast<size_t>(height))) return nullptr;
  const PixelView out{reinterpret_cast<uint8_t*>(slot.words.data()), width, height,
                      static_cast<ptrdiff_t>(width) * 4};
  if (!makeFrame(source, frame, out)) return nullptr;
  slot.source = source;
  slot.frame = frame;
  slot.width = width;
  slot.height = height;
  slot.lastUse = ++gClips.clock;
  return slot.words.data();
}

bool mediaClipField(const std::string& source, int32_t frame, int32_t parity, const PixelView& field) {
  const PatternKind kind = patternKind(source);
  if (frame >= 0 && patternFieldIsCheap(kind)) {
    patternField(kind, frame, field, parity);
    return true;
  }
  const int32_t height = 2 * field.height;
  if (frame >= 0 && !isPatternSource(source) && !cachedFrame(source, frame, field.width, height) &&
      fieldStraightFromDecoder(clipFile(source), frame, parity, field))
    return true;
  const uint32_t* words = mediaClipFrame(source, frame, field.width, height);
  if (!words) return false;
  const size_t width = static_cast<size_t>(field.width);
  for (int32_t y = 0; y < field.height; ++y)
    std::memcpy(field.row(y), words + static_cast<size_t>(2 * y + parity) * width, width * 4);
  return true;
}

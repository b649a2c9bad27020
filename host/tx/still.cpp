// Still pictures of the media library: the first image of any file FFmpeg reads as
// a picture (PNG, JPEG, WebP, GIF, BMP, TIFF, ..., or the first frame of a video).
// A render asks for the same still in every field, so the last few pictures are
// kept and handed out as copies until their file changes.
#include <cstring>
#include <vector>

#include "host/tx.h"
#include "media/convert.h"
#include "media/file_identity.h"
#include "media/lru.h"
#include "media/video.h"
#include "tx/media_name.h"
#include "tx/media_path.h"

namespace {

constexpr size_t kKeptStills = 4;

struct KeptStill {
  std::string file;
  FileIdentity identity;
  int32_t type = 0;  // 0 while the entry holds no picture
  int16_t width = 0;
  int16_t height = 0;
  uint16_t pixelAspect = 0;
  uint64_t lastUse = 0;
  std::vector<uint8_t> pixels;
};

struct StillState {
  std::vector<KeptStill> kept;
  uint64_t clock = 0;
};
StillState gStills;

size_t bytesOf(const Image* image) {
  return static_cast<size_t>(image->lineStride) * static_cast<size_t>(image->height);
}

Image* copyOf(KeptStill& still, int32_t flags) {
  Image* image = opAllocImage(still.width, still.height, still.type, flags);
  if (!image) return nullptr;
  image->pixelAspect = still.pixelAspect;
  std::memcpy(image->data, still.pixels.data(), bytesOf(image));
  still.lastUse = ++gStills.clock;
  return image;
}

void keep(const std::string& file, const FileIdentity& identity, const Image* image) {
  KeptStill& slot = lruSlot(&gStills.kept, kKeptStills);
  slot.type = 0;
  const auto* bytes = static_cast<const uint8_t*>(image->data);
  slot.pixels.assign(bytes, bytes + bytesOf(image));
  slot.file = file;
  slot.identity = identity;
  slot.type = image->type;
  slot.width = image->width;
  slot.height = image->height;
  slot.pixelAspect = image->pixelAspect;
  slot.lastUse = ++gStills.clock;
}

Image* decodeStill(const std::string& file, int32_t type, int32_t flags, std::string* why) {
  MediaVideo video;
  if (!mediaVideoOpen(&video, file, MediaAccess::kLibrary)) {
    *why = video.failure;
    return nullptr;
  }
  const AVFrame* frame = mediaVideoNext(&video);
  if (!frame) *why = mediaLastError().empty() ? "no picture in it" : mediaLastError();
  return mediaFrameToImage(frame, type, flags);
}

}  // namespace

Image* txGetOpImage(const TxName* name, int32_t type, int32_t flags) {
  try {
    if (!name || (type != kImageYUVA && type != kImageMask)) return nullptr;
    const std::string relative = hostMediaNameRawPath(name->bytes);
    if (relative.empty()) return nullptr;  // names nothing: no warning
    std::string file;
    if (!hostMediaFile(name, &file)) {
      mediaWarn("refused picture outside the home folder", relative);
      return nullptr;
    }
    const FileIdentity identity = fileIdentity(file);
    for (KeptStill& still : gStills.kept)
      if (still.file == file && still.type == type && still.identity == identity)
        return copyOf(still, flags);
    std::string why;
    Image* image = decodeStill(file, type, flags, &why);
    if (!image) {
      mediaWarn("cannot read picture", file, why);
      return nullptr;
    }
    try {
      for (KeptStill& still : gStills.kept)
        if (still.file == file && still.type == type) still.type = 0;  // an older version
      keep(file, identity, image);
    } catch (...) {
      // Not kept: the next call decodes the file again.
    }
    return image;
  } catch (...) {
    return nullptr;
  }
}

// Animations of the media library: GIF, APNG and video files, and numbered image
// sequences (see tx/sequence.h), played image after image and starting again at the
// first after the last.
#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "host/tx.h"
#include "media/convert.h"
#include "media/video.h"
#include "tx/media_name.h"
#include "tx/media_path.h"
#include "tx/sequence.h"

struct TxAnim {
  std::string file;                   // the named file, or the sequence's pattern
  std::vector<std::string> sequence;  // the images of a sequence; empty for one file
  MediaVideo video;                   // the file, or the sequence image being shown
  int32_t position = -1;              // image in video.frame, 0 for the first
  int32_t count = 0;                  // images in the animation, once known
  bool pending = false;               // the image in video.frame was not handed out
};

namespace {

bool openImage(TxAnim* anim, int32_t position) {
  const std::string& file =
      anim->sequence.empty() ? anim->file : anim->sequence[static_cast<size_t>(position)];
  const bool read =
      mediaVideoOpen(&anim->video, file, MediaAccess::kLibrary) && mediaVideoNext(&anim->video);
  anim->position = read ? position : -1;
  return read;
}

bool toFirstImage(TxAnim* anim) { return openImage(anim, 0); }

// The next image in video.frame; after the last image, the first again.
bool advance(TxAnim* anim) {
  if (anim->position < 0) return toFirstImage(anim);  // after a failure, try from the start
  if (anim->count == 1) return true;             // the one image stays where it is
  if (!anim->sequence.empty()) {
    const auto next = anim->position + 1;
    if (next < static_cast<int32_t>(anim->sequence.size())) return openImage(anim, next);
    anim->count = next;
    return toFirstImage(anim);
  }
  if (mediaVideoNext(&anim->video)) {
    ++anim->position;
    return true;
  }
  anim->count = anim->position + 1;
  return toFirstImage(anim);
}

// Moves a freshly opened animation on by `images`; once a loop has shown its length,
// whole loops are skipped without decoding them.
bool skipImages(TxAnim* anim, int32_t images) {
  for (int32_t i = 0; i < images; ++i) {
    if (anim->count > 0) images = i + (images - i) % anim->count;
    if (i < images && !advance(anim)) return false;
  }
  return true;
}

}  // namespace

TxAnim* txOpenAnim(const TxName* name, void*) {
  try {
    std::string file;
    if (!name || !hostMediaFile(name, &file)) {
      const std::string relative = name ? hostMediaNameRawPath(name->bytes) : std::string();
      if (!relative.empty()) mediaWarn("refused animation outside the home folder", relative);
      return nullptr;
    }
    auto anim = std::make_unique<TxAnim>();
    anim->file = file;
    anim->sequence = txSequenceFiles(file);
    const auto& lead = hostSession().animationLead;
    if (!toFirstImage(anim.get()) || (lead && !skipImages(anim.get(), lead(file)))) {
      mediaWarn("cannot read animation", file,
                anim->video.failure.empty() ? mediaLastError() : anim->video.failure);
      return nullptr;
    }
    anim->pending = true;
    return anim.release();
  } catch (...) {
    return nullptr;
  }
}

Image* txGetAnimImage(TxAnim* anim, int32_t type, int32_t rewindFirst, int32_t flags) {
  try {
    if (!anim || (type != kImageYUVA && type != kImageMask)) return nullptr;
    bool ready = true;
    if (rewindFirst == 1) ready = anim->position == 0 || toFirstImage(anim);
    else if (!anim->pending) ready = advance(anim);
    anim->pending = false;
    Image* image = ready ? mediaFrameToImage(anim->video.frame, type, flags) : nullptr;
    if (!image) mediaWarn("cannot read animation image", anim->file);
    return image;
  } catch (...) {
    return nullptr;
  }
}

int32_t txCloseAnim(TxAnim* anim, void*) {
  if (!anim) return -1;
  delete anim;
  return 0;
}

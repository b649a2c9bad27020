#include "ut/text_cache.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"

namespace {

// Enough for four captioned layers, each asked for at its probe size and its fitted size.
constexpr size_t kMaxEntries = 8;

struct TitleKey {
  std::u16string text;
  std::u16string font;  // no name and an empty one draw alike
  int32_t textSize = 0;
  int32_t textFlags = 0;
  bool hasStyle = false;
  std::array<uint8_t, sizeof(UtStyle)> style{};
};

struct CachedTitle {
  TitleKey key;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // rows packed, four bytes a pixel
  uint32_t result[3] = {};
  int16_t box[4] = {};
};

// Most recently used first. Host calls come from one thread.
std::vector<CachedTitle>& entries() {
  static std::vector<CachedTitle> cache;
  return cache;
}

bool matches(const TitleKey& key, const UtTextRequest& request) {
  const std::u16string_view font = request.font ? std::u16string_view(request.font) : std::u16string_view();
  if (key.textSize != request.textSize || key.textFlags != request.textFlags ||
      key.hasStyle != (request.style != nullptr) || key.text != std::u16string_view(request.text) ||
      key.font != font) {
    return false;
  }
  return !key.hasStyle || std::memcmp(key.style.data(), request.style->bytes, key.style.size()) == 0;
}

TitleKey keyOf(const UtTextRequest& request) {
  TitleKey key;
  key.text = request.text;
  if (request.font) key.font = request.font;
  key.textSize = request.textSize;
  key.textFlags = request.textFlags;
  key.hasStyle = request.style != nullptr;
  if (key.hasStyle) std::memcpy(key.style.data(), request.style->bytes, key.style.size());
  return key;
}

// Rows of a picture without the padding a line stride may add.
void copyRows(const uint8_t* from, int32_t fromStride, uint8_t* to, int32_t toStride, int32_t rowBytes,
              int32_t rows) {
  for (int32_t y = 0; y < rows; ++y) {
    std::memcpy(to + static_cast<size_t>(y) * toStride, from + static_cast<size_t>(y) * fromStride,
                static_cast<size_t>(rowBytes));
  }
}

}  // namespace

Image* cachedTitle(UtTextRequest* request) {
  std::vector<CachedTitle>& cache = entries();
  const auto it = std::find_if(cache.begin(), cache.end(),
                               [&](const CachedTitle& e) { return matches(e.key, *request); });
  if (it == cache.end()) return nullptr;
  // A fresh picture rather than a clone, so it takes the session's pixel aspect as
  // a drawn one would.
  Image* picture = opAllocImage(it->width, it->height, kImageYUVA, 0);
  if (!picture) return nullptr;
  copyRows(it->pixels.data(), it->width * 4, static_cast<uint8_t*>(picture->data), picture->lineStride,
           it->width * 4, it->height);
  std::copy(std::begin(it->result), std::end(it->result), request->result);
  std::copy(std::begin(it->box), std::end(it->box), request->box);
  std::rotate(cache.begin(), it, it + 1);
  ++hostSession().titleCacheHits;
  return picture;
}

void rememberTitle(const UtTextRequest& request, const Image* picture) {
  try {
    CachedTitle entry;
    entry.key = keyOf(request);
    entry.width = picture->width;
    entry.height = picture->height;
    entry.pixels.resize(static_cast<size_t>(picture->width) * 4 * static_cast<size_t>(picture->height));
    copyRows(static_cast<const uint8_t*>(picture->data), picture->lineStride, entry.pixels.data(),
             picture->width * 4, picture->width * 4, picture->height);
    std::copy(std::begin(request.result), std::end(request.result), entry.result);
    std::copy(std::begin(request.box), std::end(request.box), entry.box);
    std::vector<CachedTitle>& cache = entries();
    if (cache.size() >= kMaxEntries) cache.pop_back();
    cache.insert(cache.begin(), std::move(entry));
  } catch (...) {
    // Without room to keep it, the next identical request draws again.
  }
}

void hostTitleCacheClear() {
  std::vector<CachedTitle>().swap(entries());
}

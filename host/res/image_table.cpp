// Image tables: icons.txt of the table drawn into resource pixel words.
//
// Pixel words are 0xRRGGBBAA with straight alpha, row by row. Icons are light glyphs
// on a transparent ground. Image 109 of the montavo3 table, the border brush, is
// drawn without anti-aliasing: white inside the disc and exactly 0x000000FF (opaque
// black) outside, the word the operator reads as "not brush".
#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <unordered_map>

#include "host/logger.h"
#include "res/icon_raster.h"
#include "res/renditions.h"
#include "res/resource_dir.h"

namespace {

struct Rendition {
  std::vector<uint32_t> pixels;
  ResImage image{};
};

struct Icon {
  IconDrawing drawing;
  std::map<int32_t, std::unique_ptr<Rendition>> sizes;  // by fitting size
};

// Pictures handed out, to find the icon behind a picture the GUI is asked to draw.
std::unordered_map<const ResImage*, Icon*>& handedOut() {
  static std::unordered_map<const ResImage*, Icon*> pictures;
  return pictures;
}

const ResImage* draw(Icon* icon, int32_t size) {
  size = std::clamp(size, 1, 1024);
  auto it = icon->sizes.find(size);
  if (it != icon->sizes.end()) return &it->second->image;
  const double gw = icon->drawing.gridWidth, gh = icon->drawing.gridHeight;
  const int32_t w = std::max(1, static_cast<int32_t>(size * gw / std::max(gw, gh) + 0.5));
  const int32_t h = std::max(1, static_cast<int32_t>(size * gh / std::max(gw, gh) + 0.5));
  auto r = std::make_unique<Rendition>();
  iconRaster(icon->drawing, w, h, &r->pixels);
  r->image = {w, h, r->pixels.data()};
  const ResImage* image = &r->image;
  handedOut()[image] = icon;
  icon->sizes.emplace(size, std::move(r));
  return image;
}

}  // namespace

struct ResImageTable {
  std::map<int32_t, std::unique_ptr<Icon>> icons;
};

ResImageTable* resLoadImages(const char* name) {
  const std::string path = resTableFile(name, "icons.txt");
  if (path.empty()) return nullptr;
  std::ifstream in(path);
  if (!in) {
    loggerMessage(kLogError, __LINE__, "res", kLogOperatorModule, "no image table %s", path.c_str());
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<IconDrawing> drawings;
  std::string error;
  if (!iconParseScript(text.str(), &drawings, &error)) {
    loggerMessage(kLogError, __LINE__, "res", kLogOperatorModule, "%s: %s", path.c_str(), error.c_str());
    return nullptr;
  }
  auto* table = new (std::nothrow) ResImageTable;
  if (!table) return nullptr;
  for (IconDrawing& d : drawings) {
    auto icon = std::make_unique<Icon>();
    const int32_t number = d.number;
    icon->drawing = std::move(d);
    table->icons[number] = std::move(icon);
  }
  return table;
}

const ResImage* resGetImage(ResImageTable* table, int32_t number) {
  return resScaledImage(table, number, kResImageSize);
}

const ResImage* resScaledImage(ResImageTable* table, int32_t number, int32_t size) {
  if (!table) return nullptr;
  auto it = table->icons.find(number);
  return it == table->icons.end() ? nullptr : draw(it->second.get(), size);
}

const ResImage* resRendition(const ResImage* image, int32_t size) {
  auto it = handedOut().find(image);
  return it == handedOut().end() ? nullptr : draw(it->second, size);
}

void resFreeImages(ResImageTable* table) {
  if (!table) return;
  for (auto& [number, icon] : table->icons)
    for (auto& [size, r] : icon->sizes) handedOut().erase(&r->image);
  delete table;
}

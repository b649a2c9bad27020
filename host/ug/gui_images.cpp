// Pictures for the GUI: the host's own images (resources/gui), and the operator's
// table pictures drawn at the size it asks.
#include <set>

#include "gui/host_icons.h"
#include "host/logger.h"
#include "host/ug.h"
#include "res/renditions.h"

const ResImage* guiHostIcon(int32_t number) {
  // Loaded on first use and kept: the host's images live as long as the host.
  static ResImageTable* table = resLoadImages("gui");
  const ResImage* image = resGetImage(table, number);
  static std::set<int32_t> missing;
  if (!image && missing.insert(number).second)
    loggerMessage(kLogWarning, __LINE__, "gui", kLogOperatorModule, "no GUI image %d", number);
  return image;
}

const ResImage* ugGetGuiResource(int32_t number) { return guiHostIcon(number); }

const ResImage* ugGetScaledResImage2(ResImageTable* table, int32_t number, int32_t size,
                                     int32_t, int32_t) {
  if (size <= 0) return nullptr;
  return resScaledImage(table, number, size);
}

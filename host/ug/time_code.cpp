// Time codes of frame numbers at the project's frame rate: "000.00:00" (minutes,
// seconds, frames) for type 1, else "00:00:00:00" (hours, minutes, seconds, frames).
#include <cstdlib>

#include "core/session.h"
#include "host/ug.h"

int32_t ugGetTimeCodeType() { return hostSession().timeCodeType; }

int32_t ugSliderCallbackFramesTime(int32_t frames, XChar* text) {
  if (!text) return 0;
  const int32_t fps = hostSession().format.fps > 0 ? hostSession().format.fps : 25;
  const long total = std::labs(static_cast<long>(frames));
  const long f = total % fps;
  const long seconds = total / fps;
  const char* sign = frames < 0 ? "-" : "";
  if (ugGetTimeCodeType() == kUgTimeCodeCompact)
    return sxprintf(text, kUgValueTextLength, "%s%03ld.%02ld:%02ld", sign, seconds / 60,
                    seconds % 60, f);
  return sxprintf(text, kUgValueTextLength, "%s%02ld:%02ld:%02ld:%02ld", sign, seconds / 3600,
                  seconds / 60 % 60, seconds % 60, f);
}

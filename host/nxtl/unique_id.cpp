#include <atomic>
#include <chrono>
#include <cstdint>

#include "host/nxtl.h"

// Ids only need to differ from each other: a counter seeded from the clock, so that
// two runs of the host rarely hand out the same ids, and never 0.
uint32_t nxtlGetUniqueID() {
  // The clock's count is signed: multiplied as unsigned, the product wraps as meant.
  static std::atomic<uint32_t> next{static_cast<uint32_t>(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) * 2654435761u)};
  uint32_t id;
  do {
    id = next.fetch_add(1);
  } while (id == 0);
  return id;
}

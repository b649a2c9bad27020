// The small caches of the media code keep their entries in a vector, each with the
// clock value of its last use.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The entry to fill next: a new one while there is room, else the one used longest
// ago, whose buffers can then be used again.
template <class Entry>
Entry& lruSlot(std::vector<Entry>* entries, size_t capacity) {
  if (entries->size() < capacity) return entries->emplace_back();
  return *std::min_element(entries->begin(), entries->end(),
                           [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
}

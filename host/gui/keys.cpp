/*
 * Matches a shortcut against a key press, ignoring the case of ASCII letters and comparing only
 * the masked qualifiers.
 */
#include "gui/keys.h"

namespace {

uint16_t lower(uint16_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint16_t>(c - 'A' + 'a') : c; }

}  // namespace

bool guiShortcutMatches(uint32_t shortcut, uint16_t code, uint32_t qualifiers) {
  const auto key = static_cast<uint16_t>(shortcut & 0xFFFF);
  if (key == 0 || lower(key) != lower(code)) return false;
  // For example, 0x00020053 is Ctrl with 'S': it matches code 's' with qualifiers 0x02, but not
  // with 0x03, where Shift is held too.
  return ((shortcut >> 16) & kGuiQualMask) == (qualifiers & kGuiQualMask);
}

// Keys as the toolkit sees them: the host's key codes (ug.h) plus the few plain
// characters it acts on, and the qualifier bits of key input and key messages.
#pragma once

#include <cstdint>

#include "host/ug.h"

// Qualifiers of key input and of kind-1 messages: the shortcut qualifier bits of ug.h
// moved down by 16 bits, so that a shortcut matches when (shortcut >> 16) & mask
// equals the key's qualifiers & mask.
constexpr uint32_t kGuiQualShift = kUgShortcutShift >> 16;  // 0x01
constexpr uint32_t kGuiQualCtrl = kUgShortcutCtrl >> 16;    // 0x02
constexpr uint32_t kGuiQualAlt = kUgShortcutAlt >> 16;      // 0x10
constexpr uint32_t kGuiQualMask = kGuiQualShift | kGuiQualCtrl | kGuiQualAlt;

constexpr uint16_t kGuiKeyBackspace = 0x08;
constexpr uint16_t kGuiKeyTab = 0x09;
constexpr uint16_t kGuiKeySpace = 0x20;

// True when the shortcut code (key with qualifier bits) names this key press. Bits 30
// and 31 mark shortcuts the host may offer elsewhere too; they take no key of their
// own here, so such a shortcut answers to its key and Shift/Ctrl/Alt alone. Letters
// compare without case.
bool guiShortcutMatches(uint32_t shortcut, uint16_t code, uint32_t qualifiers);

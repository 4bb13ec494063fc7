#pragma once

#include <cstdint>

namespace dirweave {

/// The colour attribute of a screen cell, as the PC text screen holds it: bits 0-3 the
/// foreground (0-15), bits 4-6 the background (0-7), bit 7 blink. Every part of the program
/// that builds or reads an attribute goes through these.
namespace colour_attribute {

inline constexpr int kForegroundMask = 0x0F;
inline constexpr int kBackgroundShift = 4;
inline constexpr int kBackgroundMask = 0x07;
inline constexpr int kBlinkBit = 0x80;

/// The attribute of foreground 0-31 (16-31 blink) on background 0-15 (8-15 as 0-7).
constexpr std::uint8_t Of(int foreground, int background) {
  const int blink = foreground >= 16 ? kBlinkBit : 0;
  return static_cast<std::uint8_t>(((background & kBackgroundMask) << kBackgroundShift) |
                                   (foreground & kForegroundMask) | blink);
}

/// The foreground colour, 0-15.
constexpr int ForegroundOf(std::uint8_t attribute) { return attribute & kForegroundMask; }

/// The background colour, 0-7.
constexpr int BackgroundOf(std::uint8_t attribute) {
  return (attribute >> kBackgroundShift) & kBackgroundMask;
}

/// True when the glyph blinks.
constexpr bool Blinks(std::uint8_t attribute) { return (attribute & kBlinkBit) != 0; }

/// The foreground to set to draw in `attribute` again: 0-15, or 16-31 when it blinks.
constexpr int SetColourForegroundOf(std::uint8_t attribute) {
  return ForegroundOf(attribute) + (Blinks(attribute) ? 16 : 0);
}

}  // namespace colour_attribute

}  // namespace dirweave

/*
 * Compile-time colours given as 8-bit channels, named by role.
 */
#pragma once
// The colours the menus share.

#include "platform/math/math.h"

namespace kb::content::palette {

inline constexpr Color kNight = Color::rgb8(18, 22, 34);
// The fourth value is alpha: 235 of 255 is about 92% opaque.
inline constexpr Color kPanel = Color::rgb8(30, 38, 58, 235);
inline constexpr Color kAccent = Color::rgb8(255, 183, 3);
inline constexpr Color kText = Color::rgb8(240, 240, 245);
inline constexpr Color kMuted = Color::rgb8(140, 150, 170);
inline constexpr Color kTrack = Color::rgb8(60, 66, 84);

}  // namespace kb::content::palette

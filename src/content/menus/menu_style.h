/*
 * Compile-time constants, so including them costs no start-up work; the button text, play button
 * and selected frame take their colours from the shared palette and change with it, while the
 * others are set here.
 */
#pragma once
// The colours and sizes the menu screens share.

#include "content/ui/palette.h"
#include "platform/math/math.h"

namespace kb::content::menu_style {

inline constexpr Color kSky = Color::rgb8(12, 16, 34);
inline constexpr Color kSkyLow = Color::rgb8(96, 60, 112);
inline constexpr Color kCity = Color::rgb8(44, 42, 74);
inline constexpr Color kCityNear = Color::rgb8(20, 22, 38);
// The fourth value is alpha: 200 of 255 lets about a fifth of what lies behind show through.
inline constexpr Color kWindow = Color::rgb8(255, 204, 102, 200);
inline constexpr Color kRoad = Color::rgb8(34, 36, 44);
inline constexpr Color kKerb = Color::rgb8(120, 124, 138);
inline constexpr Color kLane = Color::rgb8(230, 230, 220);

inline constexpr Color kCard = Color::rgb8(30, 38, 58);
inline constexpr Color kDim = Color::rgb8(6, 8, 14, 170);
inline constexpr Color kButton = Color::rgb8(58, 70, 104);
inline constexpr Color kButtonText = palette::kText;
inline constexpr Color kPlay = palette::kAccent;
inline constexpr Color kPlayText = Color::rgb8(30, 24, 8);
inline constexpr Color kLink = Color::rgb8(40, 48, 72);
inline constexpr Color kSelected = palette::kAccent;
inline constexpr Color kSwitchOn = Color::rgb8(72, 190, 110);
inline constexpr Color kSwitchOff = Color::rgb8(88, 94, 112);
// Alpha 235 of 255 is about 92% cover, against 67% for kDim's 170.
inline constexpr Color kLockShade = Color::rgb8(16, 18, 30, 235);
inline constexpr Color kLockedTile = Color::rgb8(24, 27, 42);

}  // namespace kb::content::menu_style

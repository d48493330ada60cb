#pragma once
// What the sky looks like at an hour of the day: where the sun (or, at night, the moon)
// stands, the colour of its light, the ambient light, the sky's colours and the fog.

#include "platform/math/math.h"

namespace kb {

struct SkyState {
  float hour = 12.0f;         ///< 0..24
  float sunElevation = 0.0f;  ///< degrees above the horizon (negative below)
  float sunAzimuth = 0.0f;    ///< degrees about Y from +Z, clockwise seen from above
  Vector3 toSun;              ///< unit, towards the sun
  bool moonlight = false;     ///< the scene's light is the moon's
  Vector3 lightDirection;     ///< unit, the way the scene's light travels
  Color lightColor;
  float lightIntensity = 1.0f;
  Color ambient;
  Color skyZenith, skyHorizon, skyGround;
  Color fogColor;
  float fogStart = 0.0f, fogEnd = 0.0f;  ///< metres

  /// The sky at `hour` (wrapped into 0..24). `northDegrees` turns the sun's path about Y.
  static SkyState At(float hour, float northDegrees = 0.0f);
};

}  // namespace kb

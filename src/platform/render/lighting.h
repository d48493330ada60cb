#pragma once
// The scene-wide lighting the renderer draws with: ambient light, the sky's colours, fog
// and which light is the sun. The sky package writes it from the hour of day.

#include "platform/math/math.h"
#include "platform/scene/ref.h"

namespace kb {

class Light;

struct Lighting {
  /// Light that reaches every surface from the sky.
  Color ambient{0.36f, 0.39f, 0.46f, 1.0f};
  /// Sky straight up, at the horizon, and below the horizon.
  Color skyZenith{0.22f, 0.44f, 0.82f, 1.0f};
  Color skyHorizon{0.66f, 0.76f, 0.9f, 1.0f};
  Color skyGround{0.36f, 0.37f, 0.38f, 1.0f};
  /// Draw the sun's disc in the sky.
  bool sunDisc = true;

  /// Linear distance fog from fogStart to fogEnd metres (the draw distance pulls fogEnd in).
  bool fog = true;
  Color fogColor{0.66f, 0.76f, 0.9f, 1.0f};
  float fogStart = 120.0f;
  float fogEnd = 900.0f;

  /// The sun; when empty, the first enabled directional light.
  Ref<Light> sun;
};

/// The sky's colour seen along a world direction (without the sun's disc).
Color SkyColorAt(const Lighting& lighting, const Vector3& direction);

}  // namespace kb

#include "platform/render/lighting.h"

#include <algorithm>
#include <cmath>

namespace kb {

// The GL backend colours its sky dome with this, vertex by vertex.
Color SkyColorAt(const Lighting& l, const Vector3& direction) {
  Vector3 d = direction.normalized();
  if (d.y >= 0.0f) {
    float t = std::pow(d.y, 0.55f);
    return Color::Lerp(l.skyHorizon, l.skyZenith, t);
  }
  return Color::Lerp(l.skyHorizon, l.skyGround, std::min(1.0f, -d.y * 5.0f));
}

}  // namespace kb

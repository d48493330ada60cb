#include "content/car/car_shape.h"

#include <algorithm>

namespace kb::content {

float CarShape::At(const std::vector<Point>& points, float z) {
  if (points.empty()) return 0;
  if (z <= points.front().z) return points.front().value;
  for (size_t i = 1; i < points.size(); ++i)
    if (z <= points[i].z) {
      const Point &a = points[i - 1], &b = points[i];
      const float span = b.z - a.z;
      return span > 1e-6f ? a.value + (b.value - a.value) * (z - a.z) / span : b.value;
    }
  return points.back().value;
}

CarShape PlayerSaloonShape() {
  CarShape s;
  s.front = 2.18f;
  s.rear = -2.17f;
  s.halfWidth = {{-2.17f, 0.78f}, {-2.06f, 0.87f}, {-1.85f, 0.9f},
                 {1.85f, 0.9f},   {2.06f, 0.86f},  {2.18f, 0.77f}};
  // A boot that falls away behind the rear window, a long bonnet sloping to the nose.
  s.deck = {{-2.17f, 0.86f}, {-2.1f, 0.98f}, {-1.95f, 1.04f}, {-1.65f, 1.06f}, {1.2f, 1.06f},
            {1.6f, 1.02f},   {2.0f, 0.95f},  {2.13f, 0.88f},  {2.18f, 0.8f}};
  s.bottom = {{-2.17f, 0.46f}, {-2.0f, 0.37f}, {1.98f, 0.37f}, {2.18f, 0.44f}};
  s.frontAxle = 1.3f;
  s.rearAxle = -1.3f;
  s.wheelY = 0.33f;
  s.track = 0.78f;
  s.archRadius = 0.43f;
  s.belt = 1.06f;
  // Rear window, C pillar, rear door glass, B pillar, front door glass, windscreen. The
  // roof's front edge stands just ahead of and above the driver's eyes, so that the view
  // from the seat is all windscreen.
  s.cabin = {{-1.65f, 1.06f, false, true}, {-1.0f, 1.58f, true, false},
             {-0.3f, 1.6f, false, false},  {-0.2f, 1.6f, true, false},
             {0.22f, 1.6f, true, true},    {1.2f, 1.06f, false, false}};
  s.cabinHalfWidth = 0.86f;
  s.roofInset = 0.17f;
  s.headlampY = 0.76f;
  s.taillampY = 0.78f;
  s.doorLines = {0.84f, -0.2f, -0.9f};
  return s;
}

CarShape HatchbackShape() {
  CarShape s;
  s.front = 1.95f;
  s.rear = -1.95f;
  s.halfWidth = {{-1.95f, 0.76f}, {-1.82f, 0.84f}, {1.7f, 0.84f}, {1.95f, 0.74f}};
  s.deck = {{-1.95f, 0.96f}, {-1.86f, 1.04f}, {1.0f, 1.04f},
            {1.5f, 0.99f},   {1.85f, 0.91f},  {1.95f, 0.8f}};
  s.bottom = {{-1.95f, 0.42f}, {-1.8f, 0.35f}, {1.8f, 0.35f}, {1.95f, 0.42f}};
  s.frontAxle = 1.2f;
  s.rearAxle = -1.2f;
  s.wheelY = 0.31f;
  s.track = 0.72f;
  s.archRadius = 0.4f;
  s.belt = 1.04f;
  // A steep hatch, a two-door's long side window.
  s.cabin = {{-1.84f, 1.04f, false, true},
             {-1.55f, 1.52f, true, false},
             {0.2f, 1.54f, true, true},
             {1.05f, 1.04f, false, false}};
  s.cabinHalfWidth = 0.8f;
  s.roofInset = 0.15f;
  s.headlampY = 0.78f;
  s.taillampY = 0.88f;
  s.doorLines = {0.76f, -0.6f};
  s.fine = false;
  return s;
}

CarShape TrafficSaloonShape() {
  CarShape s = PlayerSaloonShape();
  s.fine = false;
  return s;
}

CarShape VanShape() {
  CarShape s;
  s.front = 2.45f;
  s.rear = -2.45f;
  s.halfWidth = {{-2.45f, 0.92f}, {-2.38f, 0.95f}, {2.2f, 0.95f}, {2.45f, 0.86f}};
  s.deck = {{-2.45f, 1.1f}, {1.55f, 1.1f}, {2.1f, 1.03f}, {2.36f, 0.96f}, {2.45f, 0.86f}};
  s.bottom = {{-2.45f, 0.44f}, {-2.3f, 0.4f}, {2.3f, 0.4f}, {2.45f, 0.46f}};
  s.frontAxle = 1.55f;
  s.rearAxle = -1.55f;
  s.wheelY = 0.34f;
  s.track = 0.82f;
  s.archRadius = 0.45f;
  s.belt = 1.1f;
  // A box the height of the cab behind it, windows only in the cab's doors.
  s.cabin = {{-2.44f, 1.95f, false, false},
             {0.3f, 1.95f, true, false},
             {0.85f, 1.92f, true, true},
             {1.55f, 1.1f, false, false}};
  s.cabinHalfWidth = 0.93f;
  s.roofInset = 0.08f;
  s.headlampY = 0.8f;
  s.taillampY = 0.8f;
  s.doorLines = {0.3f, -0.7f};
  s.fine = false;
  return s;
}

}  // namespace kb::content

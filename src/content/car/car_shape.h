#pragma once
// The proportions of a generated car body, in metres, in "road space": X right, Y up from
// the road the car stands on, Z forward. The player's saloon and the traffic's hatchback,
// saloon and van are all made from one of these by BuildCarBody.

#include <vector>

#include "platform/math/math.h"

namespace kb::content {

struct CarShape {
  /// A height or width along the car: at `z` it is `value`, straight lines between.
  struct Point {
    float z, value;
  };
  /// A station of the glasshouse: its roof (or, at the ends, the glass's foot: set it to
  /// the belt) at `z`; `sideGlass` and `topGlass` say whether the span from here to the
  /// next station has side windows and a glass top (windscreen, rear window) or paint.
  struct Cabin {
    float z, top;
    bool sideGlass, topGlass;
  };

  /// Nose and tail, z.
  float front = 2.2f, rear = -2.2f;
  /// Half the body's width along the car.
  std::vector<Point> halfWidth;
  /// Top of the body (bonnet, belt line, boot) along the car.
  std::vector<Point> deck;
  /// Underside of the body along the car (before the wheel arches are cut).
  std::vector<Point> bottom;
  /// Wheel centres: front and rear z, height (the wheel's radius), their half track.
  float frontAxle = 1.3f, rearAxle = -1.3f, wheelY = 0.33f, track = 0.78f;
  /// The arch's radius round the wheel centre.
  float archRadius = 0.44f;
  /// Height of the window line, and the glasshouse: its stations rear to front, the half
  /// width at its foot and the inset of the roof's edge from it.
  float belt = 1.06f;
  std::vector<Cabin> cabin;
  float cabinHalfWidth = 0.86f, roofInset = 0.17f;
  /// Lamps: height of the headlamps' and tail lamps' middles.
  float headlampY = 0.8f, taillampY = 0.86f;
  /// Door shut lines on each side, z (drawn from the sill to the belt).
  std::vector<float> doorLines;
  /// Finer arches and sections for the player's car; the traffic keeps to a few hundred
  /// vertices a car so that each is batched with the rest.
  bool fine = true;

  /// Value of `points` at z (the ends held beyond the first and last).
  static float At(const std::vector<Point>& points, float z);
};

/// The player's car: a four-door saloon 4.35 m long, wheels at z = +-1.3.
CarShape PlayerSaloonShape();
/// Traffic: a short hatchback, a saloon, and a tall van with a short bonnet.
CarShape HatchbackShape();
CarShape TrafficSaloonShape();
CarShape VanShape();

}  // namespace kb::content

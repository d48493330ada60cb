#pragma once
// One car of the city's traffic. The traffic manager drives it along the lanes; the car
// itself only takes the knocks: hit by a body (the player's car), it is shoved along the
// blow, spins a little, stands for a moment and then drives on.

#include <vector>

#include "content/traffic/traffic_lanes.h"
#include "platform/physics/physics.h"
#include "platform/scene/behaviour.h"

namespace kb::content {

class TrafficCar : public Behaviour {
  KB_BEHAVIOUR(TrafficCar)

 public:
  /// Seconds a knocked car stands before it drives on.
  float standSeconds = 2.5f;
  /// Share of the blow's speed the car is shoved with.
  float knockShare = 0.45f;

  void OnCollisionEnter(const Collision& collision) override;

  /// Takes a blow at `speed` (m/s, horizontal, the direction it is shoved).
  void Knock(const Vector3& speed);
  /// Runs the shove and the stand for dt seconds; true while the car must stand still.
  bool Settle(float dt);
  /// Turns the wheels by the `metres` the car rolled.
  void RollWheels(float metres);

  // Where the manager has it.
  int lane = -1;
  /// Metres from the lane's start.
  float along = 0;
  /// Crossing a junction on `curve`, towards lane `next`.
  bool crossing = false;
  int next = -1;
  TrafficLanes::Curve curve;
  /// The node the curve goes round.
  int curveNode = -1;
  float curveAlong = 0;
  /// The junction it has the right of way across (-1: none).
  int holds = -1;
  /// m/s along the way.
  float speed = 0;
  /// m/s it drives at on a clear road.
  float cruise = 11;
  /// Seconds it has stood still.
  float stuck = 0;

  /// The shove: metres off its way and degrees of spin, and their rates.
  Vector3 offset, offsetSpeed;
  float spin = 0, spinSpeed = 0;
  /// Seconds the player's car has stood in its way, and metres it has pulled over to the
  /// right to let it by.
  float blocked = 0, aside = 0;
  /// Seconds left standing after a knock.
  float standing = 0;
  int knocks = 0;
  /// The wheels, their radius (metres) and how far they have turned (degrees).
  std::vector<Ref<Transform>> wheels;
  float wheelRadius = 0.33f;
  float wheelTurn = 0;
};

}  // namespace kb::content

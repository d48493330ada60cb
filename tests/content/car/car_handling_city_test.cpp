// The player's car on the city's own streets: a full handbrake at 50 km/h stops it without
// spinning it across the avenue, and running over a kerb at town speed nudges it up onto the
// pavement without launching it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "content/car/car_art.h"
#include "content/car/player_car.h"
#include "content/world/world_fixture.h"
#include "platform/packages/vehicle/car_controller.h"
#include "platform/physics/physics.h"

namespace kb::test {
namespace {

struct CityCar : CityWorld {
  GameObject* car = nullptr;
  CarController* controller = nullptr;
  CityCar(const Vector3& at, float heading) {
    car = &engine.Instantiate(content::PlayerCarTemplate(std::make_shared<content::CarArt>()), at,
                              Quaternion::Euler(0, heading, 0));
    controller = car->GetComponent<CarController>();
    controller->playerControlled = false;
    Frame(60);  // settled on its wheels
  }
  float Heading() const {
    const Vector3 f = car->transform().forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
  }
};

TEST(CityHandling, AFullHandbrakeAt50StopsTheCarWithoutSpinningIt) {
  CityCar w({2.5f, 0.2f, -160}, 0);  // the avenue's right lane, heading north
  w.controller->input = {0, 1, 0, false};
  w.RunUntil([&] { return w.controller->speedKmh() >= 50; }, 15);
  ASSERT_GE(w.controller->speedKmh(), 50);
  const float before = w.Heading();
  // The road is never quite even under all four tyres: the car starts to yaw a little.
  w.car->GetComponent<Rigidbody>()->setAngularVelocity({0, 0.2f, 0});
  w.controller->input = {0, 0, 0, true};
  float turned = 0;
  w.RunUntil(
      [&] {
        turned = std::max(turned, std::fabs(Mathf::DeltaAngle(before, w.Heading())));
        return w.controller->speedKmh() < 0.5f;
      },
      10);
  std::printf("[handling] city avenue: handbrake at 50 km/h turns the car %.1f deg\n", turned);
  EXPECT_LT(w.controller->speedKmh(), 0.5f);
  EXPECT_LE(turned, 45.0f);
}

TEST(CityHandling, AKerbAtTownSpeedNudgesTheCarUpWithoutLaunchingIt) {
  // From the left lane across the avenue at 20 degrees, flat out, onto the east pavement.
  CityCar w({-3, 0.2f, -200}, 20);
  w.controller->input = {0, 1, 0, false};
  float rise = 0, tilt = 0, speedAtKerb = 0;
  int fewestGrounded = 4;
  w.RunUntil(
      [&] {
        const float x = w.car->transform().position().x;
        if (x > 4 && speedAtKerb == 0) speedAtKerb = w.controller->speedKmh();
        if (x > 3.5f) {
          rise = std::max(rise, w.car->GetComponent<Rigidbody>()->velocity().y);
          tilt = std::max(tilt, Vector3::Angle(w.car->transform().up(), Vector3::up()));
          int grounded = 0;
          for (WheelCollider* wc : {w.controller->frontLeft.get(), w.controller->frontRight.get(),
                                    w.controller->rearLeft.get(), w.controller->rearRight.get()})
            grounded += wc->isGrounded() ? 1 : 0;
          fewestGrounded = std::min(fewestGrounded, grounded);
        }
        return x > 7.0f;
      },
      10);
  std::printf("[handling] city kerb at %.0f km/h: rises %.2f m/s, tilts %.1f deg\n", speedAtKerb,
              rise, tilt);
  EXPECT_GT(w.car->transform().position().x, 7.0f) << "the car should be on the pavement";
  EXPECT_GT(speedAtKerb, 25.0f);
  EXPECT_LT(rise, 0.8f) << "launched";
  EXPECT_LT(tilt, 8.0f);
  EXPECT_GE(fewestGrounded, 3);
}

}  // namespace
}  // namespace kb::test

/*
 * Times how long the car stays in a bay and shows it as a filling ring. Trigger entry and exit
 * start and cancel the count, Update advances it, and a full ring hands over to the derived stop
 * by invoking the method that FirstStep names.
 */
#include "game/missions/ParkingStop.h"

#include "game/core/tags.h"
#include "platform/ui/ui.h"

namespace kb::game {

namespace {
/// Share of the ring filled per second inside the bay: full after 5 s.
constexpr float kFillPerSecond = 0.2f;
}  // namespace

void ParkingStop::Start() {
  Parking->SetActive(false);
}

void ParkingStop::Update() {
  ParkingCheck();
}

void ParkingStop::OnTriggerEnter(Collider&) {
  Parking->SetActive(true);
  StartTimer();
}

void ParkingStop::OnTriggerExit(Collider&) {
  Parking->SetActive(false);
  ResetTimer();
}

void ParkingStop::StartTimer() {
  TimeValue = 0;
  TimeStarted = true;
}

void ParkingStop::ResetTimer() {
  TimeValue = 0;
  TimeStarted = false;
}

void ParkingStop::ParkingCheck() {
  if (!TimeStarted) return;
  TimeValue += time().deltaTime();
  // After 2.5 s the share is 2.5 * 0.2 = 0.5, half of maxValue; the clamp keeps a long frame from
  // overshooting maxValue.
  value = Mathf::Lerp(0.0f, maxValue, Mathf::Clamp01(TimeValue * kFillPerSecond));
  if (Image* ring = Parking->GetComponent<Image>()) ring->setFillAmount(value);
  if (value >= maxValue) {
    blackout->SetActive(true);
    Parking->SetActive(false);
    // Stops the count, or the next update would schedule the sequence again.
    ResetTimer();
    Invoke(FirstStep(), 0.3f);
  }
}

void ParkingStop::PlaceCar(const Transform& where) {
  Ref<GameObject> car = RequireWithTag(tag::kPlayer);
  if (!car) return;
  // Without this the car would carry its old speed into the new place.
  if (Ref<Rigidbody> body = car->Require<Rigidbody>()) body->setVelocity(Vector3::zero());
  car->transform().SetPositionAndRotation(where.position(), where.rotation());
}

}  // namespace kb::game

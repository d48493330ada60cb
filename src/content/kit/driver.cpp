#include "content/kit/driver.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/world/mesh_builder.h"
#include "game/vehicle/hands.h"
#include "platform/anim/anim.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace kb::content {

namespace {

constexpr float kUpperArm = 0.38f, kForearm = 0.36f, kHand = 0.09f;
constexpr float kRimRadius = 0.18f;  // the cabin wheel's rim

std::shared_ptr<Mesh> BoxAlongZ(const std::string& name, float length, float width) {
  MeshBuilder b(1);
  b.Box(0, Placement({0, 0, length * 0.5f}), {width, width, length});
  return b.Build(name);
}

std::shared_ptr<Material> Flat(const std::string& name, Color c) {
  auto m = std::make_shared<Material>("Standard", name);
  m->setColor(c);
  return m;
}

void Draw(GameObject& go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  go.AddComponent<MeshFilter>(std::move(mesh));
  go.AddComponent<MeshRenderer>(std::move(material)).castShadows = false;
}

// A point on the rim at `deg` degrees from 3 o'clock toward 12 o'clock (wheel local X
// right, Z up the wheel's face, Y up the column toward the driver), `side` -1 mirrors it to
// the left. A hand held there lies across the rim with its fingers toward the hub, so that
// wherever the wheel carries it they stay over the wheel rather than reaching out past it
// (under the on-screen controls).
Ref<GameObject> Grip(Engine& e, Transform& wheel, const std::string& name, float deg, float side) {
  GameObject& g = e.CreateObject(name, &wheel);
  const float a = deg * 3.14159265f / 180.0f;
  g.transform().setLocalPosition(
      {side * kRimRadius * std::cos(a), 0.02f, kRimRadius * std::sin(a)});
  const float toHub = std::atan2(-side * std::cos(a), -std::sin(a)) * 180.0f / 3.14159265f;
  g.transform().setLocalRotation(Quaternion::Euler(0, toHub, 0) *
                                 Quaternion::Euler(0, 0, side * -deg));
  return Ref<GameObject>(g);
}

}  // namespace

GameObject& AddDriver(Engine& e, GameObject& car, std::shared_ptr<Material> sleeve,
                      std::shared_ptr<Material> skin) {
  Transform* cabin = car.transform().Find("Cabin");
  Transform& seat = cabin ? *cabin : car.transform();
  Transform* wheelT = car.transform().Find("Cabin/SteeringWheel");

  GameObject& driver = e.CreateObject("Driver", &seat);
  driver.transform().setLocalPosition({-0.38f, 1.05f, 0.0f});
  Animator& animator = driver.AddComponent<Animator>();

  if (!sleeve) sleeve = Flat("DriverSleeve", {0.16f, 0.22f, 0.36f, 1});
  if (!skin) skin = Flat("DriverSkin", {0.86f, 0.66f, 0.52f, 1});
  auto upperMesh = BoxAlongZ("DriverUpperArm", kUpperArm, 0.09f);
  auto foreMesh = BoxAlongZ("DriverForearm", kForearm, 0.075f);
  auto handMesh = BoxAlongZ("DriverHand", kHand, 0.06f);
  auto fingerMesh = BoxAlongZ("DriverFingers", 0.07f, 0.05f);

  for (const char* side : {"Left", "Right"}) {
    const float x = side[0] == 'L' ? -0.2f : 0.2f;
    GameObject& upper = e.CreateObject(std::string(side) + "UpperArm", &driver.transform());
    upper.transform().setLocalPosition({x, 0, 0});
    Draw(upper, upperMesh, sleeve);
    GameObject& fore = e.CreateObject(std::string(side) + "Forearm", &upper.transform());
    fore.transform().setLocalPosition({0, 0, kUpperArm});
    Draw(fore, foreMesh, sleeve);
    GameObject& hand = e.CreateObject(std::string(side) + "Hand", &fore.transform());
    hand.transform().setLocalPosition({0, 0, kForearm});
    Draw(hand, handMesh, skin);
    GameObject& fingers = e.CreateObject(std::string(side) + "Fingers", &hand.transform());
    fingers.transform().setLocalPosition({0, 0, kHand});
    Draw(fingers, fingerMesh, skin);
    // A hand sliding along the rim opens its fingers.
    const std::string param = side[0] == 'L' ? "leftOpen" : "rightOpen";
    const std::string bone = fingers.name();
    animator.AddBoolBlend(param, AnimatorPose{{{bone, Quaternion::Euler(70, 0, 0)}}},
                          AnimatorPose{{{bone, Quaternion::identity()}}}, 0.15f);
  }

  Transform& gripParent = wheelT ? *wheelT : driver.transform();
  auto& h = driver.AddComponent<game::hands>();
  h.anim = Ref<Animator>(animator);
  // Right hand: 1 just above 3 o'clock, 2 and 3 on the way to the top, 4 below and 5 past
  // the bottom, at 7 o'clock: at full lock the wheel has carried 5 round to the far side,
  // clear of the other arm reaching across to the top (with 5 at 6 o'clock that arm
  // covered half of this hand).
  h.rightIkTarget = Grip(e, gripParent, "RightGrip1", 10, 1);
  h.rightIkTarget2 = Grip(e, gripParent, "RightGrip2", 50, 1);
  h.rightIkTarget3 = Grip(e, gripParent, "RightGrip3", 90, 1);
  h.rightIkTarget4 = Grip(e, gripParent, "RightGrip4", -40, 1);
  h.rightIkTarget5 = Grip(e, gripParent, "RightGrip5", -120, 1);
  h.leftIkTarget = Grip(e, gripParent, "LeftGrip1", 10, -1);
  h.leftIkTarget2 = Grip(e, gripParent, "LeftGrip2", 50, -1);
  h.leftIkTarget3 = Grip(e, gripParent, "LeftGrip3", 90, -1);
  h.leftIkTarget4 = Grip(e, gripParent, "LeftGrip4", -40, -1);
  h.leftIkTarget5 = Grip(e, gripParent, "LeftGrip5", -120, -1);
  // Elbows down by the driver's ribs: the forearms rise from below the wheel, not in from
  // the lower corners of the view where the pedals and arrows stand.
  GameObject& hintL = e.CreateObject("LeftElbowHint", &driver.transform());
  hintL.transform().setLocalPosition({-0.16f, -0.6f, 0.3f});
  GameObject& hintR = e.CreateObject("RightElbowHint", &driver.transform());
  hintR.transform().setLocalPosition({0.16f, -0.6f, 0.3f});
  h.hintLeft = Ref<GameObject>(hintL);
  h.hintRight = Ref<GameObject>(hintR);
  return driver;
}

}  // namespace kb::content

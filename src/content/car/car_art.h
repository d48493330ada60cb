#pragma once
// The cars' materials. The player's car paints its body with "PlayerCarBody" (the garage
// recolours materials whose name holds "Body") and shows its rims with "PlayerCarWheel",
// one material for all four wheels, whose main texture is the rim design. The garage
// changes that material itself, so one CarArt should serve the whole run (the garage and
// the driving scene alike).

#include <memory>

#include "content/world/night_switch.h"
#include "platform/render/material.h"
#include "platform/render/texture_2d.h"

namespace kb::content {

class CarArt {
 public:
  /// Makes the materials and draws the default rim (a few milliseconds).
  CarArt();

  /// The player's paint; name "PlayerCarBody".
  std::shared_ptr<Material> playerBody;
  /// The player's rims, shared by the four wheels; name "PlayerCarWheel".
  std::shared_ptr<Material> playerWheel;
  /// The fleeing car's paint and rims; names "ChaseCarPaint", "ChaseCarWheel".
  std::shared_ptr<Material> chaseBody;
  std::shared_ptr<Material> chaseWheel;
  /// Shared by both cars.
  std::shared_ptr<Material> trim;       ///< "CarTrim": bumpers, grille, mirrors
  std::shared_ptr<Material> glass;      ///< "CarGlass"
  std::shared_ptr<Material> headlight;  ///< "CarHeadlight": a little lit by day, bright at night
  std::shared_ptr<Material> taillight;  ///< "CarTaillight": the same in red
  std::shared_ptr<Material> interior;   ///< "CarInterior": seats, dashboard
  std::shared_ptr<Material> tyre;       ///< "CarTyre"
  std::shared_ptr<Material> chrome;     ///< "CarChrome": the door mirrors (vertex-coloured)
  /// The cabin's steering wheel and the driver's sleeves and skin. With the interior they
  /// glow faintly at night, as if lit by the dashboard, so that the cabin view shows them.
  std::shared_ptr<Material> cabinWheel;    ///< "CarCabinWheel"
  std::shared_ptr<Material> driverSleeve;  ///< "DriverSleeve"
  std::shared_ptr<Material> driverSkin;    ///< "DriverSkin"
  /// The roof beacon's lenses (unlit, emissive) and its base.
  std::shared_ptr<Material> beaconRed, beaconBlue;
  /// The direction arrow over the roof (unlit).
  std::shared_ptr<Material> arrow;
  /// Light thrown on the road ahead by the headlights: nothing by day.
  std::shared_ptr<Material> headlightBeam;
  /// The default rim design.
  std::shared_ptr<Texture2D> rimTexture;

  /// The headlight beam's, the lamps' and the cabin's materials with their day and night textures
  /// (add them to the city's list for the night-texture switcher).
  const NightSwitch& nightSwitch() const { return night_; }

 private:
  NightSwitch night_;
};

/// The pool of light headlights throw ahead: bright near the car, fading with distance
/// and towards the sides (u across, v away from the car).
std::shared_ptr<Texture2D> DrawBeamTexture();

/// A five-spoke alloy rim with its tyre's sidewall, drawn across a square picture (the
/// wheel's end disc maps onto it).
std::shared_ptr<Texture2D> DrawRimTexture(const Color& metal, const Color& dark);

}  // namespace kb::content

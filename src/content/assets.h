#pragma once
// The generated art and sound the scenes share: one per run, made when first asked for,
// handed to the scene builders.

#include <memory>

#include "content/car/car_art.h"
#include "content/sound/sound_bank.h"
#include "content/sprites/sprite_bank.h"
#include "content/world/city_art.h"

namespace kb::content {

class Assets {
 public:
  /// The UI pictures (drawn on first use).
  SpriteBank& sprites() {
    if (!spritesBuilt_) {
      sprites_.Build();
      spritesBuilt_ = true;
    }
    return sprites_;
  }
  /// The sound clips (synthesised on first use).
  SoundBank& sounds() {
    if (!soundsBuilt_) {
      sounds_.Build();
      soundsBuilt_ = true;
    }
    return sounds_;
  }
  /// The city's materials (made on first use; one set for the run).
  const std::shared_ptr<CityArt>& cityArt() {
    if (!cityArt_) cityArt_ = std::make_shared<CityArt>();
    return cityArt_;
  }
  /// The player's car's materials: one set for the run, so a rim or a paint chosen in the
  /// garage shows in the driving scene.
  const std::shared_ptr<CarArt>& carArt() {
    if (!carArt_) carArt_ = std::make_shared<CarArt>();
    return carArt_;
  }

 private:
  std::shared_ptr<CityArt> cityArt_;
  std::shared_ptr<CarArt> carArt_;
  SpriteBank sprites_;
  SoundBank sounds_;
  bool spritesBuilt_ = false, soundsBuilt_ = false;
};

}  // namespace kb::content

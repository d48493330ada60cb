#pragma once
// The generated art and sound the scenes share: one per run, made when first asked for,
// handed to the scene builders.

#include <memory>

#include "content/sound/sound_bank.h"
#include "content/sprites/sprite_bank.h"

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

 private:
  SpriteBank sprites_;
  SoundBank sounds_;
  bool spritesBuilt_ = false, soundsBuilt_ = false;
};

}  // namespace kb::content

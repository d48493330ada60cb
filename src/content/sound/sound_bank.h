#pragma once
// The game's generated sounds, made once and shared by name. Build() makes them all
// (well under 100 ms); Get() hands out the shared clip.

#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace kb {

class SoundBank {
 public:
  // Clip names.
  static constexpr const char* kMenuMusic = "menu_music";
  static constexpr const char* kGameplayMusic = "gameplay_music";
  static constexpr const char* kButtonClick = "button_click";
  static constexpr const char* kCoin = "coin";
  static constexpr const char* kMissionFailed = "mission_failed";
  static constexpr const char* kMissionCompleted = "mission_completed";
  static constexpr const char* kEngine = "engine";
  static constexpr const char* kSkid = "skid";
  static constexpr const char* kRolling = "rolling";
  static constexpr const char* kBump = "bump";
  static constexpr const char* kMediumCrash = "crash_medium";
  static constexpr const char* kStrongCrash = "crash_strong";

  /// Makes every clip not made yet, spread over up to `threads` worker threads (0 = up to
  /// four, as the machine allows; 1 = on the calling thread). Returns when all are made.
  void Build(int threads = 0);
  bool built() const { return clips_.size() == Names().size(); }
  /// The clip of that name, made on first use. An unknown name gives nullptr and one
  /// error line listing the names there are.
  AudioClipPtr Get(const std::string& name);
  /// Every name, in a fixed order.
  static const std::vector<std::string>& Names();

 private:
  std::map<std::string, AudioClipPtr> clips_;
};

}  // namespace kb

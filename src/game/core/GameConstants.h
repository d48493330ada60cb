#pragma once
// Names shared across the game: the main stored keys and the five scenes.
// A plain holder; nothing creates instances of it.

#include <string>

namespace kb::game {

class GameConstants {
 public:
  GameConstants() = default;

  // Stored keys.
  inline static std::string isFreeMode = "isFreeMode";
  inline static std::string TotalCoins = "TotalCoins";
  inline static std::string TotalLevels = "TotalLevels";
  inline static std::string SelectedMode = "SelectedMode";
  inline static std::string SelectedLevel = "SelectedLevel";
  inline static std::string UnlockedLevels = "UnlockedLevels";
  inline static std::string SelectedVehicle = "SelectedVehicle";

  // Scenes.
  static constexpr const char* Splash = "Splash";
  static constexpr const char* MainMenu = "MainMenu";
  static constexpr const char* VehicleSelection = "VehicleSelection";
  static constexpr const char* LevelSelection = "LevelSelection";
  static constexpr const char* Gameplay = "Gameplay";

  // More stored keys.
  static constexpr const char* Music = "Music";
  static constexpr const char* Sound = "Sound";
  static constexpr const char* QualityLevel = "QualityLevel";
};

}  // namespace kb::game

#pragma once
// The game's generated UI pictures, drawn once into one shared texture so the menus and
// the driving screen draw them together. Build() draws them all; Get() hands out one.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/driving_controls.h"

namespace kb {

class Sprite;
class Texture2D;

class SpriteBank {
 public:
  // Sprite names.
  /// White rounded panel, sliced (tint it with the image colour).
  static constexpr const char* kPanel = "panel_rounded";
  /// White rounded frame with a faint middle, sliced: without its centre only the rim shows.
  static constexpr const char* kFrame = "frame_rounded";
  /// Rounded button face with a soft top light, sliced.
  static constexpr const char* kButton = "button_rounded";
  /// Control-scheme icons: left/right buttons, steering wheel, tilt.
  static constexpr const char* kIconButtons = "icon_buttons";
  static constexpr const char* kIconWheel = "icon_wheel";
  static constexpr const char* kIconTilt = "icon_tilt";
  static constexpr const char* kLock = "lock";
  static constexpr const char* kCoin = "coin";
  /// A white ring for radial fills (the parking ring).
  static constexpr const char* kRing = "ring";
  // On-screen driving controls.
  static constexpr const char* kArrowLeft = "arrow_left";
  static constexpr const char* kArrowRight = "arrow_right";
  static constexpr const char* kGasPedal = "pedal_gas";
  static constexpr const char* kBrakePedal = "pedal_brake";
  static constexpr const char* kHandbrake = "handbrake";
  static constexpr const char* kSteeringWheel = "steering_wheel";
  // Map markers: white shapes with a dark edge, tinted by the image that shows them.
  static constexpr const char* kMapCircle = "map_circle";
  static constexpr const char* kMapSquare = "map_square";
  static constexpr const char* kMapTriangle = "map_triangle";
  static constexpr const char* kMapCross = "map_cross";
  static constexpr const char* kMapDiamond = "map_diamond";
  static constexpr const char* kMapRing = "map_ring";
  static constexpr const char* kMapTarget = "map_target";
  /// The car: an arrow pointing up.
  static constexpr const char* kMapArrow = "map_arrow";
  static constexpr const char* kMapDot = "map_dot";

  SpriteBank();
  ~SpriteBank();

  /// Draws every sprite not drawn yet.
  void Build();
  /// The sprite of that name, drawn on first use. An unknown name gives nullptr and one
  /// error line listing the names there are.
  std::shared_ptr<Sprite> Get(const std::string& name);
  /// Every name, in a fixed order.
  static const std::vector<std::string>& Names();
  /// The shared texture every sprite lies in.
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }

  /// The pictures for the on-screen driving controls.
  DrivingControls::Look ControlsLook();

 private:
  std::shared_ptr<Sprite> Draw(const std::string& name);
  std::shared_ptr<Texture2D> texture_;
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;
  int penX_ = 0, penY_ = 0, shelf_ = 0;
};

}  // namespace kb

#pragma once
// The UI of one advert on screen, built under the advert canvas: a banner strip, an
// interstitial over the whole screen with a close button, or a video over the whole screen
// with a countdown and a progress bar. UI paths:
//   "Adverts/Banner", "Adverts/Interstitial", "Adverts/Interstitial/Close", "Adverts/Video".

#include <functional>
#include <memory>

#include "platform/packages/ads/ad_creative.h"
#include "platform/packages/ads/ad_types.h"
#include "platform/scene/ref.h"

namespace kb {

class Engine;
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;

class AdOverlay {
 public:
  AdOverlay() = default;

  /// The strip of a loaded banner; a tap on it calls `onTap`.
  static AdOverlay Banner(Engine& engine, Transform& canvas, const AdCreative& creative,
                          AdPosition position, AdSize size, std::function<void()> onTap);
  /// An interstitial or a video over the whole screen. The interstitial's close button
  /// calls `onClose`; a video runs for creative.videoSeconds and is closed by its owner.
  static AdOverlay FullScreen(Engine& engine, Transform& canvas, AdKind kind,
                              const AdCreative& creative, std::function<void()> onClose);

  /// Shows or hides it without taking it down.
  void SetVisible(bool visible);
  /// A video's countdown and progress after `elapsed` of `length` seconds.
  void ShowProgress(float elapsed, float length);
  /// Takes it off the screen (its objects go at the end of the frame).
  void Remove();

  GameObject* root() const;
  /// The text of a video's countdown ("" for the others).
  std::string countdownText() const;

 private:
  Ref<GameObject> root_;
  Ref<Text> countdown_;
  Ref<Image> progress_;
};

/// "Advert ends in 7": the whole seconds left, rounded up.
std::string VideoCountdownText(float secondsLeft);

}  // namespace kb

#pragma once
// The UI of one advert on screen, built under the advert canvas: a banner strip, an
// interstitial over the whole screen with a close button, or a video over the whole screen
// with a countdown, a progress bar and a skip button that can be pressed once the video
// has run for a while. UI paths:
//   "Adverts/Banner", "Adverts/Interstitial", "Adverts/Interstitial/Close", "Adverts/Video",
//   "Adverts/Video/Skip".

#include <functional>
#include <memory>

#include "platform/packages/ads/ad_creative.h"
#include "platform/packages/ads/ad_types.h"
#include "platform/scene/ref.h"

namespace kb {

class Button;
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
  /// calls `onClose`; a video runs for creative.videoSeconds and is closed by its owner,
  /// or by its skip button (which calls `onClose`) from `skipAfter` seconds on.
  static AdOverlay FullScreen(Engine& engine, Transform& canvas, AdKind kind,
                              const AdCreative& creative, std::function<void()> onClose,
                              float skipAfter = 5.0f);

  /// Shows or hides it without taking it down.
  void SetVisible(bool visible);
  /// A video's countdown, progress and skip button after `elapsed` of `length` seconds.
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
  Ref<Button> skip_;
  Ref<Image> skipFace_;
  Ref<Text> skipLabel_;
  float skipAfter_ = 0;
};

/// "Advert ends in 7": the whole seconds left, rounded up.
std::string VideoCountdownText(float secondsLeft);
/// The skip button's label: "Skip in 3" while it waits, then "Skip".
std::string VideoSkipText(float secondsToWait);

}  // namespace kb

#pragma once
// The advert controllers of the "Splash" scene: they survive every later scene load, so
// the menus and the driving scene find them through their Instance.

#include "platform/scene/scene.h"

namespace kb::content {

/// Makes the root objects "DisplayAds" (banner and interstitial, with the unit ids of the
/// settings file) and "AdsHandler" (video adverts by name, with the VideoAds that starts
/// the video service). Returns the "DisplayAds" object.
GameObject& BuildAdControllers(Engine& e);

}  // namespace kb::content

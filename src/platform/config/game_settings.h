#pragma once
// The game's settings file: links, identifiers and the advert stand-ins' tuning. Built-in
// defaults cover every field; a user's settings.json overrides any of them.
//
// File format: one JSON object whose keys are the field names below, for example
//   { "storeHost": "https://store.kerbside.example", "adFillRate": 0.5 }

#include <string>

namespace kb {

struct GameSettings {
  /// The application identifier (package name) the store page is looked up by.
  std::string appId = "example.kerbside.driving";
  /// Scheme and host of the app store links ("https://..."); the game appends the path.
  std::string storeHost = "https://store.kerbside.example";
  /// The developer name of the "more games" link; spaces become "+" in the link.
  std::string developerId = "Kerbside Example Studio";
  /// The privacy policy page ("https://...").
  std::string privacyUrl = "https://kerbside.example/privacy";
  /// Advert unit of the banner.
  std::string bannerUnitId = "kerbside-example-banner-0001";
  /// Advert unit of the full-screen interstitial.
  std::string interstitialUnitId = "kerbside-example-interstitial-0001";
  /// Game identifier the video advert service is started with.
  std::string videoGameId = "1000001";
  /// The test phone added to every banner request: 32 hexadecimal digits.
  std::string testDeviceId = "0123456789ABCDEF0123456789ABCDEF";

  /// Seconds an advert takes to load (>= 0).
  float adLatencySeconds = 0.5f;
  /// Share of advert loads that succeed, 0..1.
  float adFillRate = 0.9f;
  /// Seconds a video advert runs (1 to 600).
  float videoAdSeconds = 10.0f;
  /// Seconds into a video advert after which its skip button can be pressed (0 to 600; at
  /// or beyond the video's length it never can).
  float videoSkipSeconds = 5.0f;
  /// In runs without a window: seconds after which a shown full-screen advert closes itself (>= 0).
  float headlessAdCloseSeconds = 2.0f;
  /// Times a failed banner is requested again before the game gives up (0 to
  /// kMaxBannerRetryLimit; a larger number in the file is lowered to it).
  int bannerRetryLimit = 5;
  /// Wait before the first banner retry in seconds, doubled for each further retry
  /// (kMinBannerRetryBaseSeconds to 3600; a shorter wait in the file is raised to it).
  float bannerRetryBaseSeconds = 2.0f;

  /// Traffic cars in the city (0 to 60); -1: as many as the graphics quality level gives.
  int trafficDensity = -1;
  /// Pedestrians in the city (0 to 80); -1: as many as the graphics quality level gives.
  int pedestrianDensity = -1;

  /// Bounds that keep a failing banner from being asked for again nearly every frame.
  static constexpr int kMaxBannerRetryLimit = 20;
  static constexpr float kMinBannerRetryBaseSeconds = 1.0f;
};

/// Reads the settings file at `path` over the built-in defaults. A missing file gives the
/// defaults silently; a file that does not parse gives one error line "<file>:<line>:<col>:
/// <what>" and the defaults; an unknown key gives a warning; a key with a wrong type or value
/// gives an error and keeps its default. Never throws.
GameSettings LoadSettings(const std::string& path);

/// $XDG_CONFIG_HOME/kerbside/settings.json, else ~/.config/kerbside/settings.json.
std::string DefaultSettingsPath();

}  // namespace kb

#pragma once
// The main menu's outward links (rate the game, the developer's other games, the privacy
// policy), composed from the settings file and the running application's identifier, and
// opened in the player's browser. Only https links are opened.

#include <functional>
#include <string>

namespace kb {
struct GameSettings;
}

namespace kb::game {

/// Starts the player's browser on a link; false when it could not be started. The scene
/// data installs the desktop's opener; tests install a recorder.
using LinkOpener = std::function<bool(const std::string& url)>;

class Links {
 public:
  /// store host + "/store/apps/details?id=" + the application identifier.
  static std::string RateUs(const GameSettings& settings, const std::string& appId);
  /// store host + "/store/apps/developer?id=" + the developer identifier.
  static std::string MoreApps(const GameSettings& settings);
  /// The privacy policy page.
  static std::string PrivacyPolicy(const GameSettings& settings);
  /// A query value as a form writes it: spaces as "+", letters, digits and "-._~" kept,
  /// every other byte as %XX.
  static std::string QueryValue(const std::string& value);
  /// An https link with a host and no spaces or control characters.
  static bool IsSecure(const std::string& url);
  /// Opens a secure link through `opener`. A link that is not secure, a run without an
  /// opener, or an opener that fails is logged once per link and nothing opens.
  static bool Open(const LinkOpener& opener, const std::string& url);
};

}  // namespace kb::game

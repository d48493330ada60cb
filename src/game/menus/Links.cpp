/*
 * Builds web links from the settings and opens them through a supplied function. RateUs and
 * MoreApps join the store host, a fixed path and an identifier escaped by QueryValue, while
 * PrivacyPolicy passes its setting through unchanged. Open tests the finished string with IsSecure
 * before the opener sees it, so a bad setting ends in a log line and a false result.
 */
#include "game/menus/Links.h"

#include <cctype>

#include "platform/config/game_settings.h"
#include "platform/runtime/log.h"

namespace kb::game {

namespace {
// The paths added to the host begin with a slash, so stripping the host's own avoids a double one.
// A host made of slashes alone becomes empty.
std::string WithoutTrailingSlash(std::string host) {
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host;
}
}  // namespace

std::string Links::RateUs(const GameSettings& settings, const std::string& appId) {
  return WithoutTrailingSlash(settings.storeHost) + "/store/apps/details?id=" + QueryValue(appId);
}

std::string Links::MoreApps(const GameSettings& settings) {
  return WithoutTrailingSlash(settings.storeHost) +
         "/store/apps/developer?id=" + QueryValue(settings.developerId);
}

std::string Links::PrivacyPolicy(const GameSettings& settings) {
  return settings.privacyUrl;
}

std::string Links::QueryValue(const std::string& value) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because isalnum needs a nonnegative value and the table index below must not be
  // negative for bytes above 127.
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      // The high half of the byte comes first: '&' is 0x26, so digits 2 and 6 make "%26".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool Links::IsSecure(const std::string& url) {
  static const std::string kScheme = "https://";
  // Nothing after the scheme means no host; this test also keeps the indexing below within the
  // string.
  if (url.size() <= kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  if (url[kScheme.size()] == '/') return false;  // no host
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool Links::Open(const LinkOpener& opener, const std::string& url) {
  if (!IsSecure(url)) {
    log::ErrorOnce("link/insecure/" + url,
                   "link \"" + url +
                       "\" not opened: only https links are opened; check the "
                       "store host and privacy link in the settings file");
    return false;
  }
  // Calling an empty std::function throws, so it is tested first.
  if (!opener) {
    log::WarningOnce("link/no-opener/" + url,
                     "link " + url + " not opened: this run has no browser");
    return false;
  }
  if (!opener(url)) {
    log::WarningOnce("link/failed/" + url,
                     "link " + url + " could not be opened (is xdg-open installed?)");
    return false;
  }
  return true;
}

}  // namespace kb::game

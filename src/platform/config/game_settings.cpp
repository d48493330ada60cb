#include "platform/config/game_settings.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/runtime/log.h"

namespace kb {
namespace {

using nlohmann::json;

bool isHex32(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

bool isSecureLink(const std::string& s) {
  return s.rfind("https://", 0) == 0 && s.size() > 8;
}

// One settings field: reads its JSON value into `out`, or says what is wrong with it.
struct Field {
  const char* key;
  std::function<std::string(const json&, GameSettings&)> read;
};

Field text(const char* key, std::string GameSettings::*member,
           bool (*valid)(const std::string&) = nullptr, const char* validWhat = nullptr) {
  return {key, [=](const json& v, GameSettings& s) -> std::string {
            if (!v.is_string()) return "must be a string";
            std::string t = v.get<std::string>();
            if (valid && !valid(t)) return std::string("must be ") + validWhat;
            s.*member = t;
            return "";
          }};
}

Field number(const char* key, float GameSettings::*member, float lo, float hi, const char* range) {
  return {key, [=](const json& v, GameSettings& s) -> std::string {
            if (!v.is_number()) return "must be a number";
            double d = v.get<double>();
            if (!(d >= lo && d <= hi)) return std::string("must be ") + range;
            s.*member = static_cast<float>(d);
            return "";
          }};
}

Field integer(const char* key, int GameSettings::*member, int lo, int hi, const char* range) {
  return {key, [=](const json& v, GameSettings& s) -> std::string {
            if (!v.is_number_integer()) return "must be a whole number";
            // Unsigned and signed JSON integers both compare safely through long double.
            long double d = v.is_number_unsigned() ? static_cast<long double>(v.get<uint64_t>())
                                                   : static_cast<long double>(v.get<int64_t>());
            if (d < lo || d > hi) return std::string("must be ") + range;
            s.*member = static_cast<int>(d);
            return "";
          }};
}

const std::vector<Field>& fields() {
  static const std::vector<Field> all = {
      text("appId", &GameSettings::appId),
      text("storeHost", &GameSettings::storeHost, isSecureLink, "an https:// link"),
      text("developerId", &GameSettings::developerId),
      text("privacyUrl", &GameSettings::privacyUrl, isSecureLink, "an https:// link"),
      text("bannerUnitId", &GameSettings::bannerUnitId),
      text("interstitialUnitId", &GameSettings::interstitialUnitId),
      text("videoGameId", &GameSettings::videoGameId),
      text("testDeviceId", &GameSettings::testDeviceId, isHex32, "32 hexadecimal digits"),
      number("adLatencySeconds", &GameSettings::adLatencySeconds, 0, 3600, "0 to 3600 seconds"),
      number("adFillRate", &GameSettings::adFillRate, 0, 1, "between 0 and 1"),
      number("headlessAdCloseSeconds", &GameSettings::headlessAdCloseSeconds, 0, 3600,
             "0 to 3600 seconds"),
      integer("bannerRetryLimit", &GameSettings::bannerRetryLimit, 0, 1000000, "0 or more"),
      number("bannerRetryBaseSeconds", &GameSettings::bannerRetryBaseSeconds, 0, 3600,
             "0 to 3600 seconds"),
  };
  return all;
}

// Line and column (both from 1) of the character at byte offset `pos` of `text`.
void lineCol(const std::string& text, size_t pos, size_t& line, size_t& col) {
  line = 1;
  col = 1;
  for (size_t i = 0; i < pos && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
}

// The parser's message without its own prefix and position.
std::string parseWhat(const json::parse_error& e) {
  std::string_view w = e.what();
  size_t at = w.find("parse error");
  if (at != std::string_view::npos) {
    size_t colon = w.find(": ", at);
    if (colon != std::string_view::npos) return std::string(w.substr(colon + 2));
  }
  return std::string(w);
}

}  // namespace

GameSettings LoadSettings(const std::string& path) {
  GameSettings s;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errno != ENOENT)
      log::Error(path + ": cannot read the settings file (" + std::strerror(errno) +
                 "); using the built-in settings");
    return s;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string content = ss.str();

  json doc;
  try {
    doc = json::parse(content);
  } catch (const json::parse_error& e) {
    // e.byte counts from 1 and points at the character that broke the parse.
    size_t line, col;
    lineCol(content, e.byte > 0 ? e.byte - 1 : 0, line, col);
    log::Error(path + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + parseWhat(e) +
               "; using the built-in settings");
    return s;
  }
  if (!doc.is_object()) {
    log::Error(path +
               ":1:1: the settings file must hold one JSON object; using the built-in settings");
    return s;
  }

  std::vector<std::string> unknown;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const Field* f = nullptr;
    for (const Field& candidate : fields())
      if (it.key() == candidate.key) f = &candidate;
    if (!f) {
      unknown.push_back(it.key());
      continue;
    }
    std::string wrong = f->read(it.value(), s);
    if (!wrong.empty()) {
      std::string found = it.value().dump();
      if (found.size() > 60) found = found.substr(0, 57) + "...";
      log::Error(path + ": \"" + it.key() + "\" " + wrong + " (found " + found +
                 "); it keeps its built-in value");
    }
  }
  if (!unknown.empty()) {
    std::string list;
    for (const std::string& k : unknown) list += (list.empty() ? "\"" : ", \"") + k + "\"";
    log::Warning(path + ": unknown setting" + (unknown.size() > 1 ? "s " : " ") + list +
                 " ignored");
  }
  return s;
}

std::string DefaultSettingsPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // The XDG rules ignore a relative folder.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/kerbside/settings.json";
  const char* home = std::getenv("HOME");
  std::string h = home && home[0] ? home : ".";
  return h + "/.config/kerbside/settings.json";
}

}  // namespace kb

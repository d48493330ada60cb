#include "platform/config/game_settings.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/config/json_depth.h"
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

// Files nest no deeper than this; the settings themselves need one level.
constexpr int kMaxDepth = 32;
// Longest piece of a key or a value that goes into a log line, in bytes.
constexpr size_t kMaxShown = 40;
// Unknown keys named in the warning; the rest are counted.
constexpr size_t kMaxListed = 5;

// At most `max` bytes of `s`, cut at a character boundary, with "..." when cut.
std::string shorten(const std::string& s, size_t max = kMaxShown) {
  if (s.size() <= max) return s;
  size_t n = max;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n) + "...";
}

// A value as a log line shows it: short scalars as they are, strings cut, containers named.
std::string describe(const json& v) {
  if (v.is_array()) return "an array of " + std::to_string(v.size());
  if (v.is_object()) return "an object of " + std::to_string(v.size());
  if (v.is_string())
    return json(shorten(v.get<std::string>())).dump(-1, ' ', false, json::error_handler_t::replace);
  return v.dump();
}

std::string floatText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// What reading one field found: `wrong` when the value is refused (the default stays),
// `note` when it was taken but changed (a warning).
struct Verdict {
  std::string wrong, note;
};
Verdict refused(std::string why) {
  return {std::move(why), ""};
}
Verdict changed(std::string what) {
  return {"", std::move(what)};
}

// One settings field: reads its JSON value into `out`, or says what is wrong with it.
struct Field {
  const char* key;
  std::function<Verdict(const json&, GameSettings&)> read;
};

Field text(const char* key, std::string GameSettings::*member,
           bool (*valid)(const std::string&) = nullptr, const char* validWhat = nullptr) {
  return {key, [=](const json& v, GameSettings& s) -> Verdict {
            if (!v.is_string()) return refused("must be a string");
            std::string t = v.get<std::string>();
            if (valid && !valid(t)) return refused(std::string("must be ") + validWhat);
            s.*member = t;
            return {};
          }};
}

// A number in lo..hi; one below `floor` is raised to it with a note.
Field number(const char* key, float GameSettings::*member, float lo, float hi, const char* range,
             float floor = -HUGE_VALF) {
  return {key, [=](const json& v, GameSettings& s) -> Verdict {
            if (!v.is_number()) return refused("must be a number");
            double d = v.get<double>();
            if (!(d >= lo && d <= hi)) return refused(std::string("must be ") + range);
            s.*member = static_cast<float>(d);
            if (d < floor) {
              s.*member = floor;
              return changed("is below " + floatText(floor) + "; using " + floatText(floor));
            }
            return {};
          }};
}

// A whole number in lo..hi; one above `ceiling` is lowered to it with a note.
Field integer(const char* key, int GameSettings::*member, int lo, int hi, const char* range,
              int ceiling = INT_MAX) {
  return {key, [=](const json& v, GameSettings& s) -> Verdict {
            if (!v.is_number_integer()) return refused("must be a whole number");
            // Unsigned and signed JSON integers both compare safely through long double.
            long double d = v.is_number_unsigned() ? static_cast<long double>(v.get<uint64_t>())
                                                   : static_cast<long double>(v.get<int64_t>());
            if (d < lo || d > hi) return refused(std::string("must be ") + range);
            s.*member = static_cast<int>(d);
            if (d > ceiling) {
              s.*member = ceiling;
              return changed("is above " + std::to_string(ceiling) + "; using " +
                             std::to_string(ceiling));
            }
            return {};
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
      number("videoAdSeconds", &GameSettings::videoAdSeconds, 1, 600, "1 to 600 seconds"),
      number("videoSkipSeconds", &GameSettings::videoSkipSeconds, 0, 600, "0 to 600 seconds"),
      number("headlessAdCloseSeconds", &GameSettings::headlessAdCloseSeconds, 0, 3600,
             "0 to 3600 seconds"),
      integer("bannerRetryLimit", &GameSettings::bannerRetryLimit, 0, 1000000, "0 or more",
              GameSettings::kMaxBannerRetryLimit),
      number("bannerRetryBaseSeconds", &GameSettings::bannerRetryBaseSeconds, 0, 3600,
             "0 to 3600 seconds", GameSettings::kMinBannerRetryBaseSeconds),
      integer("trafficDensity", &GameSettings::trafficDensity, -1, 60,
              "-1 (by the quality level) to 60 cars"),
      integer("pedestrianDensity", &GameSettings::pedestrianDensity, -1, 80,
              "-1 (by the quality level) to 80 pedestrians"),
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

// The message of a JSON error without the library's "[json.exception...]" prefix.
std::string withoutPrefix(const char* what) {
  std::string_view w = what;
  if (!w.empty() && w[0] == '[') {
    size_t close = w.find("] ");
    if (close != std::string_view::npos) w.remove_prefix(close + 2);
  }
  return shorten(std::string(w), 120);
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

namespace {

const char* const kDefaults = "; using the built-in settings";

// The file's text, or nullopt after one error line (a missing file is silent).
std::optional<std::string> readFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    log::Error(path + ": is a folder, not a settings file" + kDefaults);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errno != ENOENT)
      log::Error(path + ": cannot read the settings file (" + std::strerror(errno) + ")" +
                 kDefaults);
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    log::Error(path + ": cannot read the settings file (" + std::strerror(errno) + ")" + kDefaults);
    return std::nullopt;
  }
  return ss.str();
}

// The parsed document, or nullopt after one error line.
std::optional<json> parse(const std::string& path, const std::string& content) {
  size_t line, col;
  // Bounded before parsing, so that nothing later walks an unbounded nesting.
  if (size_t deep = config::JsonTooDeepAt(content, kMaxDepth); deep != std::string::npos) {
    lineCol(content, deep, line, col);
    log::Error(path + ":" + std::to_string(line) + ":" + std::to_string(col) +
               ": values nest deeper than " + std::to_string(kMaxDepth) + " levels" + kDefaults);
    return std::nullopt;
  }
  try {
    return json::parse(content);
  } catch (const json::parse_error& e) {
    // e.byte counts from 1 and points at the character that broke the parse.
    lineCol(content, e.byte > 0 ? e.byte - 1 : 0, line, col);
    log::Error(path + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " +
               shorten(parseWhat(e), 120) + kDefaults);
  } catch (const json::out_of_range& e) {
    // A number beyond the range of a double ("number overflow parsing '1e400'").
    std::string what = e.what();
    size_t open = what.find('\''), close = what.rfind('\'');
    std::string number = open != std::string::npos && close > open
                             ? " (" + shorten(what.substr(open + 1, close - open - 1)) + ")"
                             : "";
    log::Error(path + ": a number is out of range" + number + kDefaults);
  } catch (const std::exception& e) {
    log::Error(path + ": cannot read the settings file (" + withoutPrefix(e.what()) + ")" +
               kDefaults);
  }
  return std::nullopt;
}

// Applies the document's keys over the defaults in `s`, logging what is wrong.
void apply(const std::string& path, const json& doc, GameSettings& s) {
  std::vector<std::string> unknown;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const Field* f = nullptr;
    for (const Field& candidate : fields())
      if (it.key() == candidate.key) f = &candidate;
    if (!f) {
      unknown.push_back(it.key());
      continue;
    }
    Verdict v = f->read(it.value(), s);
    if (!v.wrong.empty())
      log::Error(path + ": \"" + it.key() + "\" " + v.wrong + " (found " + describe(it.value()) +
                 "); it keeps its built-in value");
    if (!v.note.empty()) log::Warning(path + ": \"" + it.key() + "\" " + v.note);
  }
  if (!unknown.empty()) {
    std::string list;
    for (size_t i = 0; i < unknown.size() && i < kMaxListed; ++i)
      list += (list.empty() ? "\"" : ", \"") + shorten(unknown[i]) + "\"";
    if (unknown.size() > kMaxListed)
      list += " and " + std::to_string(unknown.size() - kMaxListed) + " more";
    log::Warning(path + ": unknown setting" + (unknown.size() > 1 ? "s " : " ") + list +
                 " ignored");
  }
}

}  // namespace

GameSettings LoadSettings(const std::string& path) {
  try {
    std::optional<std::string> content = readFile(path);
    if (!content) return {};
    std::optional<json> doc = parse(path, *content);
    if (!doc) return {};
    if (!doc->is_object()) {
      log::Error(path + ":1:1: the settings file must hold one JSON object" + kDefaults);
      return {};
    }
    GameSettings s;
    apply(path, *doc, s);
    return s;
  } catch (const std::exception& e) {
    // Nothing the file holds may stop the game from starting.
    log::Error(path + ": cannot read the settings file (" + withoutPrefix(e.what()) + ")" +
               kDefaults);
    return {};
  }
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

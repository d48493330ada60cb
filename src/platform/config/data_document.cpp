#include "platform/config/data_document.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/config/json_depth.h"

namespace kb::config {

// Destroying a JSON value can only throw when memory runs out, which ends the game anyway.
struct DataDocument::Parsed {  // NOLINT(bugprone-exception-escape)
  std::string text;
  nlohmann::json doc;
};

namespace {

TextPosition PositionOf(const std::string& text, size_t offset) {
  TextPosition p;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

std::string PositionText(const TextPosition& p) {
  return std::to_string(p.line) + ":" + std::to_string(p.column);
}

// At most `max` bytes of a message; a longer one ends in "...".
std::string Shorten(std::string s, size_t max = 120) {
  if (s.size() > max) s = s.substr(0, max - 3) + "...";
  return s;
}

// The parser's message without its own prefix and position.
std::string ParseWhat(const nlohmann::json::parse_error& e) {
  std::string_view w = e.what();
  size_t at = w.find("parse error");
  if (at != std::string_view::npos) {
    size_t colon = w.find(": ", at);
    if (colon != std::string_view::npos) return std::string(w.substr(colon + 2));
  }
  return std::string(w);
}

// The message of a library error without its "[json.exception...] " prefix.
std::string WithoutPrefix(std::string_view w) {
  if (!w.empty() && w[0] == '[') {
    size_t close = w.find("] ");
    if (close != std::string_view::npos) w.remove_prefix(close + 2);
  }
  return std::string(w);
}

// Finds where the value at a path starts in well-formed JSON text by walking the text
// itself, which keeps every offset the parsed tree has forgotten.
class Locator {
 public:
  explicit Locator(const std::string& t) : t_(t) {}

  size_t Find(const DataPath& path) const {
    size_t i = Ws(0);
    for (const DataStep& step : path) {
      size_t next = Step(i, step);
      if (next == std::string::npos) break;
      i = next;
    }
    return i;
  }

 private:
  size_t Ws(size_t i) const {
    while (i < t_.size() && std::isspace(static_cast<unsigned char>(t_[i]))) ++i;
    return i;
  }
  // Past the string that starts at i (on its quote); its raw text into `out`.
  size_t String(size_t i, std::string* out) const {
    ++i;
    while (i < t_.size() && t_[i] != '"') {
      if (t_[i] == '\\' && i + 1 < t_.size()) {
        if (out) out->push_back(t_[i + 1]);
        i += 2;
        continue;
      }
      if (out) out->push_back(t_[i]);
      ++i;
    }
    return i + 1;
  }
  // Past the value that starts at i.
  size_t Skip(size_t i) const {
    i = Ws(i);
    if (i >= t_.size()) return i;
    char c = t_[i];
    if (c == '"') return String(i, nullptr);
    if (c == '{' || c == '[') {
      char close = c == '{' ? '}' : ']';
      ++i;
      while (true) {
        i = Ws(i);
        if (i >= t_.size() || t_[i] == close) return i + 1;
        if (c == '{') {
          i = Ws(String(i, nullptr));
          ++i;  // ':'
        }
        i = Ws(Skip(i));
        if (i < t_.size() && t_[i] == ',') ++i;
      }
    }
    while (i < t_.size() && t_[i] != ',' && t_[i] != '}' && t_[i] != ']' &&
           !std::isspace(static_cast<unsigned char>(t_[i])))
      ++i;
    return i;
  }
  // Where the member or item `step` of the value at i starts; npos when it has none.
  size_t Step(size_t i, const DataStep& step) const {
    i = Ws(i);
    if (i >= t_.size()) return std::string::npos;
    if (const std::string* key = std::get_if<std::string>(&step)) {
      if (t_[i] != '{') return std::string::npos;
      ++i;
      while (true) {
        i = Ws(i);
        if (i >= t_.size() || t_[i] != '"') return std::string::npos;
        std::string name;
        i = Ws(String(i, &name));
        ++i;  // ':'
        i = Ws(i);
        if (name == *key) return i;
        i = Ws(Skip(i));
        if (i < t_.size() && t_[i] == ',') ++i;
      }
    }
    if (t_[i] != '[') return std::string::npos;
    ++i;
    for (size_t n = 0;; ++n) {
      i = Ws(i);
      if (i >= t_.size() || t_[i] == ']') return std::string::npos;
      if (n == std::get<size_t>(step)) return i;
      i = Ws(Skip(i));
      if (i < t_.size() && t_[i] == ',') ++i;
    }
  }

  const std::string& t_;
};

}  // namespace

DataDocument::DataDocument(std::unique_ptr<Parsed> parsed) : parsed_(std::move(parsed)) {}
DataDocument::DataDocument(DataDocument&&) noexcept = default;
DataDocument& DataDocument::operator=(DataDocument&&) noexcept = default;
DataDocument::~DataDocument() = default;

std::optional<DataDocument> DataDocument::Parse(std::string text, std::string* error) {
  std::string ignored;
  std::string& err = error ? *error : ignored;
  // Bounded before parsing, so that nothing later walks an unbounded nesting.
  if (size_t deep = JsonTooDeepAt(text, kMaxDepth); deep != std::string::npos) {
    err = PositionText(PositionOf(text, deep)) + ": lists and objects nest deeper than " +
          std::to_string(kMaxDepth) + " levels";
    return std::nullopt;
  }
  auto parsed = std::make_unique<Parsed>();
  try {
    parsed->doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte counts from 1 and points at the character that broke the parse.
    err =
        PositionText(PositionOf(text, e.byte > 0 ? e.byte - 1 : 0)) + ": " + Shorten(ParseWhat(e));
    return std::nullopt;
  } catch (const std::exception& e) {
    // A number beyond the range of a double ("number overflow parsing '1e400'"): placed at
    // the first place the number stands in the text.
    std::string what = WithoutPrefix(e.what());
    size_t open = what.find('\''), close = what.rfind('\'');
    size_t at = open != std::string::npos && close > open + 1
                    ? text.find(what.substr(open + 1, close - open - 1))
                    : std::string::npos;
    err = PositionText(PositionOf(text, at == std::string::npos ? 0 : at)) + ": " + Shorten(what);
    return std::nullopt;
  }
  parsed->text = std::move(text);
  return DataDocument(std::move(parsed));
}

DataValue DataDocument::root() const {
  return DataValue(&parsed_->doc);
}

TextPosition DataDocument::Position(const DataPath& path) const {
  return PositionOf(parsed_->text, Locator(parsed_->text).Find(path));
}

std::string DataDocument::PathText(const DataPath& path) {
  std::string s;
  for (const DataStep& step : path) {
    if (const std::string* key = std::get_if<std::string>(&step))
      s += (s.empty() ? "" : ".") + *key;
    else
      s += "[" + std::to_string(std::get<size_t>(step)) + "]";
  }
  return s;
}

}  // namespace kb::config

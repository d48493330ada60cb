#pragma once
// A designer data file in JSON (the level table and the like), parsed once and then read
// through DataValue views. Errors name where they are: the parser's as "<line>:<col>:
// <what>", and a reader's through Position(path) of the value it found wrong.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/config/data_value.h"

namespace kb::config {

/// A step into a data file: an object member's key or a list item's index.
using DataStep = std::variant<std::string, size_t>;
using DataPath = std::vector<DataStep>;

/// Line and column of a place in a file's text, both counted from 1.
struct TextPosition {
  size_t line = 1;
  size_t column = 1;
};

class DataDocument {
 public:
  /// Lists and objects may nest this deep; deeper files are refused before parsing.
  static constexpr int kMaxDepth = 64;

  /// Parses `text`. Nothing when it is not a data file, with `error` set to
  /// "<line>:<col>: <what>". Never throws.
  static std::optional<DataDocument> Parse(std::string text, std::string* error);

  DataDocument(DataDocument&&) noexcept;
  DataDocument& operator=(DataDocument&&) noexcept;
  ~DataDocument();

  /// The file's top value.
  DataValue root() const;
  /// Where the value at `path` starts in the text; as far as the path leads when part of it
  /// is not in the file.
  TextPosition Position(const DataPath& path) const;
  /// "career[0].checkpoints[1].at"; empty for the empty path.
  static std::string PathText(const DataPath& path);

 private:
  struct Parsed;
  explicit DataDocument(std::unique_ptr<Parsed> parsed);
  std::unique_ptr<Parsed> parsed_;
};

}  // namespace kb::config

#pragma once
// One value of a designer data file (see data_document.h), read-only: null, true/false, a
// number, a text, a list or an object of named members. A value is a light view into its
// file and is valid while the file lives.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kb::config {

class DataValue {
 public:
  /// Whether the value is of each kind; exactly one holds.
  bool IsNull() const;
  bool IsFlag() const;
  bool IsNumber() const;
  bool IsText() const;
  bool IsList() const;
  bool IsObject() const;

  /// The value as that kind; false, 0 or "" when it is of another kind.
  bool Flag() const;
  double Number() const;
  std::string Text() const;

  /// Items of a list or members of an object; 0 for anything else.
  size_t size() const;
  bool empty() const { return size() == 0; }
  /// Item `i` of a list (i < size()).
  DataValue operator[](size_t i) const;
  /// The member named `key` of an object; nothing when absent or not an object.
  std::optional<DataValue> Find(std::string_view key) const;

  /// Only a data file makes values.
  explicit DataValue(const void* node) : node_(node) {}

 private:
  const void* node_;
};

}  // namespace kb::config

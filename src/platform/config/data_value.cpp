/*
 * Wraps an untyped node pointer as a read-only JSON view. Readers test the kind before converting,
 * so a mismatch yields a default and not an exception, and item access returns further views into
 * the same tree.
 */
#include "platform/config/data_value.h"

#include <nlohmann/json.hpp>

namespace kb::config {
namespace {

const nlohmann::json& Node(const void* node) {
  return *static_cast<const nlohmann::json*>(node);
}

}  // namespace

bool DataValue::IsNull() const {
  return Node(node_).is_null();
}
bool DataValue::IsFlag() const {
  return Node(node_).is_boolean();
}
bool DataValue::IsNumber() const {
  return Node(node_).is_number();
}
bool DataValue::IsText() const {
  return Node(node_).is_string();
}
bool DataValue::IsList() const {
  return Node(node_).is_array();
}
bool DataValue::IsObject() const {
  return Node(node_).is_object();
}

bool DataValue::Flag() const {
  return IsFlag() && Node(node_).get<bool>();
}

double DataValue::Number() const {
  return IsNumber() ? Node(node_).get<double>() : 0.0;
}

std::string DataValue::Text() const {
  return IsText() ? Node(node_).get<std::string>() : std::string();
}

size_t DataValue::size() const {
  const nlohmann::json& n = Node(node_);
  // The kind is tested because nlohmann's size() returns 1 for a number, text or flag.
  return n.is_array() || n.is_object() ? n.size() : 0;
}

DataValue DataValue::operator[](size_t i) const {
  // at() checks the index and the kind, and throws on a bad one.
  return DataValue(&Node(node_).at(i));
}

std::optional<DataValue> DataValue::Find(std::string_view key) const {
  const nlohmann::json& n = Node(node_);
  if (!n.is_object()) return std::nullopt;
  auto it = n.find(key);
  // Tested first, as end() must not be dereferenced.
  if (it == n.end()) return std::nullopt;
  return DataValue(&*it);
}

}  // namespace kb::config

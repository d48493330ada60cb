#pragma once
// A template is a function that builds a subtree of scene objects (the car, a coin, a
// panel). Copies are made by running it again; every object of a copy is created
// (Awake) together once the whole subtree exists.

#include <functional>
#include <string>

namespace kb {

class Engine;
class GameObject;

class Template {
 public:
  using Build = std::function<GameObject&(Engine&)>;
  Template() = default;
  Template(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}
  const std::string& name() const { return name_; }
  explicit operator bool() const { return static_cast<bool>(build_); }
  /// Builds the subtree; call through Engine::Instantiate so creation waits for the whole copy.
  GameObject& BuildRaw(Engine& e) const { return build_(e); }

 private:
  std::string name_;
  Build build_;
};

}  // namespace kb

#pragma once
// Game calls made by the engine: what a behaviour throws is logged with who and what it
// was doing, and never propagates into the frame.

#include <exception>

namespace kb {

class Component;

/// Logs "<type> on '<object>' failed in <what>: <message>" (who may be null: the engine).
void ReportGameException(const Component* who, const char* what, const char* message);

/// Calls fn, logging (never propagating) what it throws.
template <class F>
void GuardCall(const Component* who, const char* what, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ReportGameException(who, what, e.what());
  } catch (...) {
    ReportGameException(who, what, "unknown exception");
  }
}

}  // namespace kb

/*
 * Turns a failed game call into one error log line; GuardCall passes the caught message here, and
 * a component, when given, must already have its owner.
 */
#include "platform/scene/call_guard.h"

#include <string>

#include "platform/runtime/log.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace kb {

namespace {
std::string Describe(const Component* c) {
  if (!c) return "engine";
  return std::string(c->typeName()) + " on '" + c->gameObject().name() + "'";
}
}  // namespace

void ReportGameException(const Component* who, const char* what, const char* message) {
  log::Error(Describe(who) + " failed in " + what + ": " + message);
}

}  // namespace kb

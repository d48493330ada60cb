#pragma once
// What a lookup the game cannot do without says when it comes back empty: one error line
// per calling site for the whole run, so that a missing object reads as one clear line
// instead of a crash or a line every frame. The caller skips what needed the object.

#include <source_location>
#include <string>
#include <typeinfo>

namespace kb {

/// Logs, once for the site `where`, that `who` found nothing for `what`.
void ReportMissingRequired(const std::string& who, const std::string& what,
                           const std::source_location& where);

/// A readable name of a component type ("Rigidbody", "game::LockController"), without the
/// engine's own namespace.
std::string ComponentTypeName(const std::type_info& type);

}  // namespace kb

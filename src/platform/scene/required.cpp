#include "platform/scene/required.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/runtime/log.h"

namespace kb {

namespace {

// The source file from the project's own folders on ("src/game/missions/ParkingStop.cpp"),
// whether the compiler was handed it by an absolute path or one relative to the build.
std::string siteName(const std::source_location& where) {
  std::string file = where.file_name();
  while (file.rfind("../", 0) == 0 || file.rfind("./", 0) == 0) file.erase(0, file.find('/') + 1);
  for (const char* root : {"/src/", "/tests/", "/bench/"}) {
    size_t at = file.find(root);
    if (at != std::string::npos) {
      file = file.substr(at + 1);
      break;
    }
  }
  return file + ":" + std::to_string(where.line());
}

}  // namespace

void ReportMissingRequired(const std::string& who, const std::string& what,
                           const std::source_location& where) {
  const std::string site = siteName(where);
  log::ErrorOnce("required " + site + ":" + std::to_string(where.column()),
                 who + ": " + what + " (needed at " + site + "); skipped what needs it");
}

std::string ComponentTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string s = status == 0 && name ? name.get() : type.name();
  for (const char* noise : {"kb::", "(anonymous namespace)::"})
    for (size_t at; (at = s.find(noise)) != std::string::npos;) s.erase(at, std::strlen(noise));
  return s;
}

}  // namespace kb

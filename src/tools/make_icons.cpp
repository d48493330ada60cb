// Writes the game's desktop icon in the hicolor theme's sizes, at build time:
//   kerbside-icons OUTDIR NAME  ->  OUTDIR/<n>x<n>/apps/NAME.png
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "content/sprites/app_icon.h"

// Works from the smallest size up and stops at the first failure, leaving the icons already
// written; exits with 2 for a wrong argument count, 1 for a failed directory or image.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kerbside-icons OUTDIR NAME\n");
    return 2;
  }
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string n = std::to_string(size);
    std::filesystem::path dir = std::filesystem::path(argv[1]) / (n + "x").append(n) / "apps";
    // Passing an error code makes failure come back here instead of as an exception; directories
    // that already exist are no error.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      std::fprintf(stderr, "kerbside-icons: cannot create %s: %s\n", dir.c_str(),
                   ec.message().c_str());
      return 1;
    }
    if (!kb::WritePng((dir / (std::string(argv[2]) + ".png")).string(),
                      kb::content::AppIconImage(size)))
      return 1;
  }
  return 0;
}

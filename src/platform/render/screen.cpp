/*
 * Keeps one window size for the whole process, which SetSize replaces and later width and height
 * calls return.
 */
#include "platform/render/screen.h"

namespace kb {
namespace {
int gWidth = 1920;
int gHeight = 1080;
}  // namespace

int Screen::width() {
  return gWidth;
}
int Screen::height() {
  return gHeight;
}
void Screen::SetSize(int width, int height) {
  gWidth = width < 1 ? 1 : width;
  gHeight = height < 1 ? 1 : height;
}

}  // namespace kb

#include "platform/render/image_io.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

#include "platform/runtime/log.h"

namespace kb {
namespace {

bool Take(unsigned char* data, int w, int h, const std::string& name, PixelImage& out) {
  if (!data) {
    const char* why = stbi_failure_reason();
    log::Error("cannot read image '" + name + "': " + (why ? why : "unknown error"));
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace

bool ReadPng(const std::string& path, PixelImage& out) {
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load(0);
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  return Take(data, w, h, path, out);
}

bool ReadPngFromMemory(const uint8_t* bytes, size_t size, const std::string& name,
                       PixelImage& out) {
  if (!bytes || size == 0 || size > 0x7fffffff) {
    log::Error("cannot read image '" + name + "': no data");
    return false;
  }
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load(0);
  unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
  return Take(data, w, h, name, out);
}

bool WritePng(const std::string& path, const PixelImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    log::Error("cannot write '" + path + "': the image is empty");
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    log::Error("cannot write '" + path + "': check that the folder exists and is writable");
    return false;
  }
  return true;
}

}  // namespace kb

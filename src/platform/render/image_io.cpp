/*
 * Moves RGBA pixels between PNG data and PixelImage. Both readers ask stb for four channels
 * whatever the source holds and pass the result to Take, which logs a failure or copies the pixels
 * and frees the library's buffer. Writing goes the other way in two stages, encoding to memory
 * first and then to disk, so an encoding failure never touches an existing file at the path.
 */
#include "platform/render/image_io.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/runtime/log.h"

namespace kb {
namespace {

// Takes ownership of data, which may be null after a failed decode; out is then left as it was.
bool Take(unsigned char* data, int w, int h, const std::string& name, PixelImage& out) {
  if (!data) {
    const char* why = stbi_failure_reason();
    log::Error("cannot read image '" + name + "': " + (why ? why : "unknown error"));
    return false;
  }
  out.width = w;
  out.height = h;
  // Widening w first makes the whole product size_t, so a large image does not overflow int.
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
  // The library takes the length as an int, so a larger size would not survive the cast below.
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
  // Encode in memory, then write and check every byte: the library's own file writer says
  // it succeeded on a full disk and leaves a cut-off file behind.
  std::vector<unsigned char> png;
  auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* from = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), from, from + size);
  };
  if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                              image.width * 4)) {
    log::Error("cannot write '" + path + "': the image could not be encoded");
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    log::Error("cannot write '" + path + "': " + std::strerror(errno) +
               "; check that the folder exists and is writable");
    return false;
  }
  const bool wrote = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  int err = wrote ? 0 : errno;
  // Buffered bytes may reach the disk only at close, so a full disk can show up here first. An
  // earlier write error is kept as the cause.
  if (std::fclose(f) != 0 && err == 0) err = errno;
  if (!wrote || err != 0) {
    log::Error("cannot write '" + path + "': " + std::strerror(err ? err : EIO));
    std::error_code ec;
    // Only a regular file is removed, so a failed write to a device or pipe does not delete its
    // path.
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    return false;
  }
  return true;
}

}  // namespace kb

#pragma once
// PNG files: reading textures and writing screenshots.

#include <cstdint>
#include <string>
#include <vector>

namespace kb {

/// Pixels in memory (named apart from the UI's Image widget, which shows a picture on screen).
struct PixelImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  ///< width*height*4, top row first
};

/// Reads a PNG (any channel count, converted to RGBA8). False and one error line on failure.
bool ReadPng(const std::string& path, PixelImage& out);
bool ReadPngFromMemory(const uint8_t* data, size_t size, const std::string& name, PixelImage& out);
/// Writes RGBA8 rows, top row first. False and one error line on failure.
bool WritePng(const std::string& path, const PixelImage& image);

}  // namespace kb

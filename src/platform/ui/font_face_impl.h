#pragma once
// The FreeType side of a font: opens a face and renders glyph coverage bitmaps.
// Only font.cpp uses it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kb {

class FontFaceImpl {
 public:
  /// Opens the face; check ok() and error().
  explicit FontFaceImpl(const std::string& path);
  ~FontFaceImpl();
  FontFaceImpl(const FontFaceImpl&) = delete;
  FontFaceImpl& operator=(const FontFaceImpl&) = delete;

  bool ok() const { return face_ != nullptr; }
  const std::string& error() const { return error_; }

  // Metrics in em units (1 = the font size).
  float ascender() const { return ascender_; }
  float descender() const { return descender_; }  ///< negative
  float lineHeight() const { return lineHeight_; }
  /// Unhinted advance of a code point, em units (0 for a missing face).
  float Advance(uint32_t codepoint);
  /// Kerning between two code points, em units.
  float Kerning(uint32_t left, uint32_t right);
  bool HasGlyph(uint32_t codepoint);

  struct Bitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;       ///< pen to the bitmap's left edge and top edge, pixels (y up)
    std::vector<uint8_t> alpha;  ///< coverage, top row first
  };
  /// Renders a glyph at a pixel size; false when the face cannot.
  bool Render(uint32_t codepoint, int pixelSize, Bitmap& out);

 private:
  void* library_ = nullptr;  // FT_Library
  void* face_ = nullptr;     // FT_Face
  std::string error_;
  float ascender_ = 0.8f, descender_ = -0.2f, lineHeight_ = 1.15f;
  float unitsPerEm_ = 2048;
  bool kerning_ = false;
  int currentSize_ = 0;
};

}  // namespace kb

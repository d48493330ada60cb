#pragma once
// A font face for the UI: metrics for laying text out, and glyphs rendered on demand
// into the UI atlas at the pixel sizes the screen needs.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/ui/ui_atlas.h"

namespace kb {

class FontFaceImpl;

class Font {
 public:
  /// Opens a TrueType file; a missing or broken file gives one error line and a font
  /// that measures text roughly and draws nothing.
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// DejaVu Sans (or its bold cut) from the system's fonts.
  static std::string DefaultPath(bool bold = false);

  bool ok() const;
  const std::string& path() const { return path_; }

  // Metrics in em units (multiply by the pixel size).
  float ascender() const;
  float descender() const;  ///< negative
  float lineHeight() const;
  float Advance(uint32_t codepoint);
  float Kerning(uint32_t left, uint32_t right);

  struct Glyph {
    UiAtlas::Region region;  ///< empty for blank glyphs (space)
    int left = 0, top = 0;   ///< pen to the bitmap's left and top edges, pixels (y up)
  };
  /// The glyph at a pixel size, rendered into `atlas` the first time it is asked for.
  const Glyph& GetGlyph(uint32_t codepoint, int pixelSize, UiAtlas& atlas);

 private:
  std::string path_;
  std::unique_ptr<FontFaceImpl> face_;
  std::unordered_map<uint32_t, float> advances_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
};

/// Decodes UTF-8; a broken byte reads as U+FFFD.
std::u32string DecodeUtf8(const std::string& s);

}  // namespace kb

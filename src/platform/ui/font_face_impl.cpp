/*
 * Opens a scalable face through FreeType, reads its metrics and renders glyphs into coverage
 * bitmaps. On failure the constructor leaves the face null with an error text, and the other
 * methods then return rough or empty results. Measuring works in unscaled font units; Render sets
 * a pixel size on the face and remembers it between calls.
 */
#include "platform/ui/font_face_impl.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace kb {

namespace {
FT_Face Face(void* f) {
  return static_cast<FT_Face>(f);
}
}  // namespace

FontFaceImpl::FontFaceImpl(const std::string& path) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    error_ = "the font library could not start";
    return;
  }
  // Kept before the face is opened, so the destructor frees the library even if a later step
  // fails.
  library_ = lib;
  FT_Face face = nullptr;
  if (FT_Error err = FT_New_Face(lib, path.c_str(), 0, &face); err != 0) {
    error_ = err == FT_Err_Cannot_Open_Resource ? "cannot open the file" : "not a font file";
    return;
  }
  if (!FT_IS_SCALABLE(face)) {
    // The member is not set yet, so the destructor would not release this face on its own.
    FT_Done_Face(face);
    error_ = "not a scalable font";
    return;
  }
  face_ = face;
  unitsPerEm_ = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  // The divisor is a float, so fractions survive: 1901 of 2048 units gives about 0.928 em.
  ascender_ = face->ascender / unitsPerEm_;
  descender_ = face->descender / unitsPerEm_;
  lineHeight_ = face->height / unitsPerEm_;
  kerning_ = FT_HAS_KERNING(face);
}

FontFaceImpl::~FontFaceImpl() {
  // The face goes first, because closing the library also destroys the faces it still owns.
  if (face_) FT_Done_Face(Face(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool FontFaceImpl::HasGlyph(uint32_t cp) {
  return face_ && FT_Get_Char_Index(Face(face_), cp) != 0;
}

float FontFaceImpl::Advance(uint32_t cp) {
  if (!face_) return 0.5f;
  FT_Face f = Face(face_);
  FT_UInt gi = FT_Get_Char_Index(f, cp);
  // Unscaled loading gives font units whatever size Render last set. Half an em stands in when a
  // glyph cannot be loaded.
  if (FT_Load_Glyph(f, gi, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return 0.5f;
  return f->glyph->advance.x / unitsPerEm_;
}

float FontFaceImpl::Kerning(uint32_t left, uint32_t right) {
  if (!face_ || !kerning_) return 0;
  FT_Face f = Face(face_);
  FT_Vector k{};
  if (FT_Get_Kerning(f, FT_Get_Char_Index(f, left), FT_Get_Char_Index(f, right),
                     FT_KERNING_UNSCALED, &k) != 0)
    return 0;
  return k.x / unitsPerEm_;
}

bool FontFaceImpl::Render(uint32_t cp, int pixelSize, Bitmap& out) {
  if (!face_ || pixelSize <= 0) return false;
  FT_Face f = Face(face_);
  if (pixelSize != currentSize_) {
    if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    // Recorded after success only, so a size that failed is tried again.
    currentSize_ = pixelSize;
  }
  FT_UInt gi = FT_Get_Char_Index(f, cp);
  if (FT_Load_Glyph(f, gi, FT_LOAD_TARGET_LIGHT) != 0) return false;
  if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bm = f->glyph->bitmap;
  out.width = static_cast<int>(bm.width);
  out.height = static_cast<int>(bm.rows);
  out.left = f->glyph->bitmap_left;
  out.top = f->glyph->bitmap_top;
  out.alpha.assign(static_cast<size_t>(out.width) * out.height, 0);
  for (int y = 0; y < out.height; ++y) {
    // Rows are pitch bytes apart, which may be more than the width, so the copy goes row by row
    // into a tightly packed buffer.
    const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < out.width; ++x) out.alpha[static_cast<size_t>(y) * out.width + x] = row[x];
  }
  return true;
}

}  // namespace kb

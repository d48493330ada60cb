/*
 * Serves text layout and drawing from one font face, and decodes UTF-8 into the code points both
 * work on. Advances are cached per code point, since em units do not depend on size; glyphs are
 * cached per code point and pixel size, with their pixels in the atlas.
 */
#include "platform/ui/font.h"

#include <filesystem>
#include <system_error>

#include "platform/runtime/data_dir.h"
#include "platform/runtime/log.h"
#include "platform/ui/font_face_impl.h"

namespace kb {

Font::Font(const std::string& path) : path_(path), face_(std::make_unique<FontFaceImpl>(path)) {
  if (!face_->ok())
    log::Error("UI font '" + path + "': " + face_->error() +
               " (install fonts-dejavu-core); texts will not be drawn");
}

// Defined here because the unique_ptr needs the complete FontFaceImpl to delete it.
Font::~Font() = default;

std::string Font::DefaultPath(bool bold) {
  // The game's own copy first (installed beside it), then the system's.
  const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::string own = DataFile(std::string("fonts/") + name);
  // The error code form does not throw on a failed lookup; it just falls through to the system
  // path, which is returned unchecked.
  std::error_code ec;
  if (std::filesystem::is_regular_file(own, ec)) return own;
  return std::string("/usr/share/fonts/truetype/dejavu/") + name;
}

bool Font::ok() const {
  return face_->ok();
}
float Font::ascender() const {
  return face_->ascender();
}
float Font::descender() const {
  return face_->descender();
}
float Font::lineHeight() const {
  return face_->lineHeight();
}

float Font::Advance(uint32_t cp) {
  auto it = advances_.find(cp);
  if (it != advances_.end()) return it->second;
  float a = face_->Advance(cp);
  advances_.emplace(cp, a);
  return a;
}

float Font::Kerning(uint32_t left, uint32_t right) {
  return face_->Kerning(left, right);
}

const Font::Glyph& Font::GetGlyph(uint32_t cp, int px, UiAtlas& atlas) {
  // The code point sits above the 16 bits of the size: code point 65 at 24 pixels gives 65 * 65536
  // + 24 = 4259864.
  uint64_t key = (static_cast<uint64_t>(cp) << 16) | static_cast<uint64_t>(px & 0xffff);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  FontFaceImpl::Bitmap bm;
  if (face_->Render(cp, px, bm)) {
    g.left = bm.left;
    g.top = bm.top;
    if (bm.width > 0 && bm.height > 0)
      g.region = atlas.AddAlpha(bm.width, bm.height, bm.alpha.data());
  }
  // A failed render is stored as a blank glyph too, so it is not tried again. References into an
  // unordered_map survive later inserts.
  return glyphs_.emplace(key, g).first->second;
}

std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length; 0 marks a stray continuation byte or an invalid lead.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > n) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
    bool bad = false;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xc0) != 0x80) bad = true;
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (cc & 0x3f);
    }
    if (bad) {
      out.push_back(0xFFFD);
      // Skips one byte, not the whole sequence, so a valid character right after a broken lead is
      // still read.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

}  // namespace kb

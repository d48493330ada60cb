#pragma once
// The kinds, sizes and screen positions of the adverts the stand-in services show.

namespace kb {

enum class AdKind { Banner, Interstitial, Video };

/// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// A banner's size in canvas units of the 1920x1080 advert canvas.
struct AdSize {
  float width = 800;
  float height = 125;
  /// The standard phone banner (320x50 density-independent pixels at 2.5 canvas units each).
  static constexpr AdSize Banner() { return {800, 125}; }
  bool operator==(const AdSize&) const = default;
};

/// "Banner", "Interstitial" or "Video".
const char* AdKindName(AdKind kind);

}  // namespace kb

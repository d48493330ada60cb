#pragma once
// The content of one loaded advert: who it is for, its lines of text, its colours and a
// picture drawn in code. Composing it is the work a load does on the worker thread, so it
// touches nothing of the engine: plain data in, plain data out.

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/math/math.h"
#include "platform/packages/ads/ad_types.h"

namespace kb {

struct AdCreative {
  std::string advertiser;
  std::string headline;
  /// The call to action under the headline.
  std::string body;
  Color background = Color::black();
  Color accent = Color::white();
  /// RGBA8 pixels, bottom row first, pictureWidth * pictureHeight * 4 bytes.
  int pictureWidth = 0;
  int pictureHeight = 0;
  std::vector<uint8_t> picture;
  /// Length of a video advert in seconds (0 for the others).
  float videoSeconds = 0;
  /// The thread that composed it.
  std::thread::id composedOn;

  /// Composes the advert of `kind` chosen by `seed` (the same seed gives the same advert).
  /// Banners get a square thumbnail, full-screen adverts a wide picture.
  static AdCreative Compose(AdKind kind, uint64_t seed);
  /// Seconds every video advert runs.
  static constexpr float kVideoSeconds = 10.0f;
};

}  // namespace kb

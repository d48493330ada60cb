/*
 * Turns an advert kind into fixed text, with "Advert" for values outside the enum.
 */
#include "platform/packages/ads/ad_types.h"

namespace kb {

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner:
      return "Banner";
    case AdKind::Interstitial:
      return "Interstitial";
    case AdKind::Video:
      return "Video";
  }
  return "Advert";
}

}  // namespace kb

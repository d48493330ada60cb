/*
 * Hands the game identifier to AdUnit as the unit's id.
 */
#include "platform/packages/ads/video_ad.h"

#include <utility>

namespace kb {

VideoAd::VideoAd(AdService& service, std::string gameId)
    : AdUnit(service, AdKind::Video, std::move(gameId)) {}

}  // namespace kb

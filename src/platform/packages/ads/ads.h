#pragma once
// The advert services: what game code includes. A banner/interstitial service (BannerAd,
// InterstitialAd, AdRequest) and a video service (VideoAdService), both stand-ins that run
// on this machine and show their adverts in the game's own UI.

#include "platform/packages/ads/ad_event.h"
#include "platform/packages/ads/ad_request.h"
#include "platform/packages/ads/ad_service.h"
#include "platform/packages/ads/ad_types.h"
#include "platform/packages/ads/ad_unit.h"
#include "platform/packages/ads/banner_ad.h"
#include "platform/packages/ads/interstitial_ad.h"
#include "platform/packages/ads/video_ad_service.h"

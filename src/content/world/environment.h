#pragma once
// The city the driving scene takes place in, as a template: the land, the roads with
// their pavements and lamps, the blocks with buildings, trees, car parks, the park pond
// and the construction site, and the boundary wall. Static colliders make the ground the
// car drives on, the kerbs it bumps over and the buildings, posts and walls it stops
// against; the renderer merges the geometry (when the run has one).
//
//   auto art = std::make_shared<content::CityArt>();       // shared with the night switcher
//   Template env = content::EnvironmentTemplate(art);
//   engine.Instantiate(env);
//   // NightModeController: art->nightSwitch().materials / .day / .night

#include <memory>

#include "content/world/city_art.h"
#include "content/world/city_model.h"
#include "platform/scene/template.h"

namespace kb::content {

/// The city's geometry, built on first use and kept for the run (every copy shares it).
const std::shared_ptr<const CityModel>& CityGeometry();

/// The environment template. Its copies draw with `art`'s materials (a set of their own,
/// made on the first copy, when none is given).
Template EnvironmentTemplate(std::shared_ptr<CityArt> art = nullptr);

}  // namespace kb::content

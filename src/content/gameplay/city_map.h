#pragma once
// The city's plan drawn as a map picture, north up: the ground, the blocks (parks green,
// car parks lighter), the water and the mud pit, and every road. The minimap and the full
// map show it; positions on it come from CityMapUv.

#include <memory>

#include "content/world/city_plan.h"
#include "platform/render/texture_2d.h"

namespace kb::content {

/// Metres from the map's middle to each of its edges.
inline constexpr float kCityMapHalf = 400.0f;

/// Where a world position lies on the map picture, 0..1 from its west and south edges.
Vector2 CityMapUv(const Vector3& world);

/// Draws the map, `pixels` square.
std::shared_ptr<Texture2D> DrawCityMap(const CityPlan& plan, int pixels);

}  // namespace kb::content

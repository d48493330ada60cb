#pragma once
// The loading canvas: the loading manager with its screen, bar and percentage.

#include "platform/scene/scene.h"

namespace kb::content {

/// Builds "LoadingCanvas" (on top of every other canvas) with the loading manager and its
/// hidden "LoadingScreen" panel.
GameObject& BuildLoadingCanvas(Engine& e);

}  // namespace kb::content

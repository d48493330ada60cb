#pragma once
// What game code includes for rendering: meshes, materials, textures, sprites, the mesh
// renderer, cameras, the sun, quality levels, the screen size and the renderer service.

#include "platform/render/bounds.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/lighting.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_stats.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/render/texture_2d.h"

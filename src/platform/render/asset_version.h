#pragma once
// Change stamps for render assets. Every change to a mesh, texture or material takes a
// stamp that no other asset ever had, so the GPU caches can tell "same asset, unchanged"
// apart from "a new asset that happens to live at the same address".

#include <cstdint>

namespace kb {

uint64_t NextAssetVersion();

}  // namespace kb

#pragma once
// Inside the GL backend: the GLSL sources. Each is written for both GLSL 3.30 core and
// GLSL ES 3.00; the version line and precision lines are put in front at run time.

#include <string>

namespace kb::glsl {

/// "#version 330 core" or "#version 300 es" plus precisions, then `defines`.
std::string Prefix(bool es, const std::string& defines);

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSunVertex;
extern const char* const kSunFragment;
extern const char* const kScreenVertex;
extern const char* const kScreenFragment;
extern const char* const kUpscaleVertex;
extern const char* const kUpscaleFragment;
extern const char* const kPackEmissionFragment;

}  // namespace kb::glsl

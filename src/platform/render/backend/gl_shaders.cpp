#include "platform/render/backend/gl_shaders.h"

namespace kb::glsl {

std::string Prefix(bool es, const std::string& defines) {
  std::string p = es ? "#version 300 es\n"
                       "precision highp float;\n"
                       "precision highp int;\n"
                       "precision highp sampler2D;\n"
                       "precision highp sampler2DShadow;\n"
                     : "#version 330 core\n";
  return p + defines;
}

// Lit ("Standard") and unlit surfaces: albedo from the main texture, colour and vertex
// colour; the sun's diffuse light and highlight, ambient from the sky, emission; fog.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
out vec4 vShadow;
#endif
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv * uTexST.xy + uTexST.zw;
  vColor = aColor;
#ifdef SHADOWS
  vShadow = uShadowMatrix * w;
#endif
  gl_Position = uViewProj * w;
}
)";

const char* const kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform sampler2D uEmissionMap;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uUseEmissionMap;
uniform float uLit;
uniform float uGloss;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, 1 / (end - start), on
uniform vec3 uEye;
#ifdef SHADOWS
in vec4 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uReceive;
float Shadow() {
  vec3 s = vShadow.xyz / vShadow.w;
  if (uReceive < 0.5 || s.x <= 0.0 || s.y <= 0.0 || s.x >= 1.0 || s.y >= 1.0 || s.z >= 1.0)
    return 1.0;
  float o = uShadowTexel * 0.75;
  float sum = texture(uShadowMap, vec3(s.xy + vec2(-o, -o), s.z));
  sum += texture(uShadowMap, vec3(s.xy + vec2(o, -o), s.z));
  sum += texture(uShadowMap, vec3(s.xy + vec2(-o, o), s.z));
  sum += texture(uShadowMap, vec3(s.xy + vec2(o, o), s.z));
  return sum * 0.25;
}
#endif
layout(location = 0) out vec4 oColor;
void main() {
  vec4 albedo = texture(uMainTex, vUv) * uColor * vColor;
  vec3 emission = uEmission;
  if (uUseEmissionMap > 0.5) emission *= texture(uEmissionMap, vUv).rgb;
  vec3 col;
  if (uLit > 0.5) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, uToSun), 0.0);
    float sh = 1.0;
#ifdef SHADOWS
    if (ndl > 0.0) sh = Shadow();
#endif
    vec3 direct = uSunColor * (ndl * sh);
    col = albedo.rgb * (uAmbient + direct);
    if (uGloss > 0.0 && ndl > 0.0) {
      vec3 h = normalize(normalize(uEye - vWorld) + uToSun);
      col += uSunColor * (sh * uGloss * pow(max(dot(n, h), 0.0), 8.0 + uGloss * 120.0));
    }
    col += emission;
  } else {
    col = albedo.rgb + emission;
  }
  float f = clamp((length(uEye - vWorld) - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
  oColor = vec4(mix(col, uFogColor, f), albedo.a);
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPos, 1.0)); }
)";

const char* const kDepthFragment = R"(
void main() {}
)";

// The sky: one triangle over the whole view at the far plane, drawn after the opaque
// geometry so that only the pixels nothing covered are shaded. The gradient matches
// SkyColorAt (lighting.cpp).
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;  // without the camera's position
out vec3 vDir;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = w.xyz / w.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uSunDisc;
layout(location = 0) out vec4 oColor;
void main() {
  vec3 d = normalize(vDir);
  vec3 col;
  if (d.y >= 0.0) col = mix(uHorizon, uZenith, pow(d.y, 0.55));
  else col = mix(uHorizon, uGround, min(1.0, -d.y * 5.0));
  if (uSunDisc > 0.5) {
    float s = max(dot(d, uToSun), 0.0);
    col += uSunColor * (pow(s, 64.0) * 0.2);
    col = mix(col, uSunColor * 1.5 + vec3(0.2), smoothstep(0.9993, 0.9996, s));
  }
  oColor = vec4(col, 1.0);
}
)";

// The UI: window pixels (origin bottom-left) to clip space, texture times vertex colour.
const char* const kScreenVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kScreenFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
layout(location = 0) out vec4 oColor;
void main() { oColor = texture(uTex, vUv) * vColor; }
)";

}  // namespace kb::glsl

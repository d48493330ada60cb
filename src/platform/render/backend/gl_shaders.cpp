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

// Lit ("Standard") and unlit surfaces, built in variants by these defines:
//   LIT          lit by the sun and the ambient light (else unlit)
//   PER_PIXEL    light worked out per pixel, with the sun's highlight (else per vertex)
//   SHADOWS      the sun's shadow map (lit per pixel, or per vertex with the sun's part
//                kept apart so that the shadow can still darken it per pixel)
//   ONE_TAP      one filtered look-up of the shadow map instead of four (software GL)
//   MAIN_TEX     sample the main texture (else plain white)
//   EMISSION_MAP sample the emission map
//   EMISSION_IN_ALPHA the main texture's alpha holds the emission map's brightness (an
//                opaque surface whose glow is one colour: one look-up instead of two)
// Fog follows the distance along the view (exact per pixel from per-vertex values, so a
// big ground quad whose vertices are far away still fogs right).
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uTexST;
uniform vec4 uViewZ;  // world position -> distance along the view: dot(xyz, p) + w
out float vDepth;
out vec4 vTint;       // vertex colour, times the light when lit per vertex
#if defined(MAIN_TEX) || defined(EMISSION_MAP)
out vec2 vUv;
#endif
#ifdef LIT
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform float uTwoSided;
#ifdef PER_PIXEL
out vec3 vNormal;
out vec3 vWorld;
#elif defined(SHADOWS)
out vec3 vSun;  // the sun's light at the vertex, before shadowing
#endif
#endif
#ifdef SHADOWS
uniform mat4 uShadowMatrix;   // the sun's projection is orthographic: w stays 1
uniform float uShadowOffset;  // metres along the normal, against self-shadowing
out vec3 vShadow;
#endif
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vDepth = dot(uViewZ.xyz, w.xyz) + uViewZ.w;
  vTint = aColor;
#if defined(MAIN_TEX) || defined(EMISSION_MAP)
  vUv = aUv * uTexST.xy + uTexST.zw;
#endif
#ifdef LIT
#ifdef PER_PIXEL
  vNormal = uNormalMat * aNormal;
  vWorld = w.xyz;
#else
  float ndl = dot(normalize(uNormalMat * aNormal), uToSun);
  float lit = max(uTwoSided > 0.5 ? abs(ndl) : ndl, 0.0);
#ifdef SHADOWS
  vSun = aColor.rgb * uSunColor * lit;
  vTint.rgb *= uAmbient;
#else
  vTint.rgb *= uAmbient + uSunColor * lit;
#endif
#endif
#endif
#ifdef SHADOWS
  vShadow = (uShadowMatrix * vec4(w.xyz + normalize(uNormalMat * aNormal) * uShadowOffset, 1.0)).xyz;
#endif
  gl_Position = uViewProj * w;
}
)";

const char* const kSceneFragment = R"(
in float vDepth;
in vec4 vTint;
#if defined(MAIN_TEX) || defined(EMISSION_MAP)
in vec2 vUv;
#endif
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, 1 / (end - start), on
#ifdef MAIN_TEX
uniform sampler2D uMainTex;
#endif
#ifdef EMISSION_MAP
uniform sampler2D uEmissionMap;
#endif
#if defined(LIT) && defined(PER_PIXEL)
in vec3 vNormal;
in vec3 vWorld;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform float uGloss;
#endif
#if defined(LIT) && !defined(PER_PIXEL) && defined(SHADOWS)
in vec3 vSun;
#endif
#ifdef SHADOWS
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uReceive;
float Shadow() {
  vec3 s = vShadow;
  if (uReceive < 0.5 || s.x <= 0.0 || s.y <= 0.0 || s.x >= 1.0 || s.y >= 1.0 || s.z >= 1.0)
    return 1.0;
  s.z -= 0.0004;
#ifdef ONE_TAP
  return texture(uShadowMap, s);
#else
  float o = uShadowTexel * 0.75;
  float sum = texture(uShadowMap, vec3(s.xy + vec2(-o, -o), s.z));
  sum += texture(uShadowMap, vec3(s.xy + vec2(o, -o), s.z));
  sum += texture(uShadowMap, vec3(s.xy + vec2(-o, o), s.z));
  sum += texture(uShadowMap, vec3(s.xy + vec2(o, o), s.z));
  return sum * 0.25;
#endif
}
#endif
layout(location = 0) out vec4 oColor;
void main() {
#ifdef MAIN_TEX
  vec4 texel = texture(uMainTex, vUv);
#ifdef EMISSION_IN_ALPHA
  vec4 albedo = vec4(texel.rgb, 1.0) * uColor;
#else
  vec4 albedo = texel * uColor;
#endif
#else
  vec4 albedo = uColor;
#endif
#ifdef EMISSION_IN_ALPHA
  vec3 emission = uEmission * texel.a;
#elif defined(EMISSION_MAP)
  vec3 emission = uEmission * texture(uEmissionMap, vUv).rgb;
#else
  vec3 emission = uEmission;
#endif
#if defined(LIT) && defined(PER_PIXEL)
  albedo *= vTint;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float ndl = max(dot(n, uToSun), 0.0);
  float sh = 1.0;
#ifdef SHADOWS
  if (ndl > 0.0) sh = Shadow();
#endif
  vec3 col = albedo.rgb * (uAmbient + uSunColor * (ndl * sh)) + emission;
  if (uGloss > 0.0 && ndl > 0.0) {
    vec3 h = normalize(normalize(uEye - vWorld) + uToSun);
    col += uSunColor * (sh * uGloss * pow(max(dot(n, h), 0.0), 8.0 + uGloss * 120.0));
  }
#else
  // Unlit, or lit per vertex: the tint already holds the light (all but the sun's part
  // when shadows fall).
  vec3 base = albedo.rgb;
  albedo *= vTint;
  vec3 col = albedo.rgb + emission;
#if defined(LIT) && defined(SHADOWS)
  col += base * vSun * Shadow();
#endif
#endif
  float f = clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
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

// The sky: a dome round the camera whose vertices carry the sky's colour (SkyColorAt,
// worked out on the CPU), pushed to the far plane and drawn after the opaque geometry so
// that only the pixels nothing covered are filled. Cheap per pixel on a software GPU.
const char* const kSkyVertex = R"(
layout(location = 0) in vec3 aDir;
layout(location = 1) in vec3 aColor;
uniform mat4 uViewProjRot;  // without the camera's position
out vec3 vColor;
void main() {
  vColor = aColor;
  vec4 p = uViewProjRot * vec4(aDir, 1.0);
  gl_Position = p.xyww;
}
)";

const char* const kSkyFragment = R"(
in vec3 vColor;
layout(location = 0) out vec4 oColor;
void main() { oColor = vec4(vColor, 1.0); }
)";

// The sun's disc and glow: a quad round the sun's direction, added onto the sky.
const char* const kSunVertex = R"(
layout(location = 0) in vec2 aCorner;  // -1..1
uniform mat4 uViewProjRot;
uniform vec3 uToSun;
uniform vec3 uSunRight;
uniform vec3 uSunUp;
out vec3 vDir;
void main() {
  vDir = uToSun + (uSunRight * aCorner.x + uSunUp * aCorner.y) * 0.16;  // about 9 degrees
  vec4 p = uViewProjRot * vec4(vDir, 1.0);
  gl_Position = p.xyww;
}
)";

const char* const kSunFragment = R"(
in vec3 vDir;
uniform vec3 uToSun;
uniform vec3 uSunColor;
layout(location = 0) out vec4 oColor;
void main() {
  float s = max(dot(normalize(vDir), uToSun), 0.0);
  vec3 col = uSunColor * (pow(s, 256.0) * 0.2) +
             (uSunColor * 1.5 + vec3(0.2)) * smoothstep(0.9993, 0.9996, s);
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

// The 3D frame put on the window: scaled up from the render scale, sharpened by as much as
// the scaling blurs it (uFilter.x, 0..1), and, where multisampling is too dear (uFilter.y),
// its stair-stepped edges smoothed: where the neighbours' brightness jumps, the pixel is
// blended with the two neighbours that run along the edge. Five taps a pixel with FILTER
// defined, one without (a software rasteriser runs both sides of a branch).
const char* const kUpscaleVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kUpscaleFragment = R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform vec2 uTexel;   // one texel of the 3D frame, in uv
uniform vec2 uFilter;  // sharpening 0..1, edge smoothing on (1) or off (0)
layout(location = 0) out vec4 oColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec3 c = texture(uTex, vUv).rgb;
#ifndef FILTER
  oColor = vec4(c, 1.0);
#else
  vec3 n = texture(uTex, vUv + vec2(0.0, uTexel.y)).rgb;
  vec3 s = texture(uTex, vUv - vec2(0.0, uTexel.y)).rgb;
  vec3 e = texture(uTex, vUv + vec2(uTexel.x, 0.0)).rgb;
  vec3 w = texture(uTex, vUv - vec2(uTexel.x, 0.0)).rgb;
  float lc = Luma(c), ln = Luma(n), ls = Luma(s), le = Luma(e), lw = Luma(w);
  float lo = min(lc, min(min(ln, ls), min(le, lw)));
  float hi = max(lc, max(max(ln, ls), max(le, lw)));
  vec3 col;
  if (uFilter.y > 0.5 && hi - lo > max(0.05, hi * 0.12)) {
    // Brightness changing across x means an edge running up the screen: blend with the
    // pixels above and below, and the other way round.
    vec3 along = abs(le - lw) > abs(ln - ls) ? n + s : e + w;
    col = mix(c, along * 0.5, 0.45);
  } else {
    col = c + (c * 4.0 - (n + s + e + w)) * (uFilter.x * 0.25);
  }
  oColor = vec4(clamp(col, 0.0, 1.0), 1.0);
#endif
}
)";

// Packs an opaque surface's texture and its one-colour emission map into one texture:
// the colour from the first, the glow's brightness (uPick picks it out) in the alpha.
// Drawn with kUpscaleVertex over a target of the textures' size.
const char* const kPackEmissionFragment = R"(
uniform sampler2D uMainTex;
uniform sampler2D uEmissionMap;
uniform vec3 uPick;
layout(location = 0) out vec4 oColor;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  float glow = dot(texelFetch(uEmissionMap, p, 0).rgb, uPick);
  oColor = vec4(texelFetch(uMainTex, p, 0).rgb, clamp(glow, 0.0, 1.0));
}
)";

}  // namespace kb::glsl

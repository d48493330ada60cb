/*
 * Turns a FramePlan into OpenGL calls, keeping GPU copies of meshes, textures and materials in
 * caches that are checked by version stamp and renewed when the stamp differs. DrawFrame packs
 * glow maps, redraws the shadow map if asked, runs the passes in order and, when the scene went to
 * a buffer of its own, draws that buffer over the window. DrawScreen then lays the UI on top, and
 * EndFrame moves the frame number on and frees copies long unused. The parts share GL's global
 * state (bound vertex array, active texture unit, depth mask, blending), so the order of calls
 * matters. The GL context has to be current throughout.
 */
#include "platform/render/backend/gl_device.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/backend/gl_shaders.h"
#include "platform/render/batch_builder.h"
#include "platform/render/lighting.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture_2d.h"
#include "platform/runtime/log.h"

namespace kb {
namespace {

// GPU copies not used for this many frames are freed.
constexpr int64_t kEvictAfterFrames = 120;

// A linked program with its uniform locations. One struct serves the scene, sky, upscale and other
// shaders, so a location stays -1 wherever a shader lacks that uniform or its variant compiled it
// out; the callers test for this before setting a value.
struct Program {
  GLuint id = 0;
  GLint uModel = -1, uViewProj = -1, uNormalMat = -1, uTexST = -1;
  GLint uMainTex = -1, uEmissionMap = -1, uColor = -1, uEmission = -1;
  GLint uGloss = -1, uToSun = -1, uSunColor = -1, uAmbient = -1, uFogColor = -1;
  GLint uFog = -1, uEye = -1, uShadowMatrix = -1, uShadowMap = -1, uShadowTexel = -1;
  GLint uReceive = -1;
  GLint uViewProjRot = -1, uSunRight = -1, uSunUp = -1, uTwoSided = -1, uViewZ = -1;
  GLint uShadowOffset = -1;
  GLint uScreen = -1, uTex = -1;
  GLint uTexel = -1, uFilter = -1, uPick = -1;
  uint64_t passSerial = 0;  // the pass whose frame uniforms it holds

  // Runs after a successful link, since locations do not exist earlier. It asks for each name
  // whatever the shader is, and GL answers -1 for those the program does not use.
  void Locate() {
    auto u = [&](const char* n) { return glGetUniformLocation(id, n); };
    uModel = u("uModel"), uViewProj = u("uViewProj"), uNormalMat = u("uNormalMat");
    uTexST = u("uTexST"), uMainTex = u("uMainTex"), uEmissionMap = u("uEmissionMap");
    uColor = u("uColor"), uEmission = u("uEmission");
    uGloss = u("uGloss"), uToSun = u("uToSun"), uSunColor = u("uSunColor");
    uAmbient = u("uAmbient"), uFogColor = u("uFogColor"), uFog = u("uFog"), uEye = u("uEye");
    uShadowMatrix = u("uShadowMatrix"), uShadowMap = u("uShadowMap");
    uShadowTexel = u("uShadowTexel"), uReceive = u("uReceive");
    uViewProjRot = u("uViewProjRot"), uSunRight = u("uSunRight"), uSunUp = u("uSunUp");
    uTwoSided = u("uTwoSided"), uScreen = u("uScreen"), uTex = u("uTex");
    uViewZ = u("uViewZ"), uShadowOffset = u("uShadowOffset");
    uTexel = u("uTexel"), uFilter = u("uFilter"), uPick = u("uPick");
  }
};

// vboBytes and iboBytes are the capacities allocated so far, not the bytes in use: Upload compares
// against them, so a mesh that shrinks keeps its larger buffers.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint64_t version = 0;
  int64_t lastUsed = 0;
  size_t vboBytes = 0, iboBytes = 0;
  // Filled by MeshFor only. Static geometry leaves both empty, because it is drawn by the runs
  // listed in the pass.
  std::vector<uint32_t> subFirst, subCount;  // per sub-mesh, in indices
  bool pinned = false;                       // merged static geometry: kept until forgotten
};

// Serves both kinds of texture. An ordinary one uses tex with w and h, which tell whether new
// pixels fit the existing storage; a render target adds the frame buffer and, if it asks for
// depth, a renderbuffer.
struct GpuTexture {
  GLuint tex = 0;
  GLuint fbo = 0, depth = 0;  // render targets
  uint64_t version = 0;
  int64_t lastUsed = 0;
  int w = 0, h = 0;
};

/// What a texture's pixels allow, worked out once per version while the CPU holds them.
struct TextureFacts {
  // Stamps from NextAssetVersion begin at 1, so a fresh entry's 0 matches none of them and the
  // first look does the work.
  uint64_t version = 0;
  bool opaque = false;  // every alpha is 255
  // As an emission map: every texel one colour at some brightness (the city's lit windows).
  bool oneColour = false;
  Color colour;        // the brightest texel
  float pick[3] = {};  // texel -> brightness 0..1 (one channel over the colour's)
};

/// An opaque surface's texture with its one-colour emission map in the alpha.
struct PackedTexture {
  // fbo stays attached to tex, so that a later change to either source can be drawn into the same
  // pair again.
  GLuint tex = 0, fbo = 0;
  uint64_t mainVersion = 0, emissionVersion = 0;
  int64_t lastUsed = 0;
};

// A material boiled down to what DrawItems sets. The texture pointers are borrowed, not owned;
// StateFor renews them when the material's or a texture's version moves.
struct MaterialState {
  uint64_t version = 0;
  // Kept beside the material's own version because a texture's pixels can change while the
  // material does not, and the facts drawn from those pixels would then be stale.
  uint64_t mainTexVersion = 0, emissionMapVersion = 0;  // as the state was worked out
  int64_t lastUsed = 0;
  Color color;
  Color emission;
  const Texture* mainTex = nullptr;
  const Texture* emissionMap = nullptr;
  float st[4] = {1, 1, 0, 0};
  float gloss = 0;
  bool lit = true;
  /// The emission map rides in the main texture's alpha (emission then holds its colour).
  bool packedEmission = false;
  // Copied from the glow map's TextureFacts; it means something only while packedEmission is true.
  float pick[3] = {};
};

void SetVec3(GLint loc, const Color& c) {
  if (loc >= 0) glUniform3f(loc, c.r, c.g, c.b);
}
void SetVec3(GLint loc, const Vector3& v) {
  if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z);
}
// The matrix goes up untransposed: m is indexed column first, as the translation in m[3][0..2]
// shows, which is the order GL expects.
void SetMat4(GLint loc, const Matrix4x4& m) {
  if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, m.data());
}
// Normals need the inverse transpose of the model's upper 3x3 to stay perpendicular to a surface
// scaled unevenly: a model stretched by 2 along x multiplies a normal's x by 0.5. The location is
// tested first so that shaders without the uniform do not pay for the matrix inverse.
void SetNormalMat(GLint loc, const Matrix4x4& model) {
  if (loc < 0) return;
  Matrix4x4 n = model.inverse().transpose();
  float m3[9] = {n.m[0][0], n.m[0][1], n.m[0][2], n.m[1][0], n.m[1][1],
                 n.m[1][2], n.m[2][0], n.m[2][1], n.m[2][2]};
  glUniformMatrix3fv(loc, 1, GL_FALSE, m3);
}

// The vertex array and its GL_ARRAY_BUFFER must be bound before this, because each pointer call
// records the buffer bound at that moment. The attribute numbers are a contract with the vertex
// shaders.
void VertexLayout() {
  const GLsizei stride = sizeof(GpuVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(GpuVertex, px));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(GpuVertex, nx));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(GpuVertex, u));
  // Colours travel as bytes and are normalised on the way in: 255 reaches the shader as 1.0.
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(GpuVertex, r));
}

/// Fills a buffer, growing it only when needed.
void Upload(GLenum target, GLuint buf, size_t& capacity, const void* data, size_t bytes,
            GLenum usage) {
  // The buffer stays bound. For an index buffer that binding is recorded in the current vertex
  // array, so callers bind the right array first.
  glBindBuffer(target, buf);
  // A stream buffer gets new storage on each call even when the data fits: the driver can then
  // leave the old storage to draws still reading it instead of waiting for them.
  if (bytes > capacity || usage == GL_STREAM_DRAW) {
    size_t cap = std::max(bytes, capacity);
    // Streams grow with half as much again in reserve, so a slowly rising batch does not grow at
    // each upload: 1000 bytes into an empty buffer reserve 1500, and 1200 bytes next time keep the
    // 1500.
    if (usage == GL_STREAM_DRAW && bytes > capacity) cap = bytes + bytes / 2;
    glBufferData(target, static_cast<GLsizeiptr>(cap), nullptr, usage);
    capacity = cap;
  }
  // With nothing to send the call is skipped, since an empty vector's data pointer may be null.
  if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// GL's length counts the closing NUL, and may be 0 when there is no log; the text is held to at
// least one byte and trimmed afterwards. Call it before the shader or program is deleted.
std::string ShaderLog(GLuint s, bool program) {
  GLint len = 0;
  if (program)
    glGetProgramiv(s, GL_INFO_LOG_LENGTH, &len);
  else
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
  std::string text(static_cast<size_t>(std::max(len, 1)), '\0');
  if (program)
    glGetProgramInfoLog(s, len, nullptr, text.data());
  else
    glGetShaderInfoLog(s, len, nullptr, text.data());
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
  return text;
}

// Returns 0 after logging the compiler's message; otherwise the caller owns the shader and must
// delete it.
GLuint Compile(GLenum kind, const std::string& src, const char* name) {
  GLuint s = glCreateShader(kind);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    log::Error(std::string("renderer: shader '") + name +
               "' does not compile: " + ShaderLog(s, false));
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Compiles both stages behind the same prefix, so they see the same defines. On failure prog.id is
// left 0, which the rest of the code reads as "no program"; on success the new program is left in
// use.
bool Build(Program& prog, bool es, const std::string& defines, const char* vs, const char* fs,
           const char* name) {
  std::string prefix = glsl::Prefix(es, defines);
  GLuint v = Compile(GL_VERTEX_SHADER, prefix + vs, name);
  // The fragment stage is skipped when the vertex stage failed, so at the test below only v can be
  // left over to delete.
  GLuint f = v ? Compile(GL_FRAGMENT_SHADER, prefix + fs, name) : 0;
  if (!v || !f) {
    if (v) glDeleteShader(v);
    return false;
  }
  prog.id = glCreateProgram();
  glAttachShader(prog.id, v);
  glAttachShader(prog.id, f);
  glLinkProgram(prog.id);
  // Deleting an attached shader only marks it; GL keeps it until the program itself goes.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(prog.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    log::Error(std::string("renderer: shader '") + name +
               "' does not link: " + ShaderLog(prog.id, true));
    glDeleteProgram(prog.id);
    prog.id = 0;
    return false;
  }
  prog.Locate();
  // Setting a uniform acts on the program in use, hence the call here. Sampler units are stored in
  // the program, so once is enough for its life.
  glUseProgram(prog.id);
  // Fixed texture units: 0 main, 1 emission, 2 shadow map.
  if (prog.uMainTex >= 0) glUniform1i(prog.uMainTex, 0);
  if (prog.uTex >= 0) glUniform1i(prog.uTex, 0);
  if (prog.uEmissionMap >= 0) glUniform1i(prog.uEmissionMap, 1);
  if (prog.uShadowMap >= 0) glUniform1i(prog.uShadowMap, 2);
  return true;
}

// Builds the bound texture's mipmaps where it has them and sets its filter and wrap from the
// picture's own settings.
void ApplySampling(const Texture2D& tex) {
  // The texture must be bound on the active unit with its top level already filled, because the
  // mipmaps are made from it. Point filtering passes over the mipmaps even when the picture asks
  // for them.
  const bool mips = tex.mipmaps() && tex.filterMode() != FilterMode::Point;
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  GLint mag = tex.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  // Without mipmaps the minifying filter must not be a mipmap one: GL would treat the texture as
  // incomplete and sample it as black.
  GLint min = !mips                                       ? mag
              : tex.filterMode() == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                          : GL_LINEAR_MIPMAP_NEAREST;
  GLint wrap = tex.wrapMode() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

// Owns the GL objects and the caches. The code holds pointers and references to map entries while
// adding others; that works because neither map type moves its elements when it grows. Erasing
// does invalidate them, so it is kept to EndFrame, ForgetGeometry and Release, outside the drawing
// of a frame.
struct GlDevice::Impl {
  bool es = false;
  bool multiDraw = false;
  // The number stamped into lastUsed while drawing; EndFrame moves it on and measures ages against
  // it.
  int64_t frame = 0;

  // Scene shader variants, built on first use.
  enum : uint32_t {
    // The bits are or-ed into one key per shader variant: lit, with a texture and shadows, is 1 +
    // 8 + 4 = 13. SceneProgram turns each bit into a define.
    kLit = 1,
    kPerPixel = 2,
    kShadows = 4,
    kMainTex = 8,
    kEmissionMap = 16,
    kOneTap = 32,
    kEmissionInAlpha = 64
  };
  std::unordered_map<uint32_t, Program> scenePrograms;
  Program depth, sky, sun, screen, packEmission;
  // One white pixel that TextureFor returns when there is no usable texture, so that multiplying
  // by it changes nothing.
  GLuint white = 0;
  // Raised before each pass, so the first pass is number 1 and a new program's 0 never matches: it
  // gets its frame uniforms the first time it is used.
  uint64_t passSerial = 0;

  // The sky dome (directions and colours) and the sun's quad.
  GLuint skyVao = 0, skyVbo = 0, skyIbo = 0;
  GLsizei skyIndexCount = 0;
  std::vector<float> skyVerts;  // dir xyz, colour rgb
  // The dome's directions never change after BuildSky; DrawSky only works out a new colour for
  // each.
  std::vector<Vector3> skyDirs;
  GLuint sunVao = 0, sunVbo = 0;

  // Dynamic batches of the current pass, and the UI.
  GLuint dynVao = 0, dynVbo = 0, dynIbo = 0;
  size_t dynVboCap = 0, dynIboCap = 0;
  std::vector<GpuVertex> dynVerts;
  std::vector<uint32_t> dynIdx;
  std::vector<uint32_t> dynFirst;  // first index of each dynamic item in dynIdx
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  size_t uiVboCap = 0, uiIboCap = 0;

  // The scaled / multisampled 3D frame, and its resolve target.
  // Multisampled: colour in a renderbuffer, resolved into resolveTex. Otherwise the colour
  // is the texture sceneTex. Either texture is then drawn over the window, scaled up.
  GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0, sceneTex = 0;
  GLuint resolveFbo = 0, resolveTex = 0;
  Program upscale, upscaleFiltered;
  GLuint emptyVao = 0;
  int sceneW = 0, sceneH = 0, sceneMsaa = -1;

  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowSize = 0;

  // Addresses can be used again by a later object, so a hit counts only if the version matches
  // too.
  std::unordered_map<const void*, GpuMesh> meshes;  // by Mesh* or StaticGeometry*
  std::unordered_map<TextureId, GpuTexture> textures;
  std::unordered_map<const Material*, MaterialState> materials;
  std::unordered_map<TextureId, TextureFacts> textureFacts;
  // An ordered map, because the standard library has no hash for a pair.
  std::map<std::pair<TextureId, TextureId>, PackedTexture> packed;  // by (main, emission)
  std::vector<const GLvoid*> multiOffsets;
  std::vector<GLsizei> multiCounts;

  bool Init();
  void Release();
  void BindBuffers(GpuMesh& g);
  GpuMesh& MeshFor(const Mesh& m);
  GpuMesh& GeometryFor(const StaticGeometry& b);
  GLuint TextureFor(const Texture* t);
  GpuTexture* TargetFor(const RenderTexture& rt);
  const MaterialState& StateFor(const Material& m);
  const TextureFacts& FactsOf(const Texture2D& t);
  GLuint PackedFor(const MaterialState& s);
  void PackEmissionMaps(const FramePlan& plan);
  void EnsureSceneTarget(int w, int h, int msaa);
  void EnsureShadowMap(int size);
  void UploadDynamic(const RenderPass& pass);
  void DrawItems(const RenderPass& pass, const std::vector<DrawItem>& items, const Program& p,
                 const FramePlan& plan, bool depthOnly);
  void DrawGeometry(const RenderPass& pass, const DrawItem& d, const Program& p, size_t dynIndex);
  void SetFrameUniforms(Program& p, const RenderPass& pass, const FramePlan& plan);
  Program* SceneProgram(uint32_t key);
  void BuildSky();
  void DrawSky(const RenderPass& pass, const FramePlan& plan);
};

// Builds what each frame needs and stops at the first failure, leaving the objects made so far to
// the destructor. es must be set beforehand, as the shader prefix depends on it.
bool GlDevice::Impl::Init() {
  bool ok = SceneProgram(kLit) && SceneProgram(kLit | kMainTex) &&
            Build(depth, es, "", glsl::kDepthVertex, glsl::kDepthFragment, "shadow depth") &&
            Build(sky, es, "", glsl::kSkyVertex, glsl::kSkyFragment, "sky") &&
            Build(sun, es, "", glsl::kSunVertex, glsl::kSunFragment, "sun") &&
            Build(screen, es, "", glsl::kScreenVertex, glsl::kScreenFragment, "screen") &&
            Build(upscale, es, "", glsl::kUpscaleVertex, glsl::kUpscaleFragment, "upscale") &&
            Build(upscaleFiltered, es, "#define FILTER 1\n", glsl::kUpscaleVertex,
                  glsl::kUpscaleFragment, "upscale and smooth") &&
            Build(packEmission, es, "", glsl::kUpscaleVertex, glsl::kPackEmissionFragment,
                  "pack emission");
  if (!ok) return false;
  // Full-screen draws use no vertex attributes, but a core profile still refuses to draw without a
  // vertex array bound.
  glGenVertexArrays(1, &emptyVao);
  // Build the unlit variants now so that the first frames do not stall on them. The
  // per-pixel and shadowed ones wait for the first frame that draws with them: each
  // program compiled costs about a megabyte of the software rasteriser's memory, and
  // the lower levels never use those six.
  for (uint32_t key : {0u, uint32_t(kMainTex)})
    if (!SceneProgram(key)) return false;

  // glMultiDrawElements belongs to desktop GL and is not in OpenGL ES, where DrawGeometry loops
  // over the runs instead.
  multiDraw = !es;

  const uint8_t px[4] = {255, 255, 255, 255};
  glGenTextures(1, &white);
  glBindTexture(GL_TEXTURE_2D, white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // The default minifying filter expects mipmaps; with its single level this texture would be
  // incomplete and read as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  BuildSky();

  glGenVertexArrays(1, &dynVao);
  glGenBuffers(1, &dynVbo);
  glGenBuffers(1, &dynIbo);
  // Bound before the buffers, because the vertex array records both the index buffer and the
  // attribute pointers set while it is current.
  glBindVertexArray(dynVao);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo);
  VertexLayout();

  glGenVertexArrays(1, &uiVao);
  glGenBuffers(1, &uiVbo);
  glGenBuffers(1, &uiIbo);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
  const GLsizei stride = sizeof(ScreenVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ScreenVertex, x));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ScreenVertex, u));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ScreenVertex, color));
  // Unbound so that a later index buffer binding cannot land in the UI's vertex array.
  glBindVertexArray(0);

  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    log::Error("renderer: GL error " + std::to_string(err) + " while setting up");
    return false;
  }
  return true;
}

// Frees the GL objects, for which the context must be current. Most names keep their old values,
// so the device cannot draw afterwards.
void GlDevice::Impl::Release() {
  for (auto& [k, m] : meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  meshes.clear();
  for (auto& [k, t] : textures) {
    glDeleteTextures(1, &t.tex);
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  }
  textures.clear();
  for (auto& [k, p] : scenePrograms)
    if (p.id) glDeleteProgram(p.id);
  glDeleteVertexArrays(1, &emptyVao);
  for (auto& [k, p] : packed) {
    glDeleteTextures(1, &p.tex);
    glDeleteFramebuffers(1, &p.fbo);
  }
  packed.clear();
  for (Program* p : {&depth, &sky, &sun, &screen, &upscale, &upscaleFiltered, &packEmission})
    if (p->id) glDeleteProgram(p->id);
  glDeleteTextures(1, &white);
  glDeleteVertexArrays(1, &skyVao);
  glDeleteBuffers(1, &skyVbo);
  glDeleteBuffers(1, &skyIbo);
  glDeleteVertexArrays(1, &sunVao);
  glDeleteBuffers(1, &sunVbo);
  glDeleteVertexArrays(1, &dynVao);
  glDeleteBuffers(1, &dynVbo);
  glDeleteBuffers(1, &dynIbo);
  glDeleteVertexArrays(1, &uiVao);
  glDeleteBuffers(1, &uiVbo);
  glDeleteBuffers(1, &uiIbo);
  if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
  if (sceneColor) glDeleteRenderbuffers(1, &sceneColor);
  if (sceneTex) glDeleteTextures(1, &sceneTex);
  if (resolveTex) glDeleteTextures(1, &resolveTex);
  if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
  if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
  if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
  if (shadowTex) glDeleteTextures(1, &shadowTex);
}

// Finds or builds the variant for a key; null means it did not build. The returned pointer stays
// good while other variants are added.
Program* GlDevice::Impl::SceneProgram(uint32_t key) {
  auto it = scenePrograms.find(key);
  if (it != scenePrograms.end()) return it->second.id ? &it->second : nullptr;
  std::string defines;
  if (key & kLit) defines += "#define LIT 1\n";
  if (key & kPerPixel) defines += "#define PER_PIXEL 1\n";
  if (key & kShadows) defines += "#define SHADOWS 1\n";
  if (key & kMainTex) defines += "#define MAIN_TEX 1\n";
  if (key & kEmissionMap) defines += "#define EMISSION_MAP 1\n";
  if (key & kOneTap) defines += "#define ONE_TAP 1\n";
  if (key & kEmissionInAlpha) defines += "#define EMISSION_IN_ALPHA 1\n";
  // The entry is made before the build, so a failed variant stays in the map with id 0: later
  // frames get null at once instead of compiling and logging the same error again.
  Program& prog = scenePrograms[key];
  const char* name = (key & kLit) ? "Standard" : "Unlit";
  if (!Build(prog, es, defines, glsl::kSceneVertex, glsl::kSceneFragment, name)) return nullptr;
  return &prog;
}

void GlDevice::Impl::BuildSky() {
  // Rings of the dome by elevation, close together near the horizon where the gradient
  // bends most; 32 directions round each.
  // Below -15 degrees the sky is its ground colour, which the pass clears to, so the dome
  // stops there and fills fewer pixels.
  const float rings[] = {-15, -12, -6, -3, -1, 0, 1, 2, 4, 7, 11, 16, 22, 30, 40, 52, 66, 80, 90};
  const int around = 32;
  const int nr = static_cast<int>(sizeof(rings) / sizeof(rings[0]));
  skyDirs.clear();
  // Each ring has 33 points for 32 directions, the last repeating the first, so the index pattern
  // needs no special case where the ring closes. With 19 rings that makes 627 points.
  for (int r = 0; r < nr; ++r)
    for (int a = 0; a <= around; ++a) {
      // Elevation runs from the horizon up to 90 at +y; azimuth 0 looks along +z and a quarter
      // turn along +x.
      float e = rings[r] * Mathf::Deg2Rad, az = a * 2.0f * Mathf::PI / around;
      skyDirs.push_back({std::cos(e) * std::sin(az), std::sin(e), std::cos(e) * std::cos(az)});
    }
  std::vector<uint32_t> idx;
  for (int r = 0; r + 1 < nr; ++r)
    for (int a = 0; a < around; ++a) {
      // i0 and i1 lie on one ring, j0 and j1 straight above them on the next. For r = 1, a = 0
      // they are 33, 34, 66 and 67.
      uint32_t i0 = r * (around + 1) + a, i1 = i0 + 1, j0 = i0 + around + 1, j1 = j0 + 1;
      idx.insert(idx.end(), {i0, j0, j1, i0, j1, i1});
    }
  skyIndexCount = static_cast<GLsizei>(idx.size());
  glGenVertexArrays(1, &skyVao);
  glGenBuffers(1, &skyVbo);
  glGenBuffers(1, &skyIbo);
  glBindVertexArray(skyVao);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
  // Only the space is reserved here, six floats a point; DrawSky writes the directions and colours
  // before each draw. The size must stay in step with what it writes.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skyDirs.size() * 6 * sizeof(float)),
               nullptr, GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
               idx.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), (void*)0);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), (void*)(3 * sizeof(float)));

  // Two triangles over the square -1..1; the sun's direction and its two side axes come as
  // uniforms from DrawSky, so this buffer never changes.
  const float corners[] = {-1, -1, -1, 1, 1, 1, -1, -1, 1, 1, 1, -1};
  glGenVertexArrays(1, &sunVao);
  glGenBuffers(1, &sunVbo);
  glBindVertexArray(sunVao);
  glBindBuffer(GL_ARRAY_BUFFER, sunVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), (void*)0);
  glBindVertexArray(0);
}

// Makes the GPU mesh's vertex array and buffers on first use, and binds them.
void GlDevice::Impl::BindBuffers(GpuMesh& g) {
  // Binding the vertex array brings back its index buffer but not GL_ARRAY_BUFFER, which is not
  // part of it; Upload binds its own target, so refilling an existing mesh still reaches the right
  // buffer.
  if (g.vao) {
    glBindVertexArray(g.vao);
    return;
  }
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  VertexLayout();
}

// Gives the mesh's GPU copy, rebuilt in the same buffers when the version differs. All sub-meshes
// share one vertex and one index buffer and are told apart by index range.
GpuMesh& GlDevice::Impl::MeshFor(const Mesh& m) {
  GpuMesh& g = meshes[&m];
  g.lastUsed = frame;
  if (g.vao && g.version == m.version()) return g;
  BindBuffers(g);
  std::vector<GpuVertex> verts;
  std::vector<uint32_t> idx;
  g.subFirst.clear();
  g.subCount.clear();
  for (int s = 0; s < m.subMeshCount(); ++s) {
    const auto& tris = m.GetTriangles(s);
    // Taken before the indices are added, so it is where this sub-mesh begins: sizes 6 and 9 give
    // firsts 0 and 6.
    g.subFirst.push_back(static_cast<uint32_t>(idx.size()));
    g.subCount.push_back(static_cast<uint32_t>(tris.size()));
    idx.insert(idx.end(), tris.begin(), tris.end());
  }
  {
    // Vertices once, in local space.
    const auto& pos = m.vertices();
    const auto& nrm = m.normals();
    const auto& uv = m.uv();
    const auto& col = m.colors();
    for (size_t i = 0; i < pos.size(); ++i) {
      GpuVertex v;
      v.px = pos[i].x, v.py = pos[i].y, v.pz = pos[i].z;
      // The normal, uv and colour lists may be shorter than the positions: missing entries become
      // an up normal, uv 0,0 and white, rather than reads past the end.
      Vector3 n = i < nrm.size() ? nrm[i] : Vector3::up();
      v.nx = n.x, v.ny = n.y, v.nz = n.z;
      v.u = i < uv.size() ? uv[i].x : 0.0f;
      v.v = i < uv.size() ? uv[i].y : 0.0f;
      if (i < col.size()) {
        v.r = Color::ToByte(col[i].r), v.g = Color::ToByte(col[i].g);
        v.b = Color::ToByte(col[i].b), v.a = Color::ToByte(col[i].a);
      } else {
        v.r = v.g = v.b = v.a = 255;
      }
      verts.push_back(v);
    }
  }
  GLenum usage = m.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  Upload(GL_ARRAY_BUFFER, g.vbo, g.vboBytes, verts.data(), verts.size() * sizeof(GpuVertex), usage);
  Upload(GL_ELEMENT_ARRAY_BUFFER, g.ibo, g.iboBytes, idx.data(), idx.size() * sizeof(uint32_t),
         usage);
  // Stamped once the buffers hold the data; until then the entry counts as out of date.
  g.version = m.version();
  return g;
}

// Merged geometry is already laid out as the GPU wants it, so it is copied straight up.
// DrawGeometry gives it an identity model matrix, so its vertices have to be in world space.
GpuMesh& GlDevice::Impl::GeometryFor(const StaticGeometry& b) {
  GpuMesh& g = meshes[&b];
  g.lastUsed = frame;
  if (g.vao && g.version == b.version) return g;
  BindBuffers(g);
  Upload(GL_ARRAY_BUFFER, g.vbo, g.vboBytes, b.vertices.data(),
         b.vertices.size() * sizeof(GpuVertex), GL_STATIC_DRAW);
  Upload(GL_ELEMENT_ARRAY_BUFFER, g.ibo, g.iboBytes, b.indices.data(),
         b.indices.size() * sizeof(uint32_t), GL_STATIC_DRAW);
  g.version = b.version;
  // EndFrame passes pinned entries over however long they go undrawn; they leave through
  // ForgetGeometry or with the device.
  g.pinned = true;
  return g;
}

// Gives the render texture's GPU side, making its storage again when the version differs. It
// returns null if GL cannot draw into it; the version is then not recorded, so the next call tries
// again.
GpuTexture* GlDevice::Impl::TargetFor(const RenderTexture& rt) {
  GpuTexture& g = textures[rt.id()];
  g.lastUsed = frame;
  if (g.fbo && g.version == rt.version()) return &g;
  if (!g.tex) glGenTextures(1, &g.tex);
  if (!g.fbo) glGenFramebuffers(1, &g.fbo);
  glBindTexture(GL_TEXTURE_2D, g.tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.width(), rt.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  GLint filter = rt.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  GLint wrap = rt.wrapMode() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // A render target has a single level, so the same plain filter serves for shrinking and
  // enlarging.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.tex, 0);
  if (rt.depthBuffer()) {
    if (!g.depth) glGenRenderbuffers(1, &g.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt.width(), rt.height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log::ErrorOnce("rt:" + std::to_string(rt.id()),
                   "renderer: render texture '" + rt.name() + "' cannot be drawn into");
    return nullptr;
  }
  g.w = rt.width();
  g.h = rt.height();
  g.version = rt.version();
  return &g;
}

// Gives a texture name fit for sampling, never 0 once Init has run: null, a failed render target
// and a picture with nothing to upload all come back as white. An upload leaves the texture bound
// on the active unit, so callers choose the unit first.
GLuint GlDevice::Impl::TextureFor(const Texture* t) {
  if (!t) return white;
  if (t->isRenderTarget()) {
    GpuTexture* g = TargetFor(static_cast<const RenderTexture&>(*t));
    return g ? g->tex : white;
  }
  GpuTexture& g = textures[t->id()];
  g.lastUsed = frame;
  if (g.tex && g.version == t->version()) return g.tex;
  const auto& tex = static_cast<const Texture2D&>(*t);
  // A texture whose pixels went to the GPU for good changes only how it is sampled.
  const bool pixels = tex.holdsPixels();
  // Nothing on the CPU and nothing on the GPU: there is no source left to fill the texture from.
  if (!pixels && !g.tex) {
    log::ErrorOnce("tex-gone:" + std::to_string(t->id()),
                   "renderer: texture '" + tex.name() + "' has no pixels left to upload");
    return white;
  }
  if (!g.tex) glGenTextures(1, &g.tex);
  glBindTexture(GL_TEXTURE_2D, g.tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Left empty on purpose: the GPU copy keeps its pixels, and only the sampling below is set
  // again.
  if (!pixels) {
  } else if (g.w == tex.width() && g.h == tex.height()) {
    // Same size as before, so the pixels are replaced in the storage already there; a new entry
    // has size 0 by 0 and takes the other branch, which allocates.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tex.width(), tex.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                    tex.pixels().data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width(), tex.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, tex.pixels().data());
  }
  ApplySampling(tex);
  g.w = tex.width();
  g.h = tex.height();
  g.version = tex.version();
  // Told only after the pixels have been handed to GL. A later call may find the picture no longer
  // holding them, which the checks above allow for.
  tex.Uploaded();
  return g.tex;
}

// Works out once per change how a material is to be drawn: which textures are really needed, and
// which colours to multiply in. DrawItems chooses the shader variant from the result, so a texture
// dropped here also drops its look-up.
const MaterialState& GlDevice::Impl::StateFor(const Material& m) {
  MaterialState& s = materials[&m];
  s.lastUsed = frame;
  auto main = m.mainTexture();
  auto em = m.GetTexture("_EmissionMap");
  const uint64_t mainVersion = main ? main->version() : 0;
  const uint64_t emVersion = em ? em->version() : 0;
  // The texture versions are compared as well as the material's, with 0 standing for no texture.
  if (s.version == m.version() && s.mainTexVersion == mainVersion &&
      s.emissionMapVersion == emVersion)
    return s;
  s.mainTexVersion = mainVersion;
  s.emissionMapVersion = emVersion;
  s.color = m.color() * m.GetColor("_TintColor");
  s.emission = m.GetColor("_EmissionColor");
  s.mainTex = main.get();
  s.emissionMap = em.get();
  // A texture of one colour is that colour: multiplied in, it costs no look-ups per pixel
  // (a software rasteriser pays for each). The city's windows are such a black map by day.
  Color uniform;
  // Writes the texture's colour into uniform when it answers true, so each use must follow its own
  // call before the next one overwrites it.
  auto plain = [&](const Texture* t) {
    return t && !t->isRenderTarget() && static_cast<const Texture2D*>(t)->IsUniform(uniform);
  };
  if (plain(s.mainTex)) {
    // For example, a tint of (1, 0.5, 1) over a plain grey of 0.5 becomes (0.5, 0.25, 0.5), with
    // no texture to read.
    s.color = s.color * uniform;
    s.mainTex = nullptr;
  }
  if (plain(s.emissionMap)) {
    s.emission = s.emission * uniform;
    s.emissionMap = nullptr;
  }
  // An opaque texture's alpha carries nothing, so a glow of one colour (the city's lit
  // windows by night) can ride in it: one look-up a pixel instead of two. (The texture is
  // looked at as soon as the material is, while its pixels are surely on the CPU.)
  s.packedEmission = false;
  // The order of the tests matters: the cast to Texture2D holds only once render targets are ruled
  // out, and the pixel scan in FactsOf is left for last. Blended materials are kept out because
  // they need alpha for blending.
  const bool opaqueTexture = s.mainTex && !s.mainTex->isRenderTarget() &&
                             m.renderMode() == RenderMode::Opaque &&
                             FactsOf(static_cast<const Texture2D&>(*s.mainTex)).opaque;
  if (opaqueTexture && s.emissionMap && !s.emissionMap->isRenderTarget()) {
    const auto& a = static_cast<const Texture2D&>(*s.mainTex);
    const auto& b = static_cast<const Texture2D&>(*s.emissionMap);
    // One look-up must serve both pictures, so they have to agree in size, filter, wrap and
    // mipmaps; otherwise the glow would be sampled differently from its own map.
    if (a.width() == b.width() && a.height() == b.height() && a.filterMode() == b.filterMode() &&
        a.wrapMode() == b.wrapMode() && a.mipmaps() == b.mipmaps()) {
      const TextureFacts& e = FactsOf(b);
      if (e.oneColour) {
        s.packedEmission = true;
        // The colour moves into the uniform and the alpha carries only brightness. A white
        // emission with a brightest texel of (200, 100, 50) and an alpha of 0.5 gives (100, 50,
        // 25) again.
        s.emission = s.emission * e.colour;
        std::copy(e.pick, e.pick + 3, s.pick);
      }
    }
  }
  s.st[0] = m.mainTextureScale().x;
  s.st[1] = m.mainTextureScale().y;
  s.st[2] = m.mainTextureOffset().x;
  s.st[3] = m.mainTextureOffset().y;
  // A material that never set its glossiness counts as 0, fully matt.
  s.gloss = Mathf::Clamp01(m.IsSet("_Glossiness") ? m.GetFloat("_Glossiness") : 0.0f);
  s.lit = m.shader() != "Unlit";
  s.version = m.version();
  return s;
}

// Scans the pixels once per version and remembers the answer, including a negative one. The facts
// start out false, so each early return leaves the remaining claims unmade.
const TextureFacts& GlDevice::Impl::FactsOf(const Texture2D& t) {
  TextureFacts& e = textureFacts[t.id()];
  if (e.version == t.version()) return e;
  e = {};
  e.version = t.version();
  const std::vector<uint8_t>& px = t.pixels();
  // Pixels that are absent or of another size than width x height x 4 prove nothing, so neither
  // fact is claimed.
  if (px.size() != static_cast<size_t>(t.width()) * t.height() * 4) return e;
  e.opaque = true;
  // Alpha is each fourth byte, starting at 3; the first that is not 255 ends the scan.
  for (size_t i = 3; i < px.size() && e.opaque; i += 4) e.opaque = px[i] == 255;
  // The brightest texel gives the colour; its strongest channel measures the others.
  size_t best = 0;
  int bestLevel = 0;
  for (size_t i = 0; i < px.size(); i += 4) {
    int level = std::max({px[i], px[i + 1], px[i + 2]});
    if (level > bestLevel) bestLevel = level, best = i;
  }
  // A wholly black picture has no colour to measure, and the division by ref further down would be
  // by zero.
  if (bestLevel == 0) return e;
  // k becomes the strongest channel of the brightest texel, the earlier one on a tie. Its value is
  // the highest found anywhere in the picture, so the shares below stay within 0..1.
  int k = 0;
  for (int c = 1; c < 3; ++c)
    if (px[best + c] > px[best + k]) k = c;
  const float ref = px[best + k];
  constexpr float kTolerance = 2.5f;  // of 255: what 8-bit rounding leaves
  for (size_t i = 0; i < px.size(); i += 4) {
    // Each texel must be the brightest one scaled by its own share. With (200, 100, 50) brightest,
    // (100, 51, 25) has share 0.5 and is off by 1, which passes; (100, 90, 25) is off by 40 and
    // ends the test.
    const float share = px[i + k] / ref;
    for (int c = 0; c < 3; ++c)
      if (std::fabs(px[i + c] - share * px[best + c]) > kTolerance) return e;
  }
  e.oneColour = true;
  e.colour = {px[best] / 255.0f, px[best + 1] / 255.0f, px[best + 2] / 255.0f, 1};
  // Only channel k is read. With ref 200 the factor is 1.275, so a texel of 100, sampled as 0.392,
  // gives a brightness of 0.5.
  e.pick[k] = 255.0f / ref;
  return e;
}

// Draws both textures into one: the main colour, with the glow's brightness in alpha. It needs a
// state with packedEmission set, which guarantees two ordinary textures of one size. Making the
// texture changes the frame buffer, viewport and program; when both versions still match it only
// looks the name up.
GLuint GlDevice::Impl::PackedFor(const MaterialState& s) {
  const auto& main = static_cast<const Texture2D&>(*s.mainTex);
  const auto& glow = static_cast<const Texture2D&>(*s.emissionMap);
  PackedTexture& p = packed[{main.id(), glow.id()}];
  p.lastUsed = frame;
  if (p.tex && p.mainVersion == main.version() && p.emissionVersion == glow.version()) return p.tex;
  // Fetched before p.tex is bound, because an upload binds its own texture on the active unit and
  // the calls below would then hit the wrong one.
  const GLuint from = TextureFor(&main), light = TextureFor(&glow);
  if (!p.tex) glGenTextures(1, &p.tex);
  if (!p.fbo) glGenFramebuffers(1, &p.fbo);
  const int w = main.width(), h = main.height();
  glBindTexture(GL_TEXTURE_2D, p.tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // A plain filter for the time being, as there are no mipmaps yet; the final sampling is set
  // after the draw.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.tex, 0);
  glViewport(0, 0, w, h);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glUseProgram(packEmission.id);
  if (packEmission.uPick >= 0) glUniform3fv(packEmission.uPick, 1, s.pick);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, from);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, light);
  glBindVertexArray(emptyVao);
  // Three vertices without any buffer: the vertex shader has to make the corners itself, from the
  // vertex number.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glEnable(GL_DEPTH_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Sampled as the main texture would be.
  glBindTexture(GL_TEXTURE_2D, p.tex);
  // Comes after the draw, because the mipmaps are made from the packed picture. Unit 1 is still
  // active here, and p.tex has just been bound on it.
  ApplySampling(main);
  glActiveTexture(GL_TEXTURE0);
  p.mainVersion = main.version();
  p.emissionVersion = glow.version();
  return p.tex;
}

// The transparent lists can be passed over, since StateFor packs for opaque materials only. So can
// the shadow pass, whose depth-only drawing reads no material textures.
void GlDevice::Impl::PackEmissionMaps(const FramePlan& plan) {
  // Before any pass binds its target: packing draws into a texture of its own.
  for (size_t i = 0; i < plan.passCount; ++i)
    for (const DrawItem& d : plan.passes[i].opaque)
      if (const MaterialState& s = StateFor(*d.material); s.packedEmission) PackedFor(s);
}

// Makes the buffer the scene is drawn into, and does nothing while size and sample count stay the
// same. On a change the same GL names get new storage.
void GlDevice::Impl::EnsureSceneTarget(int w, int h, int msaa) {
  if (sceneFbo && w == sceneW && h == sceneH && msaa == sceneMsaa) return;
  auto colourTexture = [&](GLuint& tex) {
    if (!tex) glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamped so that filtering at the picture's border does not mix in the opposite edge when it
    // is scaled up.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  };
  if (!sceneFbo) glGenFramebuffers(1, &sceneFbo);
  if (!sceneDepth) glGenRenderbuffers(1, &sceneDepth);
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Held to what the driver can do: 8 asked for with a limit of 4 gives 4.
  int samples = std::min(msaa, static_cast<int>(maxSamples));
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  if (samples > 0) {
    if (!sceneColor) glGenRenderbuffers(1, &sceneColor);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
  } else {
    colourTexture(sceneTex);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTex, 0);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
  // Depth must have the same number of samples as colour or the frame buffer is incomplete; 0
  // samples gives ordinary storage.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    log::ErrorOnce("render:scenefbo", "renderer: the scaled frame buffer is incomplete");
  if (samples > 0) {
    if (!resolveFbo) glGenFramebuffers(1, &resolveFbo);
    colourTexture(resolveTex);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTex, 0);
  }
  sceneW = w;
  sceneH = h;
  // Keeps the number asked for, not the one granted. With 8 asked and 4 granted, storing 4 would
  // differ from the next frame's 8 and make the buffers again each frame. DrawFrame also reads it:
  // above 0 means the picture must be resolved.
  sceneMsaa = samples > 0 ? msaa : 0;
}

void GlDevice::Impl::EnsureShadowMap(int size) {
  if (shadowFbo && size == shadowSize) return;
  if (!shadowTex) glGenTextures(1, &shadowTex);
  if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
  glBindTexture(GL_TEXTURE_2D, shadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling returns the result of a depth comparison, not the depth: a point passes when it is no
  // farther than the stored value. With linear filtering the hardware can blend neighbouring
  // results, which softens the shadow's edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
  // The frame buffer has depth only, so its colour output and reading are switched off; some GL
  // versions call it incomplete otherwise. The setting belongs to this frame buffer alone.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    log::ErrorOnce("render:shadowfbo", "renderer: the shadow map frame buffer is incomplete");
  shadowSize = size;
}

// Joins the small meshes of a pass into one vertex and one index buffer. The next pass overwrites
// them, so it has to run just before the items of its own pass are drawn.
void GlDevice::Impl::UploadDynamic(const RenderPass& pass) {
  dynVerts.clear();
  dynIdx.clear();
  dynFirst.clear();
  for (const auto* list : {&pass.opaque, &pass.transparent})
    for (const DrawItem& d : *list) {
      // Each item gets an entry, dynamic or not, so an item's position in the lists is also its
      // position here. A dynamic item of 12 indices, a single mesh and a dynamic item of 6 give 0,
      // 12, 12, with 18 indices in all.
      dynFirst.push_back(static_cast<uint32_t>(dynIdx.size()));
      if (d.kind != DrawKind::Dynamic) continue;
      for (uint32_t i = d.memberFirst; i < d.memberFirst + d.memberCount; ++i) {
        // The mirrored flag goes along because a batch is drawn with one front-face setting, so
        // members with flipped winding must be put right while they are appended.
        const DynamicMember& m = pass.members[i];
        AppendMesh(*m.mesh, m.submesh, *m.model, m.mirrored, dynVerts, dynIdx, m.tint);
      }
    }
  if (dynIdx.empty()) return;
  glBindVertexArray(dynVao);
  Upload(GL_ARRAY_BUFFER, dynVbo, dynVboCap, dynVerts.data(), dynVerts.size() * sizeof(GpuVertex),
         GL_STREAM_DRAW);
  Upload(GL_ELEMENT_ARRAY_BUFFER, dynIbo, dynIboCap, dynIdx.data(),
         dynIdx.size() * sizeof(uint32_t), GL_STREAM_DRAW);
}

// The program must already be in use. Recording the pass number lets DrawItems skip this when it
// comes back to the same program within a pass.
void GlDevice::Impl::SetFrameUniforms(Program& p, const RenderPass& pass, const FramePlan& plan) {
  p.passSerial = passSerial;
  SetMat4(p.uViewProj, pass.viewProj);
  SetVec3(p.uEye, pass.eye);
  // Row 2 of the view matrix: a world point's distance along the view.
  if (p.uViewZ >= 0)
    glUniform4f(p.uViewZ, pass.view.m[0][2], pass.view.m[1][2], pass.view.m[2][2],
                pass.view.m[3][2]);
  SetVec3(p.uToSun, plan.toSun);
  SetVec3(p.uSunColor, plan.sunColor);
  SetVec3(p.uAmbient, plan.ambient);
  SetVec3(p.uFogColor, plan.fogColor);
  if (p.uFog >= 0) {
    // The shader gets the reciprocal, to multiply instead of divide: fog from 50 to 150 sends 50
    // and 0.01. The floor keeps the division sound when end equals or precedes start. The third
    // value switches fog on or off.
    float range = std::max(pass.fogEnd - pass.fogStart, 1e-3f);
    glUniform3f(p.uFog, pass.fogStart, 1.0f / range, plan.fog ? 1.0f : 0.0f);
  }
  if (p.uShadowMatrix >= 0) SetMat4(p.uShadowMatrix, plan.shadowMatrix);
  if (p.uShadowTexel >= 0) glUniform1f(p.uShadowTexel, 1.0f / std::max(plan.shadowSize, 1));
  // One and a half shadow texels in metres, so the offset follows the map's resolution: texels of
  // 0.1 m give 0.15 m.
  if (p.uShadowOffset >= 0) glUniform1f(p.uShadowOffset, plan.shadowTexelMetres * 1.5f);
}

// Draws one item with the program in use; material and blending were set by DrawItems. dynIndex
// counts over the pass's opaque and then transparent items, and matters to dynamic items only.
void GlDevice::Impl::DrawGeometry(const RenderPass& pass, const DrawItem& d, const Program& p,
                                  size_t dynIndex) {
  static const Matrix4x4 identity;
  switch (d.kind) {
    case DrawKind::Single: {
      GpuMesh& g = MeshFor(*d.mesh);
      // A sub-mesh the mesh does not have draws nothing; the mesh may have changed since the item
      // was made.
      if (d.submesh >= static_cast<int>(g.subCount.size())) return;
      glBindVertexArray(g.vao);
      SetMat4(p.uModel, *d.model);
      SetNormalMat(p.uNormalMat, *d.model);
      // A mirroring matrix reverses the order of a triangle's corners, so the front side is
      // swapped for this draw and put back straight after.
      glFrontFace(d.mirrored ? GL_CCW : GL_CW);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(g.subCount[d.submesh]), GL_UNSIGNED_INT,
                     (void*)(uintptr_t)(g.subFirst[d.submesh] * sizeof(uint32_t)));
      glFrontFace(GL_CW);
      break;
    }
    case DrawKind::Static: {
      GpuMesh& g = GeometryFor(*d.batch->geometry);
      glBindVertexArray(g.vao);
      SetMat4(p.uModel, identity);
      SetNormalMat(p.uNormalMat, identity);
      // Many runs go out in one call where GL offers it; for a single run there is nothing to
      // gain.
      if (multiDraw && d.runCount > 1) {
        multiOffsets.clear();
        multiCounts.clear();
        for (uint32_t i = d.runFirst; i < d.runFirst + d.runCount; ++i) {
          multiOffsets.push_back((const GLvoid*)(uintptr_t)(pass.runs[i].first * sizeof(uint32_t)));
          multiCounts.push_back(static_cast<GLsizei>(pass.runs[i].count));
        }
        glMultiDrawElements(GL_TRIANGLES, multiCounts.data(), GL_UNSIGNED_INT, multiOffsets.data(),
                            static_cast<GLsizei>(d.runCount));
      } else {
        for (uint32_t i = d.runFirst; i < d.runFirst + d.runCount; ++i)
          glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(pass.runs[i].count), GL_UNSIGNED_INT,
                         (void*)(uintptr_t)(pass.runs[i].first * sizeof(uint32_t)));
      }
      break;
    }
    case DrawKind::Dynamic: {
      uint32_t first = dynFirst[dynIndex];
      // A range ends where the next item's begins, and the last one at the end of the indices.
      // Items whose members added nothing come out empty and are skipped.
      uint32_t end = dynIndex + 1 < dynFirst.size() ? dynFirst[dynIndex + 1]
                                                    : static_cast<uint32_t>(dynIdx.size());
      if (end <= first) return;
      glBindVertexArray(dynVao);
      SetMat4(p.uModel, identity);
      SetNormalMat(p.uNormalMat, identity);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_INT,
                     (void*)(uintptr_t)(first * sizeof(uint32_t)));
      break;
    }
    // The sky has no geometry here; DrawSky paints it between the opaque and transparent items.
    case DrawKind::Sky:
      break;
  }
}

// items must be the pass's own list, not a copy, because its address decides where the numbering
// starts: after 10 opaque items the first transparent one is number 10.
void GlDevice::Impl::DrawItems(const RenderPass& pass, const std::vector<DrawItem>& items,
                               const Program& depthProgram, const FramePlan& plan, bool depthOnly) {
  // Dynamic ranges are numbered over opaque then transparent items.
  const size_t base = &items == &pass.opaque ? 0 : pass.opaque.size();
  const Material* current = nullptr;
  Program* prog = depthOnly ? const_cast<Program*>(&depthProgram) : nullptr;
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& d = items[i];
    const Material& m = *d.material;
    // State is set only when the material changes, so neighbouring items that share one cost a
    // single setup. current starts as null, so the first item always comes in here and prog is set
    // before it is used.
    if (&m != current) {
      current = &m;
      // Culling is set for depth-only drawing as well, so two-sided materials cast shadows from
      // both faces.
      if (m.cullMode() == CullMode::Off)
        glDisable(GL_CULL_FACE);
      else
        glEnable(GL_CULL_FACE);
      if (!depthOnly) {
        const MaterialState& s = StateFor(m);
        // A material with a texture, lit and under shadows, comes to 1 + 8 + 4 = 13. Unlit
        // materials never get the per-pixel or shadow bits, which keeps the number of variants
        // down.
        uint32_t key = (s.lit ? kLit : 0u) | (s.mainTex ? kMainTex : 0u);
        if (s.emissionMap) key |= s.packedEmission ? kEmissionInAlpha : kEmissionMap;
        if (s.lit && plan.perPixel) key |= kPerPixel;
        if (s.lit && plan.shadows) key |= kShadows | (plan.oneTapShadows ? kOneTap : 0u);
        Program* next = SceneProgram(key);
        // Falls back to the plain lit program, which Init has already built, so next is not null
        // after this.
        if (!next) next = SceneProgram(kLit);
        if (next != prog) {
          prog = next;
          glUseProgram(prog->id);
          // Uniform values live in each program, so every variant needs the frame's values once
          // per pass, and only once.
          if (prog->passSerial != passSerial) SetFrameUniforms(*prog, pass, plan);
        }
        const Program& p = *prog;
        if (p.uColor >= 0) glUniform4f(p.uColor, s.color.r, s.color.g, s.color.b, s.color.a);
        SetVec3(p.uEmission, s.emission);
        if (p.uGloss >= 0) glUniform1f(p.uGloss, s.gloss);
        if (p.uTexST >= 0) glUniform4fv(p.uTexST, 1, s.st);
        if (p.uTwoSided >= 0) glUniform1f(p.uTwoSided, m.cullMode() == CullMode::Off ? 1.0f : 0.0f);
        if (s.mainTex) {
          glActiveTexture(GL_TEXTURE0);
          // The packed texture was made by PackEmissionMaps before the pass began, so here it is
          // only looked up and the pass's frame buffer stays bound.
          glBindTexture(GL_TEXTURE_2D, s.packedEmission ? PackedFor(s) : TextureFor(s.mainTex));
        }
        if (s.emissionMap && !s.packedEmission) {
          // The unit is chosen before TextureFor runs: an upload inside it then binds on unit 1
          // and leaves the main texture on unit 0 alone.
          glActiveTexture(GL_TEXTURE1);
          glBindTexture(GL_TEXTURE_2D, TextureFor(s.emissionMap));
        }
        switch (m.renderMode()) {
          case RenderMode::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            // Set again with each material, because an additive one drawn earlier with the same
            // program leaves black here.
            SetVec3(p.uFogColor, plan.fogColor);
            break;
          case RenderMode::Transparent:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Blended surfaces are tested against depth but do not write it, so they cannot hide
            // one another.
            glDepthMask(GL_FALSE);
            SetVec3(p.uFogColor, plan.fogColor);
            break;
          case RenderMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            glDepthMask(GL_FALSE);
            SetVec3(p.uFogColor, Color::black());  // glows fade out, not to the fog's colour
            break;
        }
      }
    }
    // Outside the material block, since two items of one material may differ in this.
    if (!depthOnly && prog->uReceive >= 0)
      glUniform1f(prog->uReceive, d.receiveShadows ? 1.0f : 0.0f);
    DrawGeometry(pass, d, *prog, base + i);
  }
  // Put back because glClear obeys the depth mask: left off, the next depth clear would do
  // nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlDevice::Impl::DrawSky(const RenderPass& pass, const FramePlan& plan) {
  Matrix4x4 viewRot = pass.view;
  // Drops the camera's position from the view, so the dome stays centred on the eye and only
  // turns.
  viewRot.m[3][0] = viewRot.m[3][1] = viewRot.m[3][2] = 0;
  const Matrix4x4 vpRot = pass.proj * viewRot;

  Lighting l;
  l.skyZenith = plan.skyZenith;
  l.skyHorizon = plan.skyHorizon;
  l.skyGround = plan.skyGround;
  skyVerts.resize(skyDirs.size() * 6);
  for (size_t i = 0; i < skyDirs.size(); ++i) {
    // Worked out per point for each sky pass, since the plan's sky colours may differ from one
    // frame to the next.
    Color c = SkyColorAt(l, skyDirs[i]);
    float* v = &skyVerts[i * 6];
    v[0] = skyDirs[i].x, v[1] = skyDirs[i].y, v[2] = skyDirs[i].z;
    v[3] = c.r, v[4] = c.g, v[5] = c.b;
  }
  glBindVertexArray(skyVao);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(skyVerts.size() * sizeof(float)),
                  skyVerts.data());
  glUseProgram(sky.id);
  SetMat4(sky.uViewProjRot, vpRot);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // The clear leaves the farthest depth, and sky drawn at exactly that depth would fail GL_LESS.
  // Depth is not written, so the sky hides nothing drawn after it.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDrawElements(GL_TRIANGLES, skyIndexCount, GL_UNSIGNED_INT, nullptr);

  // The disc is still drawn a little below the horizon: -0.05 is about 3 degrees down for a unit
  // direction.
  if (plan.sunDisc && plan.toSun.y > -0.05f) {
    Vector3 t = plan.toSun;
    // Crossing with up gives almost no length when the sun stands nearly overhead, so within about
    // 8 degrees of vertical forward is used instead.
    Vector3 right =
        Vector3::Cross(std::fabs(t.y) > 0.99f ? Vector3::forward() : Vector3::up(), t).normalized();
    Vector3 up = Vector3::Cross(t, right).normalized();
    glUseProgram(sun.id);
    SetMat4(sun.uViewProjRot, vpRot);
    SetVec3(sun.uToSun, t);
    SetVec3(sun.uSunRight, right);
    SetVec3(sun.uSunUp, up);
    SetVec3(sun.uSunColor, plan.sunColor);
    glEnable(GL_BLEND);
    // The disc is added to the sky already there, so it can only brighten it.
    glBlendFunc(GL_ONE, GL_ONE);
    glBindVertexArray(sunVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDisable(GL_BLEND);
  }
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// ---------------------------------------------------------------- GlDevice

GlDevice::GlDevice() : impl_(std::make_unique<Impl>()) {}

GlDevice::~GlDevice() {
  // Without a current context the GL objects went with it; touching GL would crash.
  if (impl_ && SDL_GL_GetCurrentContext()) impl_->Release();
}

// Returns null if setting up fails; the half-made device is then destroyed, which frees what it
// had created. es is stored before Init because the shaders are built from it.
std::unique_ptr<GlDevice> GlDevice::Create(bool es) {
  std::unique_ptr<GlDevice> dev(new GlDevice());
  dev->impl_->es = es;
  if (!dev->impl_->Init()) {
    log::Error("renderer: cannot draw with this GL context; staying headless");
    return nullptr;
  }
  return dev;
}

bool GlDevice::es() const {
  return impl_->es;
}
bool GlDevice::multiDraw() const {
  return impl_->multiDraw;
}

void GlDevice::DrawFrame(const FramePlan& plan) {
  Impl& d = *impl_;
  // Clockwise triangles face the viewer. This and the lines below are set anew each frame, because
  // DrawScreen and other drawing leave their own state behind.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);

  // Comes after scissoring and blending are switched off: either would spoil the packed pictures,
  // whose alpha is data and not coverage.
  d.PackEmissionMaps(plan);

  // The sun's shadow map (unless the last one is used again).
  if (plan.shadows && plan.shadowRedraw) {
    d.EnsureShadowMap(plan.shadowSize);
    glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo);
    glViewport(0, 0, plan.shadowSize, plan.shadowSize);
    // The depth clear below works only while depth writes are on.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the sun, so that surfaces do not shadow
    // themselves in stripes.
    glPolygonOffset(1.5f, 3.0f);
    d.UploadDynamic(plan.shadow);
    ++d.passSerial;
    glUseProgram(d.depth.id);
    // Set by hand, because depth-only drawing never goes through SetFrameUniforms.
    SetMat4(d.depth.uViewProj, plan.shadow.viewProj);
    d.DrawItems(plan.shadow, plan.shadow.opaque, d.depth, plan, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // The scene needs its own buffer for multisampling, for smoothing, or when its size differs from
  // the window's. Otherwise the passes draw straight into the window and the final copy is saved.
  const bool offscreen = plan.msaa > 0 || plan.smoothEdges || plan.sceneW != plan.screenW ||
                         plan.sceneH != plan.screenH;
  if (offscreen) d.EnsureSceneTarget(plan.sceneW, plan.sceneH, plan.msaa);

  // With no pass meant for the window, it is cleared to black so that an old picture does not show
  // through.
  if (!plan.anyScreenPass) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, plan.screenW, plan.screenH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  for (size_t i = 0; i < plan.passCount; ++i) {
    const RenderPass& pass = plan.passes[i];
    GLuint fbo = 0;
    if (pass.target) {
      // Comes before the pass binds its frame buffer, because making a target binds one of its
      // own. A target that cannot be drawn into costs only its own pass.
      GpuTexture* t = d.TargetFor(*pass.target);
      if (!t) continue;
      fbo = t->fbo;
    } else if (offscreen) {
      fbo = d.sceneFbo;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(pass.vpX, pass.vpY, pass.vpW, pass.vpH);
    // glClear ignores the viewport but obeys the scissor, so this keeps a camera that covers part
    // of the picture from clearing the rest.
    glEnable(GL_SCISSOR_TEST);
    glScissor(pass.vpX, pass.vpY, pass.vpW, pass.vpH);
    glDepthMask(GL_TRUE);
    switch (pass.clear) {
      case CameraClear::Skybox:
        glClearColor(plan.skyGround.r, plan.skyGround.g, plan.skyGround.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClear::SolidColor:
        glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClear::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClear::Nothing:
        break;
    }
    d.UploadDynamic(pass);
    // A new number makes each program's frame uniforms out of date, since the eye, the matrices
    // and the fog range belong to the pass.
    ++d.passSerial;
    if (plan.shadows) {
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, d.shadowTex);
    }
    // Opaque items go first so that the sky is painted only where nothing covers it, and
    // transparent ones last so that they blend over both.
    d.DrawItems(pass, pass.opaque, d.depth, plan, false);
    if (pass.clear == CameraClear::Skybox) d.DrawSky(pass, plan);
    if (!pass.transparent.empty()) d.DrawItems(pass, pass.transparent, d.depth, plan, false);
    glDisable(GL_SCISSOR_TEST);
  }

  if (offscreen && plan.anyScreenPass) {
    GLuint tex = d.sceneTex;
    if (d.sceneMsaa > 0) {
      // A multisample resolve needs the same format on both sides, which the window's own
      // buffer need not have: resolve into a texture of ours first.
      glBindFramebuffer(GL_READ_FRAMEBUFFER, d.sceneFbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.resolveFbo);
      // Both rectangles are the same size, since a multisampled source cannot be scaled while it
      // is resolved.
      glBlitFramebuffer(0, 0, plan.sceneW, plan.sceneH, 0, 0, plan.sceneW, plan.sceneH,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
      tex = d.resolveTex;
    }
    if (tex) {
      // Scaling up by drawing the frame as a texture: far cheaper than a scaling blit on
      // software GL.
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, plan.screenW, plan.screenH);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      glDisable(GL_BLEND);
      // The filtering variant is chosen only when sharpening or smoothing is asked for; a plain
      // enlargement uses the simpler program.
      const bool filter = plan.sharpen > 0.0f || plan.smoothEdges;
      const Program& up = filter ? d.upscaleFiltered : d.upscale;
      glUseProgram(up.id);
      if (up.uTexel >= 0)
        glUniform2f(up.uTexel, 1.0f / static_cast<float>(plan.sceneW),
                    1.0f / static_cast<float>(plan.sceneH));
      if (up.uFilter >= 0) glUniform2f(up.uFilter, plan.sharpen, plan.smoothEdges ? 1.0f : 0.0f);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, tex);
      glBindVertexArray(d.emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      glEnable(GL_DEPTH_TEST);
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);

  GLenum err = glGetError();
  // Reported once per error code, so a fault that repeats each frame does not flood the log.
  if (err != GL_NO_ERROR)
    log::ErrorOnce("render:glerror:" + std::to_string(err),
                   "renderer: GL error " + std::to_string(err) + " while drawing a frame");
}

// Draws the UI over the finished window, at the window's own size whatever the scene's scale; it
// belongs after DrawFrame, which would paint over it. Depth is off, so the order of the draws
// decides what lies on top.
void GlDevice::DrawScreen(const ScreenBatch& batch, int screenW, int screenH) {
  Impl& d = *impl_;
  if (batch.draws.empty() || batch.indices.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenW, screenH);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the window's coverage stays right: half-transparent UI over
  // an opaque pixel gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(d.screen.id);
  if (d.screen.uScreen >= 0)
    glUniform2f(d.screen.uScreen, static_cast<float>(screenW), static_cast<float>(screenH));
  glBindVertexArray(d.uiVao);
  Upload(GL_ARRAY_BUFFER, d.uiVbo, d.uiVboCap, batch.vertices.data(),
         batch.vertices.size() * sizeof(ScreenVertex), GL_STREAM_DRAW);
  Upload(GL_ELEMENT_ARRAY_BUFFER, d.uiIbo, d.uiIboCap, batch.indices.data(),
         batch.indices.size() * sizeof(uint32_t), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const ScreenDraw& s : batch.draws) {
    if (s.indexCount == 0) continue;
    // A clip without area means no clipping, not that everything is cut away.
    if (s.clip.width > 0 && s.clip.height > 0) {
      glEnable(GL_SCISSOR_TEST);
      // The position is cut to whole pixels while the size is rounded: a width of 99.6 becomes
      // 100.
      glScissor(static_cast<GLint>(s.clip.x), static_cast<GLint>(s.clip.y),
                static_cast<GLsizei>(s.clip.width + 0.5f),
                static_cast<GLsizei>(s.clip.height + 0.5f));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // Looked up by id for each draw; if the texture is gone, Find gives null and the draw uses
    // white.
    glBindTexture(GL_TEXTURE_2D, d.TextureFor(Texture::Find(s.texture)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
                   (void*)(uintptr_t)(s.firstIndex * sizeof(uint32_t)));
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

// True only if the GPU copy is of this very version; an older copy at the same address does not
// count.
bool GlDevice::HoldsGeometry(const StaticGeometry& geometry) const {
  auto it = impl_->meshes.find(&geometry);
  return it != impl_->meshes.end() && it->second.vao && it->second.version == geometry.version;
}

// Frees a pinned copy, which EndFrame would keep for good. Geometry that was never uploaded is
// simply ignored.
void GlDevice::ForgetGeometry(const StaticGeometry& geometry) {
  auto it = impl_->meshes.find(&geometry);
  if (it == impl_->meshes.end()) return;
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(1, &it->second.vbo);
  glDeleteBuffers(1, &it->second.ibo);
  impl_->meshes.erase(it);
}

// Moves the frame number on at each call but sweeps the caches only when it is a multiple of 30.
// An entry last used in frame 100 is 110 frames old at 210 and stays, and goes at 240 when it is
// 140 old; so copies are freed 121 to 150 frames after their last use.
void GlDevice::EndFrame(int64_t frame) {
  Impl& d = *impl_;
  d.frame = frame + 1;
  if (frame % 30 != 0) return;
  for (auto it = d.meshes.begin(); it != d.meshes.end();) {
    if (!it->second.pinned && frame - it->second.lastUsed > kEvictAfterFrames) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = d.meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = d.textures.begin(); it != d.textures.end();) {
    const Texture* t = Texture::Find(it->first);
    // A texture that let its CPU copy go has only this one: it stays while it lives.
    const bool onlyCopy =
        t && !t->isRenderTarget() && !static_cast<const Texture2D*>(t)->holdsPixels();
    // A destroyed texture's copy goes at the next sweep, whatever its age. One that still holds
    // its pixels may go when unused, because TextureFor can upload it again.
    if (!t || (!onlyCopy && frame - it->second.lastUsed > kEvictAfterFrames)) {
      glDeleteTextures(1, &it->second.tex);
      if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
      if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
      it = d.textures.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = d.packed.begin(); it != d.packed.end();) {
    // Drawing with a packed texture stamps this entry but not its two sources, so their own copies
    // may age out above while it lives on; PackedFor fetches them again if it has to redraw.
    if (frame - it->second.lastUsed > kEvictAfterFrames) {
      glDeleteTextures(1, &it->second.tex);
      glDeleteFramebuffers(1, &it->second.fbo);
      it = d.packed.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = d.textureFacts.begin(); it != d.textureFacts.end();) {
    // Facts are kept as long as the texture lives, not by age, because its pixels may no longer be
    // there for a second look.
    if (Texture::Find(it->first) == nullptr)
      it = d.textureFacts.erase(it);
    else
      ++it;
  }
  for (auto it = d.materials.begin(); it != d.materials.end();) {
    // These entries own no GL objects, so erasing is enough; a material drawn again later has its
    // state worked out anew.
    if (frame - it->second.lastUsed > kEvictAfterFrames)
      it = d.materials.erase(it);
    else
      ++it;
  }
}

}  // namespace kb

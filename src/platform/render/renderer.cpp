#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/asset_version.h"
#include "platform/render/backend/gl_device.h"
#include "platform/render/backend/gl_window.h"
#include "platform/render/batch_builder.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_texture.h"
#include "platform/render/screen.h"
#include "platform/runtime/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/tags.h"
#include "platform/scene/transform.h"

namespace kb {
namespace {

// Meshes up to this many vertices are gathered, sub-mesh by sub-mesh, into one draw per
// material (skid marks, coins, cones, wheels). Bigger ones are drawn on their own.
constexpr int kDynamicBatchVertices = 1024;
// Side of the cells static geometry is grouped in for culling, metres.
constexpr float kStaticCell = 100.0f;

using Planes = float[6][4];

void FrustumPlanes(const Matrix4x4& vp, Planes& out) {
  auto row = [&](int r, int c) { return vp.m[c][r]; };
  for (int i = 0; i < 3; ++i)
    for (int s = 0; s < 2; ++s) {
      float* p = out[i * 2 + s];
      float sign = s == 0 ? 1.0f : -1.0f;
      for (int c = 0; c < 4; ++c) p[c] = row(3, c) + sign * row(i, c);
      float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      if (len > 0)
        for (int c = 0; c < 4; ++c) p[c] /= len;
    }
}

bool Visible(const float (*planes)[4], const Bounds& b) {
  if (b.empty) return false;
  for (int i = 0; i < 6; ++i) {
    const float* p = planes[i];
    float x = p[0] >= 0 ? b.max.x : b.min.x;
    float y = p[1] >= 0 ? b.max.y : b.min.y;
    float z = p[2] >= 0 ? b.max.z : b.min.z;
    if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0) return false;
  }
  return true;
}

bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (std::fabs(a.m[c][r] - b.m[c][r]) > 1e-5f * (1.0f + std::fabs(a.m[c][r]))) return false;
  return true;
}

/// Active along the path to the scene root (objects of a scene still being built are
/// not yet active in the hierarchy, but will be).
bool ActiveChain(const GameObject& go) {
  for (const GameObject* g = &go; g; g = g->parentObject())
    if (!g->activeSelf()) return false;
  return true;
}

Color Scaled(const Color& c, float s) {
  return {c.r * s, c.g * s, c.b * s, c.a};
}

}  // namespace

Renderer::Renderer() : caster_("Unlit", "ShadowCaster"), twoSidedCaster_("Unlit", "ShadowCaster") {
  plan_.passes.reserve(4);
  twoSidedCaster_.setCullMode(CullMode::Off);
}

Renderer::~Renderer() {
  if (window_ && window_->valid()) window_->MakeCurrent();
  // Components outliving the renderer must not call back into it.
  for (MeshRenderer* r : renderers_) r->registeredWith_ = nullptr, r->slot_ = -1;
  for (Camera* c : cameras_) c->registeredWith_ = nullptr;
  for (Light* l : lights_) l->registeredWith_ = nullptr;
  for (auto& [r, slots] : batchOf_) {
    r->staticBatched_ = false;
    r->batchedWith_ = nullptr;
    r->registeredWith_ = nullptr;
  }
}

bool Renderer::AttachWindow(GlWindow& window) {
  if (!window.valid()) {
    log::Error("renderer: the window has no GL context; staying headless");
    return false;
  }
  window.MakeCurrent();
  auto dev = GlDevice::Create(window.isEs());
  if (!dev) return false;
  device_ = std::move(dev);
  window_ = &window;
  const std::string& name = window.glRenderer();
  software_ = false;
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (name.find(soft) != std::string::npos) software_ = true;
  log::Info("renderer: drawing with " + std::string(window.isEs() ? "OpenGL ES" : "OpenGL") + " " +
            window.glVersion() + " on " + window.glRenderer());
  return true;
}

void Renderer::DetachWindow() {
  if (window_ && window_->valid()) window_->MakeCurrent();
  device_.reset();
  window_ = nullptr;
}

bool Renderer::WindowGone() {
  if (!device_ || (window_ && window_->valid())) return false;
  log::Error(
      "renderer: the GL window was closed while in use; drawing headless from now on "
      "(call DetachWindow before destroying the window)");
  device_.reset();
  window_ = nullptr;
  return true;
}

const char* Renderer::backendName() const {
  if (!device_) return "headless";
  return device_->es() ? "gles" : "gl";
}

// ---------------------------------------------------------------- registration

// An enabled renderer is registered (registeredWith_ set); only those not merged into a
// static batch are in the list the frame walks, so merged scenery costs nothing there.
void Renderer::Add(MeshRenderer& r) {
  if (r.registeredWith_ == this) return;
  if (r.registeredWith_) r.registeredWith_->Remove(r);
  r.registeredWith_ = this;
  if (!r.staticBatched_) ListAdd(r);
}

void Renderer::Remove(MeshRenderer& r) {
  if (r.registeredWith_ != this) return;
  ListRemove(r);
  r.registeredWith_ = nullptr;
}

void Renderer::ListAdd(MeshRenderer& r) {
  if (r.slot_ >= 0) return;
  r.slot_ = static_cast<int>(renderers_.size());
  renderers_.push_back(&r);
}

void Renderer::ListRemove(MeshRenderer& r) {
  if (r.slot_ < 0) return;
  int slot = r.slot_;
  MeshRenderer* last = renderers_.back();
  renderers_[slot] = last;
  last->slot_ = slot;
  renderers_.pop_back();
  r.slot_ = -1;
}

void Renderer::Add(Camera& c) {
  if (c.registeredWith_ == this) return;
  c.registeredWith_ = this;
  cameras_.push_back(&c);
}

void Renderer::Remove(Camera& c) {
  if (c.registeredWith_ != this) return;
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &c), cameras_.end());
  c.registeredWith_ = nullptr;
}

void Renderer::Add(Light& l) {
  if (l.registeredWith_ == this) return;
  l.registeredWith_ = this;
  lights_.push_back(&l);
}

void Renderer::Remove(Light& l) {
  if (l.registeredWith_ != this) return;
  lights_.erase(std::remove(lights_.begin(), lights_.end(), &l), lights_.end());
  l.registeredWith_ = nullptr;
}

Light* Renderer::sun() const {
  if (Light* s = lighting_.sun.get())
    if (s->isActiveAndEnabled()) return s;
  for (Light* l : lights_)
    if (l->type == LightType::Directional && !l->destroyed()) return l;
  return nullptr;
}

Camera* Renderer::mainCamera() const {
  for (Camera* c : cameras_)
    if (!c->destroyed() && c->gameObject().CompareTag(tag::kMainCamera)) return c;
  return nullptr;
}

// ---------------------------------------------------------------- static batches

int Renderer::MergeStatic(GameObject& root) {
  struct Piece {
    MeshRenderer* r;
    const Mesh* mesh;
    int submesh;
    std::shared_ptr<Material> material;
    Matrix4x4 world;
    Bounds bounds;
    int64_t cellKey;
    std::shared_ptr<Material> look;  // what it draws with in its batch
    Color colour;                    // its material's colour, for the vertices
  };
  std::vector<Piece> pieces;
  std::vector<MeshRenderer*> merged;
  for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
    if (r->staticBatched_ || !r->enabled() || r->destroyed() || !ActiveChain(r->gameObject()))
      continue;
    MeshFilter* f = r->meshFilter();
    const Mesh* mesh = f ? f->mesh().get() : nullptr;
    if (!mesh || mesh->vertexCount() == 0 || mesh->isDynamic()) continue;
    const auto& mats = r->sharedMaterials();
    int n = mesh->subMeshCount();
    if (static_cast<int>(mats.size()) < n) continue;
    bool ok = true;
    for (int i = 0; i < n; ++i)
      if (!mats[i] || mats[i]->transparent()) ok = false;
    if (!ok) continue;
    Matrix4x4 world = r->transform().localToWorldMatrix();
    Bounds b = mesh->bounds().Transformed(world);
    Vector3 c = b.center();
    int64_t cx = static_cast<int64_t>(std::floor(c.x / kStaticCell)) + (1 << 20);
    int64_t cz = static_cast<int64_t>(std::floor(c.z / kStaticCell)) + (1 << 20);
    for (int i = 0; i < n; ++i)
      if (!mesh->GetTriangles(i).empty())
        pieces.push_back({r, mesh, i, mats[i], world, b, (cz << 22) | cx, nullptr, {}});
    merged.push_back(r);
  }
  if (pieces.empty()) return 0;

  // One batch per (look, shadow flags), two-sided ones after the rest so that the shadow
  // pass draws each kind in one run; pieces cell by cell inside each batch.
  for (Piece& p : pieces) {
    const MaterialLooks::Entry& e = looks_.For(*p.material, !software_);
    p.look = e.shared ? e.shared : p.material;
    p.colour = e.colour;
  }
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
    if (a.look->cullMode() != b.look->cullMode()) return a.look->cullMode() < b.look->cullMode();
    if (a.look.get() != b.look.get()) return a.look.get() < b.look.get();
    if (a.r->castShadows != b.r->castShadows) return a.r->castShadows < b.r->castShadows;
    if (a.r->receiveShadows != b.r->receiveShadows)
      return a.r->receiveShadows < b.r->receiveShadows;
    return a.cellKey < b.cellKey;
  });
  auto geometry = std::make_shared<StaticGeometry>();
  geometry->version = NextAssetVersion();
  for (size_t from = 0; from < pieces.size();) {
    const Piece& head = pieces[from];
    size_t to = from + 1;
    bool alike = true;  // every piece of the batch has the same material
    while (to < pieces.size() && pieces[to].look == head.look &&
           pieces[to].r->castShadows == head.r->castShadows &&
           pieces[to].r->receiveShadows == head.r->receiveShadows) {
      alike &= pieces[to].material == head.material;
      ++to;
    }
    batches_.push_back(std::make_unique<StaticBatch>());
    StaticBatch* batch = batches_.back().get();
    batch->geometry = geometry;
    // A batch of one material draws with it (and follows its changes); several that
    // differ only in colour draw with their look's white material, colours in the vertices.
    batch->material = alike ? head.material : head.look;
    batch->castShadows = head.r->castShadows;
    batch->receiveShadows = head.r->receiveShadows;
    int64_t cellKey = -1;
    for (size_t k = from; k < to; ++k) {
      const Piece& p = pieces[k];
      if (!alike && std::none_of(batch->baked.begin(), batch->baked.end(),
                                 [&](const auto& m) { return m.first == p.material; }))
        batch->baked.push_back({p.material, p.material->version()});
      if (p.cellKey != cellKey) {
        batch->cells.push_back({});
        batch->cells.back().firstSource = static_cast<uint32_t>(batch->sources.size());
        cellKey = p.cellKey;
      }
      StaticBatch::Source s;
      s.renderer = p.r;
      s.firstIndex = static_cast<uint32_t>(geometry->indices.size());
      AppendMesh(*p.mesh, p.submesh, p.world, Determinant3(p.world) < 0, geometry->vertices,
                 geometry->indices, alike ? Color::white() : p.colour);
      s.indexCount = static_cast<uint32_t>(geometry->indices.size()) - s.firstIndex;
      s.cell = static_cast<uint32_t>(batch->cells.size() - 1);
      s.transformVersion = p.r->transform().version();
      s.materialsStamp = p.r->materialsStamp_;
      s.meshVersion = p.mesh->version();
      s.mesh = p.mesh;
      s.material = p.material.get();
      s.world = p.world;
      StaticBatch::Cell& cell = batch->cells.back();
      cell.bounds.Encapsulate(p.bounds);
      cell.sourceCount++;
      batch->bounds.Encapsulate(p.bounds);
      batchOf_[p.r].push_back({batch, static_cast<uint32_t>(batch->sources.size())});
      batch->sources.push_back(s);
      batch->liveSources++;
    }
    from = to;
  }
  for (MeshRenderer* r : merged) {
    r->staticBatched_ = true;
    r->batchedWith_ = this;
    if (r->registeredWith_ == this) ListRemove(*r);
  }
  return static_cast<int>(merged.size());
}

void Renderer::Unbatch(MeshRenderer& r) {
  auto it = batchOf_.find(&r);
  r.staticBatched_ = false;
  r.batchedWith_ = nullptr;
  if (r.registeredWith_ == this) ListAdd(r);  // drawn on its own from now on
  if (it == batchOf_.end()) return;
  for (auto [batch, index] : it->second) {
    auto& s = batch->sources[index];
    if (s.renderer) {
      s.renderer = nullptr;
      batch->liveSources--;
    }
  }
  // Emptied batches are dropped at the start of the next frame, outside any loop over them.
  batchOf_.erase(it);
}

void Renderer::CheckUnseenSources() {
  // Pieces a camera sees are checked before they are drawn (Collect); the rest are
  // checked an eighth at a time, so that one moved out of an unseen cell into view shows
  // up at its new place within a few frames without checking thousands every frame.
  std::vector<MeshRenderer*>& changed = scratchChanged_;
  changed.clear();
  for (auto& b : batches_) {
    // A material whose colour went into the vertices changed: its pieces draw on their own.
    for (auto& [mat, version] : b->baked) {
      if (mat->version() == version) continue;
      version = mat->version();
      for (auto& src : b->sources)
        if (src.renderer && src.material == mat.get()) changed.push_back(src.renderer);
    }
    const uint32_t n = static_cast<uint32_t>(b->sources.size());
    if (n == 0 || b->liveSources == 0) continue;
    const uint32_t step = n / 8 + 1;
    for (uint32_t k = 0; k < step; ++k) {
      auto& s = b->sources[b->checkCursor];
      b->checkCursor = (b->checkCursor + 1) % n;
      if (s.renderer && !SourceUnchanged(s)) changed.push_back(s.renderer);
    }
  }
  for (MeshRenderer* r : changed)
    if (batchOf_.count(r)) Unbatch(*r);
}

void Renderer::DropEmptyBatches() {
  auto gone = [](const std::unique_ptr<StaticBatch>& b) { return b->liveSources == 0; };
  if (std::none_of(batches_.begin(), batches_.end(), gone)) return;
  std::vector<std::shared_ptr<StaticGeometry>> dropped;
  for (auto& b : batches_)
    if (gone(b)) dropped.push_back(b->geometry);
  batches_.erase(std::remove_if(batches_.begin(), batches_.end(), gone), batches_.end());
  // The geometry goes from the GPU with the last batch drawn from it.
  if (device_ && !WindowGone())
    for (auto& g : dropped)
      if (g.use_count() == 1) device_->ForgetGeometry(*g);
}

void Renderer::ReleaseUploadedBatches() {
  // Once the GPU holds merged geometry its CPU arrays are only weight (with a software
  // rasteriser the "GPU" copy is in this process too).
  for (auto& b : batches_) {
    StaticGeometry& g = *b->geometry;
    if (!g.vertices.empty() && device_->HoldsGeometry(g)) {
      std::vector<GpuVertex>().swap(g.vertices);
      std::vector<uint32_t>().swap(g.indices);
    }
  }
}

bool Renderer::SourceUnchanged(StaticBatch::Source& s) {
  MeshRenderer* r = s.renderer;
  if (r->materialsStamp_ != s.materialsStamp) return false;
  MeshFilter* f = r->meshFilter();
  // Compare the address first: while the filter holds the same mesh it is alive to read.
  if (!f || f->mesh().get() != s.mesh || s.mesh->version() != s.meshVersion) return false;
  uint64_t tv = r->gameObject().transform().version();
  if (tv != s.transformVersion) {
    // A touch that did not move it (a scene's objects being put in place) keeps it.
    if (!SameMatrix(r->gameObject().transform().localToWorldMatrix(), s.world)) return false;
    s.transformVersion = tv;
  }
  return true;
}

void Renderer::SceneSwitched() {
  // Batches of the old scene lose their renderers as those are destroyed.
  DropEmptyBatches();
  shadowFrame_ = -1;
  shadowCamera_ = nullptr;
  looks_.Clear();
}

// ---------------------------------------------------------------- planning

void Renderer::Collect(RenderPass& pass, const float (*planes)[4], float maxDistance, uint32_t mask,
                       Purpose purpose) {
  const bool shadow = purpose == Purpose::Shadow;
  const Vector3 eye = pass.eye;
  const bool sortRuns = !device_ || device_->multiDraw();

  for (auto& bp : batches_) {
    StaticBatch& b = *bp;
    if (shadow && !b.castShadows) continue;
    if (!Visible(planes, b.bounds)) {
      if (!shadow) pass.culled += b.liveSources;
      continue;
    }
    uint32_t runFirst = static_cast<uint32_t>(pass.runs.size());
    uint32_t tris = 0;
    int drawn = 0;
    const MeshRenderer* first = nullptr;
    // Visible cells, nearest first where several runs go in one call (fewer hidden pixels
    // shaded); in storage order otherwise, so that neighbouring cells merge into one run.
    std::vector<std::pair<float, uint32_t>>& cells = scratchCells_;
    cells.clear();
    for (uint32_t ci = 0; ci < b.cells.size() && b.liveSources > 0; ++ci) {
      const auto& cell = b.cells[ci];
      float dist = cell.bounds.Distance(eye);
      if (!Visible(planes, cell.bounds) || (!shadow && dist > maxDistance)) {
        if (!shadow) pass.culled += cell.sourceCount;
        continue;
      }
      cells.push_back({dist, ci});
    }
    if (sortRuns) std::sort(cells.begin(), cells.end());
    for (auto [dist, ci] : cells) {
      const auto& cell = b.cells[ci];
      for (uint32_t i = cell.firstSource; i < cell.firstSource + cell.sourceCount; ++i) {
        auto& s = b.sources[i];
        MeshRenderer* r = s.renderer;
        if (!r || r->registeredWith_ != this) continue;  // destroyed, or disabled for now
        if (!(mask & (1u << (r->gameObject().layer() & 31)))) continue;
        if (!SourceUnchanged(s)) {
          // Moved or changed: drawn on its own from now on (by the loop below, this pass too).
          Unbatch(*r);
          continue;
        }
        if (pass.runs.size() > runFirst &&
            pass.runs.back().first + pass.runs.back().count == s.firstIndex)
          pass.runs.back().count += s.indexCount;
        else
          pass.runs.push_back({s.firstIndex, s.indexCount});
        tris += s.indexCount / 3;
        ++drawn;
        if (!first) first = r;
      }
    }
    if (drawn == 0) continue;
    if (shadow && !pass.opaque.empty()) {
      // Depth alone: every batch of the same geometry and culling goes in one draw.
      DrawItem& last = pass.opaque.back();
      if (last.kind == DrawKind::Static && last.batch->geometry == b.geometry &&
          last.material->cullMode() == b.material->cullMode() &&
          last.runFirst + last.runCount == runFirst) {
        last.runCount = static_cast<uint32_t>(pass.runs.size()) - last.runFirst;
        last.memberCount += static_cast<uint32_t>(drawn);
        last.triangles += tris;
        continue;
      }
    }
    DrawItem item;
    item.kind = DrawKind::Static;
    item.material = b.material.get();
    item.batch = &b;
    item.runFirst = runFirst;
    item.runCount = static_cast<uint32_t>(pass.runs.size()) - runFirst;
    item.memberCount = static_cast<uint32_t>(drawn);  // renderers in it, for records
    item.triangles = tris;
    item.receiveShadows = b.receiveShadows;
    item.distance = b.bounds.Distance(eye);
    item.first = first;
    pass.opaque.push_back(item);
    if (!shadow) pass.visible += drawn;
  }

  groupIndex_.clear();
  scratchMembers_.clear();
  scratchGroups_.clear();
  std::vector<Vector3>& centres = scratchCentres_;
  centres.clear();
  for (MeshRenderer* r : renderers_) {
    if (r->destroyed()) continue;
    if (!(mask & (1u << (r->gameObject().layer() & 31)))) continue;
    if (shadow && !r->castShadows) continue;
    if (!r->UpdateWorld()) continue;
    const Bounds& wb = r->worldBounds_;
    if (!Visible(planes, wb) || (!shadow && wb.Distance(eye) > maxDistance)) {
      if (!shadow) pass.culled++;
      continue;
    }
    const Mesh* mesh = r->cachedMeshPtr_;
    const int subs = mesh->subMeshCount();
    const bool small = mesh->vertexCount() <= kDynamicBatchVertices;
    const float dist = Vector3::Distance(wb.center(), eye);
    bool any = false;
    for (int i = 0; i < subs && i < static_cast<int>(r->materials_.size()); ++i) {
      const Material* mat = r->materials_[i].get();
      if (!mat) {
        log::ErrorOnce("nomat:" + r->gameObject().name(), "renderer on '" + r->gameObject().name() +
                                                              "' has no material for sub-mesh " +
                                                              std::to_string(i) +
                                                              "; it is not drawn");
        continue;
      }
      if (shadow && mat->transparent()) continue;
      const uint32_t tris = static_cast<uint32_t>(mesh->GetTriangles(i).size() / 3);
      if (tris == 0) continue;
      any = true;
      if (small) {
        // Gathered by look: materials that differ only in colour share a draw, their
        // colours in the vertices; depth alone, only the culling tells casters apart.
        const Material* key = mat;
        Color tint = Color::white();
        if (shadow) {
          key = mat->cullMode() == CullMode::Off ? &twoSidedCaster_ : &caster_;
        } else if (const MaterialLooks::Entry& e = looks_.For(*mat, !software_); e.shared) {
          key = e.shared.get();
          tint = e.colour;
        }
        auto [it, inserted] =
            groupIndex_.try_emplace(key, static_cast<uint32_t>(scratchGroups_.size()));
        if (inserted) {
          scratchGroups_.push_back({0, 0});
          centres.push_back({});
        }
        uint32_t g = it->second;
        scratchGroups_[g].first++;
        scratchGroups_[g].second += tris;
        centres[g] += wb.center();
        scratchMembers_.push_back({g, {mesh, &r->world_, r->mirrored_, i, tint}});
        continue;
      }
      DrawItem item;
      item.kind = DrawKind::Single;
      item.material = mat;
      item.mesh = mesh;
      item.submesh = i;
      item.model = &r->world_;
      item.mirrored = r->mirrored_;
      item.receiveShadows = r->receiveShadows;
      item.triangles = tris;
      item.distance = dist;
      item.first = r;
      (mat->transparent() ? pass.transparent : pass.opaque).push_back(item);
    }
    if (any && !shadow) pass.visible++;
  }

  // Gather the small meshes group by group (counting sort keeps their order of arrival).
  if (!scratchGroups_.empty()) {
    std::vector<uint32_t>& start = scratchStart_;
    start.assign(scratchGroups_.size() + 1, 0);
    for (size_t g = 0; g < scratchGroups_.size(); ++g)
      start[g + 1] = start[g] + scratchGroups_[g].first;
    const uint32_t base = static_cast<uint32_t>(pass.members.size());
    pass.members.resize(base + scratchMembers_.size());
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (auto& [g, m] : scratchMembers_) pass.members[base + fill[g]++] = m;
    for (auto& [mat, g] : groupIndex_) {
      DrawItem item;
      item.kind = DrawKind::Dynamic;
      item.material = mat;
      item.memberFirst = base + start[g];
      item.memberCount = scratchGroups_[g].first;
      item.triangles = scratchGroups_[g].second;
      item.distance = Vector3::Distance(centres[g] / static_cast<float>(item.memberCount), eye);
      (mat->transparent() ? pass.transparent : pass.opaque).push_back(item);
    }
  }

  std::sort(pass.opaque.begin(), pass.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    int qa = a.material->renderQueue(), qb = b.material->renderQueue();
    if (qa != qb) return qa < qb;
    return a.distance < b.distance;
  });
  std::sort(pass.transparent.begin(), pass.transparent.end(),
            [](const DrawItem& a, const DrawItem& b) {
              int qa = a.material->renderQueue(), qb = b.material->renderQueue();
              if (qa != qb) return qa < qb;
              return a.distance > b.distance;
            });
}

void Renderer::PlanCamera(const Camera& cam, RenderPass& pass) {
  pass.Reset();
  pass.camera = &cam;
  pass.target = cam.targetTexture.get();
  const int tw = pass.target ? pass.target->width() : plan_.sceneW;
  const int th = pass.target ? pass.target->height() : plan_.sceneH;
  const ViewportRect& r = cam.rect;
  pass.vpX = static_cast<int>(std::clamp(r.x, 0.0f, 1.0f) * tw);
  pass.vpY = static_cast<int>(std::clamp(r.y, 0.0f, 1.0f) * th);
  pass.vpW = std::max(1, static_cast<int>(std::clamp(r.width, 0.0f, 1.0f) * tw + 0.5f));
  pass.vpH = std::max(1, static_cast<int>(std::clamp(r.height, 0.0f, 1.0f) * th + 0.5f));
  pass.clear = cam.clearFlags;
  pass.clearColor = cam.backgroundColor;

  const QualityLevel& q = quality_.current();
  float farPlane = cam.farClipPlane;
  const float reach = software_ ? std::min(q.softwareDrawDistance, q.drawDistance) : q.drawDistance;
  if (!cam.orthographic) farPlane = std::min(farPlane, reach);
  farPlane = std::max(farPlane, cam.nearClipPlane + 0.01f);
  pass.view = cam.worldToCameraMatrix();
  pass.proj = cam.projectionMatrix(farPlane);
  pass.viewProj = pass.proj * pass.view;
  pass.eye = cam.transform().position();
  pass.fogEnd = std::min(lighting_.fogEnd, cam.orthographic ? lighting_.fogEnd : farPlane * 0.98f);
  pass.fogStart = std::min(lighting_.fogStart, pass.fogEnd * 0.6f);

  Planes planes;
  FrustumPlanes(pass.viewProj, planes);
  Collect(pass, planes, cam.orthographic ? INFINITY : farPlane, cam.cullingMask, Purpose::Camera);
}

void Renderer::PlanShadows(const Camera& cam) {
  const QualityLevel& q = quality_.current();
  Light* s = sun();
  plan_.shadows = false;
  if (!q.shadows || !s || !s->shadows || s->intensity <= 0.0f) return;
  Vector3 dir = s->direction();  // the way the light travels
  if (dir.y > -0.05f) return;    // the sun at or below the horizon casts no useful shadow

  // A sphere around the near part of the camera's view, out to the shadow distance.
  const Transform& ct = cam.transform();
  float f = std::max(q.shadowDistance, cam.nearClipPlane + 1.0f);
  float ty = std::tan(std::clamp(cam.fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
  float tx = ty * cam.aspect();
  float k2 = tx * tx + ty * ty;
  float c = std::min(f, f * (1.0f + k2) * 0.5f);
  float radius = std::sqrt((f - c) * (f - c) + f * f * k2);
  if (cam.orthographic) {
    c = 0;
    radius = std::max(cam.orthographicSize * cam.aspect(), cam.orthographicSize) * 1.5f;
  }
  Vector3 centre = ct.position() + ct.forward() * c;

  Quaternion rot =
      Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up());
  Matrix4x4 lightView = Matrix4x4::View(Vector3::zero(), rot);
  Vector3 lc = lightView.MultiplyPoint(centre);
  // Snap to whole texels so that the shadows do not crawl as the camera moves.
  float texel = 2.0f * radius / static_cast<float>(q.shadowMapSize);
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  const float behind = 150.0f;  // casters up-sun of the box still throw shadows into it
  Matrix4x4 proj = Matrix4x4::Orthographic(lc.x - radius, lc.x + radius, lc.y - radius,
                                           lc.y + radius, lc.z - radius - behind, lc.z + radius);
  RenderPass& pass = plan_.shadow;
  pass.Reset();
  pass.view = lightView;
  pass.proj = proj;
  pass.viewProj = proj * lightView;
  pass.eye = centre;
  pass.vpX = pass.vpY = 0;
  pass.vpW = pass.vpH = q.shadowMapSize;
  Planes planes;
  FrustumPlanes(pass.viewProj, planes);
  Collect(pass, planes, INFINITY, 0xffffffffu, Purpose::Shadow);

  Matrix4x4 bias;
  bias.m[0][0] = bias.m[1][1] = bias.m[2][2] = 0.5f;
  bias.m[3][0] = bias.m[3][1] = bias.m[3][2] = 0.5f;
  plan_.shadowMatrix = bias * pass.viewProj;
  plan_.shadows = true;
  plan_.shadowSize = q.shadowMapSize;
  plan_.shadowTexelMetres = texel;
}

void Renderer::BuildPlan() {
  const QualityLevel& q = quality_.current();
  plan_.screenW = Screen::width();
  plan_.screenH = Screen::height();
  const float scale =
      adaptive_.enabled() ? std::min(q.renderScale, adaptive_.scale()) : q.renderScale;
  stats_.renderScale = scale;
  plan_.sceneW = std::max(1, static_cast<int>(plan_.screenW * scale + 0.5f));
  plan_.sceneH = std::max(1, static_cast<int>(plan_.screenH * scale + 0.5f));
  // Multisampling where the GPU has it to spare; edge smoothing in the pass to the window
  // where every sample is paid for on the CPU, or where the frames showed it too dear.
  plan_.msaa = software_ || adaptive_.multisamplingDropped() ? 0 : q.antiAliasing;
  // On a software rasteriser a frame scaled up is left as the scaling softens it: smoothing
  // its edges on top costs five look-ups for every window pixel, more there than the lower
  // scale saved (the adaptive scale would fall all the way to its floor).
  plan_.smoothEdges = q.antiAliasing > 0 && plan_.msaa == 0 && !(software_ && scale < 1.0f);
  stats_.edgeSmoothing = plan_.smoothEdges;
  adaptive_.setMultisampling(plan_.msaa > 0);
  // Sharpening what scaling up blurs costs a software rasteriser more than the pixels saved.
  plan_.sharpen = software_ ? 0.0f : std::clamp((1.0f - scale) * 2.5f, 0.0f, 0.6f);
  // A software rasteriser pays for every pixel's lighting on the CPU: it lights per vertex
  // (the sun on flat walls and roads comes out the same) and looks the shadow map up once.
  plan_.perPixel = !software_ && (q.perPixelLighting || q.shadows);
  plan_.oneTapShadows = software_;

  Light* s = sun();
  if (s) {
    plan_.toSun = -s->direction();
    plan_.sunColor = Scaled(s->color, std::clamp(s->intensity, 0.0f, 8.0f));
  } else {
    plan_.toSun = Vector3::up();
    plan_.sunColor = Color::black();
  }
  plan_.ambient = lighting_.ambient;
  plan_.fog = lighting_.fog;
  plan_.fogColor = lighting_.fogColor;
  plan_.skyZenith = lighting_.skyZenith;
  plan_.skyHorizon = lighting_.skyHorizon;
  plan_.skyGround = lighting_.skyGround;
  plan_.sunDisc = lighting_.sunDisc && s != nullptr;

  CheckUnseenSources();
  DropEmptyBatches();

  // Render targets first, then the screen; each group in order of depth.
  std::vector<Camera*>& order = scratchCameras_;
  order.clear();
  for (Camera* c : cameras_)
    if (!c->destroyed()) order.push_back(c);
  std::stable_sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) {
    bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });

  // Shadows redrawn every few frames at some levels: in between, the map of the last
  // redraw (and the matrix it was drawn with) is used again.
  Camera* main = mainCamera();
  const bool reuse = q.shadows && q.shadowInterval > 1 && plan_.shadows && shadowFrame_ >= 0 &&
                     stats_.frame - shadowFrame_ < q.shadowInterval &&
                     plan_.shadowSize == q.shadowMapSize && main == shadowCamera_;
  plan_.shadowRedraw = !reuse;
  if (!reuse) {
    plan_.shadows = false;
    if (main) PlanShadows(*main);
    shadowFrame_ = plan_.shadows ? stats_.frame : -1;
    shadowCamera_ = plan_.shadows ? main : nullptr;
  }

  if (plan_.passes.size() < order.size()) plan_.passes.resize(order.size());
  plan_.passCount = order.size();
  plan_.anyScreenPass = false;
  for (size_t i = 0; i < order.size(); ++i) {
    PlanCamera(*order[i], plan_.passes[i]);
    if (!order[i]->targetTexture) plan_.anyScreenPass = true;
  }
}

// ---------------------------------------------------------------- counting

void Renderer::CountPass(const RenderPass& pass, bool shadow) {
  auto calls = [&](const DrawItem& d) -> int {
    if (d.kind == DrawKind::Static && device_ && !device_->multiDraw())
      return static_cast<int>(d.runCount);
    return 1;
  };
  int n = 0;
  int64_t tris = 0;
  for (const auto* list : {&pass.opaque, &pass.transparent})
    for (const DrawItem& d : *list) {
      n += calls(d);
      tris += d.triangles;
      if (d.kind == DrawKind::Static) stats_.staticBatchDraws += calls(d);
      if (d.kind == DrawKind::Dynamic) {
        stats_.dynamicBatchDraws++;
        if (!shadow) stats_.dynamicBatchedRenderers += static_cast<int>(d.memberCount);
      }
    }
  stats_.drawCalls += n;
  stats_.triangles += tris;
  if (shadow) {
    stats_.shadowDrawCalls += n;
    return;
  }
  stats_.sceneDrawCalls += n;
  stats_.sceneTriangles += tris;
  stats_.cameras++;
  stats_.visibleRenderers += pass.visible;
  stats_.culledRenderers += pass.culled;
  if (pass.clear == CameraClear::Skybox) {
    stats_.skyDrawCalls++;
    stats_.drawCalls++;
    stats_.triangles++;
  }
}

void Renderer::RecordPass(const RenderPass& pass, bool shadow) {
  const std::string cam = pass.camera ? pass.camera->gameObject().name() : "";
  for (const auto* list : {&pass.opaque, &pass.transparent})
    for (const DrawItem& d : *list) {
      DrawRecord rec;
      rec.kind = shadow                        ? DrawRecord::Kind::Shadow
                 : d.kind == DrawKind::Static  ? DrawRecord::Kind::StaticBatch
                 : d.kind == DrawKind::Dynamic ? DrawRecord::Kind::DynamicBatch
                                               : DrawRecord::Kind::Single;
      rec.camera = cam;
      rec.material = d.material ? d.material->name() : "";
      rec.triangles = static_cast<int>(d.triangles);
      if (d.kind != DrawKind::Single) rec.objects = static_cast<int>(d.memberCount);
      if (d.first) rec.object = d.first->gameObject().name();
      records_.push_back(std::move(rec));
    }
  if (!shadow && pass.clear == CameraClear::Skybox) {
    DrawRecord rec;
    rec.kind = DrawRecord::Kind::Sky;
    rec.camera = cam;
    rec.triangles = 1;
    records_.push_back(rec);
  }
}

// ---------------------------------------------------------------- frame

void Renderer::BeginFrameIfNeeded() {
  if (!frameOpen_) {
    frameOpen_ = true;
    stats_ = {};
    stats_.frame = ++frame_;
    records_.clear();
  }
}

void Renderer::Render() {
  BeginFrameIfNeeded();
  if (!wantsDraws()) {
    drew3d_ = true;
    pendingScreens_.clear();
    return;
  }
  BuildPlan();
  if (plan_.shadows) stats_.shadowMapSize = plan_.shadowSize;
  const bool shadowPass = plan_.shadows && plan_.shadowRedraw;
  if (shadowPass) CountPass(plan_.shadow, true);
  for (size_t i = 0; i < plan_.passCount; ++i) CountPass(plan_.passes[i], false);
  if (recordDraws_) {
    if (shadowPass) RecordPass(plan_.shadow, true);
    for (size_t i = 0; i < plan_.passCount; ++i) RecordPass(plan_.passes[i], false);
  }
  if (!plan_.anyScreenPass)
    log::WarningOnce("render:nocamera",
                     "no camera draws to the screen (enable a camera tagged "
                     "\"MainCamera\")");
  if (device_ && !WindowGone()) {
    window_->MakeCurrent();
    device_->DrawFrame(plan_);
    if (releaseUploaded_) ReleaseUploadedBatches();
  }
  drew3d_ = true;
  DrawPendingScreens();
}

void Renderer::SubmitScreen(const ScreenBatch& batch) {
  BeginFrameIfNeeded();
  if (!wantsDraws()) return;
  for (const ScreenDraw& d : batch.draws) {
    if (d.indexCount == 0) continue;
    stats_.screenDrawCalls++;
    stats_.drawCalls++;
    stats_.triangles += d.indexCount / 3;
    if (recordDraws_) {
      DrawRecord rec;
      rec.kind = DrawRecord::Kind::Screen;
      rec.triangles = static_cast<int>(d.indexCount / 3);
      records_.push_back(rec);
    }
  }
  if (!device_ || WindowGone()) return;
  if (drew3d_)
    device_->DrawScreen(batch, Screen::width(), Screen::height());
  else
    pendingScreens_.push_back(batch);
}

void Renderer::DrawPendingScreens() {
  if (device_ && !WindowGone())
    for (const ScreenBatch& b : pendingScreens_)
      device_->DrawScreen(b, Screen::width(), Screen::height());
  pendingScreens_.clear();
}

void Renderer::FrameEnd() {
  DrawPendingScreens();
  drew3d_ = false;
  frameOpen_ = false;
  if (device_ && !WindowGone()) device_->EndFrame(frame_);
}

bool Renderer::ReadPixels(PixelImage& out) {
  if (!device_ || !window_) {
    log::Error(
        "screenshots need a GL backend (--backend window or offscreen); the headless "
        "renderer draws no pixels");
    return false;
  }
  return window_->ReadPixels(out);
}

bool Renderer::SaveScreenshot(const std::string& path) {
  PixelImage img;
  if (!ReadPixels(img)) return false;
  return WritePng(path, img);
}

}  // namespace kb

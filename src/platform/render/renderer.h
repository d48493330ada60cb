#pragma once
// The renderer: an engine module that draws every frame. Headless (the default) it draws
// nothing and only records what it would draw; once attached to a GL window it draws
// with OpenGL 3.3 core or OpenGL ES 3.0.
//
// Each frame (Module::Render): every enabled camera in order of depth, render targets
// first, draws the enabled MeshRenderers it sees: merged static batches, small meshes
// that share a material gathered into one draw, and the rest one draw each; opaque ones
// near to far, then the sky, then transparent ones far to near. At the quality levels
// with shadows the sun first draws a shadow map around the main camera. Then the UI's
// screen batches, in the order submitted.
//
//   kb::Renderer renderer;
//   engine.services().renderer = &renderer;   // before the scene's objects are created
//   engine.AddModule(&renderer);
//   renderer.AttachWindow(window);            // optional: draw with GL
//
// The UI may submit its screen batch before or after the renderer's own Render in the
// frame (module order): before, it is kept and drawn after the 3D; after, at once.
// Mesh renderers, cameras and lights register themselves when enabled, with the
// renderer that engine.services().renderer names at that moment.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/adaptive_resolution.h"
#include "platform/render/frame_plan.h"
#include "platform/render/image_io.h"
#include "platform/render/lighting.h"
#include "platform/render/material_look.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_stats.h"
#include "platform/render/screen_batch.h"
#include "platform/scene/module.h"

namespace kb {

class Camera;
class GameObject;
class GlDevice;
class GlWindow;
class Light;
class MeshRenderer;

class Renderer : public Module {
 public:
  Renderer();
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Draws with GL into the window's context from now on. False (and one error line)
  /// when the shaders cannot be built there; the renderer then stays headless.
  bool AttachWindow(GlWindow& window);
  /// Back to headless (call before destroying the window).
  void DetachWindow();
  bool drawsWithGl() const { return device_ != nullptr; }
  /// Headless, work out (and count) every frame's draws all the same: on by default, for
  /// tests of what would be drawn; a headless run of the game turns it off, and frames then
  /// skip culling and draw collection altogether.
  void setCountWhenHeadless(bool on) { countWhenHeadless_ = on; }
  /// Lets merged geometry's CPU arrays go once the GPU holds them (a run that keeps one
  /// window for good: attaching another window afterwards would find nothing to upload).
  void setReleaseUploadedGeometry(bool on) { releaseUploaded_ = on; }
  /// Anything is done with the frame's draws (drawn, or counted headless): the UI can skip
  /// painting when not.
  bool wantsDraws() const { return device_ != nullptr || countWhenHeadless_; }
  /// "headless", "gl" or "gles".
  const char* backendName() const;

  /// The GL driver rasterises on the CPU (Mesa's llvmpipe and the like): multisampling
  /// gives way to the cheap edge-smoothing pass there.
  bool softwareRasteriser() const { return software_; }
  void setSoftwareRasteriser(bool on) { software_ = on; }

  /// The render scale that follows the frame time (off unless the app turns it on).
  AdaptiveResolution& adaptive() { return adaptive_; }
  const AdaptiveResolution& adaptive() const { return adaptive_; }

  Lighting& lighting() { return lighting_; }
  const Lighting& lighting() const { return lighting_; }
  QualitySettings& quality() { return quality_; }
  const QualitySettings& quality() const { return quality_; }

  /// Merges the opaque, enabled renderers under `root` (active ones and those waiting
  /// to be created) into one batch per material. A merged renderer that later moves,
  /// changes material or mesh is taken out and drawn on its own; one that is disabled
  /// is skipped while disabled. Returns how many renderers were merged.
  int MergeStatic(GameObject& root);
  size_t staticBatchCount() const { return batches_.size(); }

  /// The UI's triangles for this frame, drawn after the 3D scene in submission order.
  void SubmitScreen(const ScreenBatch& batch);

  /// Writes the last drawn frame (with its UI) to a PNG. GL only: headless it logs an
  /// error and returns false.
  bool SaveScreenshot(const std::string& path);
  /// The last drawn frame, top row first.
  bool ReadPixels(PixelImage& out);

  /// Counts of the last frame.
  const RenderStats& stats() const { return stats_; }
  /// Keep one record per draw (off by default: it costs time).
  void setRecordDraws(bool on) { recordDraws_ = on; }
  const std::vector<DrawRecord>& drawRecords() const { return records_; }

  /// The sun in use: lighting().sun if set, else the first enabled directional light.
  Light* sun() const;
  /// The enabled camera on an active object tagged "MainCamera", or nullptr.
  Camera* mainCamera() const;
  /// Enabled cameras, in the order they were enabled.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  /// Enabled mesh renderers that are not merged into a static batch.
  size_t rendererCount() const { return renderers_.size(); }

  void Render() override;
  void FrameEnd() override;
  void SceneSwitched() override;

 private:
  friend class MeshRenderer;
  friend class Camera;
  friend class Light;
  void Add(MeshRenderer& r);
  void Remove(MeshRenderer& r);
  void ListAdd(MeshRenderer& r);
  void ListRemove(MeshRenderer& r);
  void Add(Camera& c);
  void Remove(Camera& c);
  void Add(Light& l);
  void Remove(Light& l);
  /// A merged renderer is gone or changed: take it out of its batches.
  void Unbatch(MeshRenderer& r);

  void BuildPlan();
  /// Still where, and as, it was merged (else it leaves its batch).
  bool SourceUnchanged(StaticBatch::Source& s);
  void DropEmptyBatches();
  void ReleaseUploadedBatches();
  void CheckUnseenSources();
  void PlanCamera(const Camera& cam, RenderPass& pass);
  void PlanShadows(const Camera& cam);
  enum class Purpose { Camera, Shadow };
  void Collect(RenderPass& pass, const float (*planes)[4], float maxDistance, uint32_t mask,
               Purpose purpose);
  void CountPass(const RenderPass& pass, bool shadow);
  void RecordPass(const RenderPass& pass, bool shadow);
  void DrawPendingScreens();
  void BeginFrameIfNeeded();
  /// The window was destroyed under the renderer: drop GL and go on headless.
  bool WindowGone();

  std::vector<MeshRenderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<std::unique_ptr<StaticBatch>> batches_;
  std::unordered_map<MeshRenderer*, std::vector<std::pair<StaticBatch*, uint32_t>>> batchOf_;

  Lighting lighting_;
  QualitySettings quality_;
  RenderStats stats_;
  bool recordDraws_ = false;
  std::vector<DrawRecord> records_;

  FramePlan plan_;
  MaterialLooks looks_;
  Material caster_, twoSidedCaster_;  // what small shadow casters are gathered under
  std::unordered_map<const Material*, uint32_t> groupIndex_;  // scratch for dynamic batches
  std::vector<std::pair<uint32_t, DynamicMember>> scratchMembers_;
  std::vector<std::pair<uint32_t, uint32_t>> scratchGroups_;  // (members, triangles) per group
  std::vector<Vector3> scratchCentres_;
  std::vector<uint32_t> scratchStart_;
  std::vector<Camera*> scratchCameras_;
  std::vector<MeshRenderer*> scratchChanged_;
  std::vector<std::pair<float, uint32_t>> scratchCells_;

  std::unique_ptr<GlDevice> device_;
  GlWindow* window_ = nullptr;
  bool software_ = false;
  bool countWhenHeadless_ = true;
  bool releaseUploaded_ = false;
  AdaptiveResolution adaptive_;
  int64_t shadowFrame_ = -1;  // the frame whose shadow map is in use (-1: none)
  const Camera* shadowCamera_ = nullptr;
  bool drew3d_ = false;
  bool frameOpen_ = false;
  std::vector<ScreenBatch> pendingScreens_;
  int64_t frame_ = 0;
};

}  // namespace kb

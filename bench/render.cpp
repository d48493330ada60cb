// Frame time of the renderer on a town-sized scene: 3,000 static meshes merged at scene
// build, 1,200 live skid-mark pieces (four new ones and four expired ones every frame, as
// four skidding wheels leave them) and a sun, at quality level 2.
//   offscreen: real GL on this machine's software rasteriser, 1280x720 (LP_NUM_THREADS=2
//              unless set); headless: the same scene, counted but not drawn.
// Counters: frame_ms_median (per frame), draw_calls and triangles (per frame).
// KB_BENCH_SHOT=<file.png> writes the last offscreen frame.
#include "platform/render/render.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include "platform/render/backend/gl_window.h"
#include "platform/runtime/log.h"
#include "platform/scene/scene.h"

namespace kb {
namespace {

// Each face gets its own four corners, 24 vertices and 12 triangles in all, so no two faces share
// a vertex and normals stay flat. The corners belong to a unit cube, scaled by size and then
// lifted by half the height, so the box stands on y = 0 at its origin. Corner order makes the
// cross product of a triangle's edges point along n: for n = (0, 0, -1), u is (1, 0, 0) and the
// face runs bottom left, top left, top right, bottom right.
std::shared_ptr<Mesh> Box(Vector3 size) {
  auto mesh = std::make_shared<Mesh>("Box");
  std::vector<Vector3> v;
  std::vector<int> t;
  const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  for (const Vector3& n : normals) {
    Vector3 up = std::fabs(n.y) > 0.5f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
    Vector3 u = Vector3::Cross(n, up);
    int b = static_cast<int>(v.size());
    Vector3 c = n * 0.5f;
    for (Vector3 p : {c - u * 0.5f - up * 0.5f, c - u * 0.5f + up * 0.5f, c + u * 0.5f + up * 0.5f,
                      c + u * 0.5f - up * 0.5f})
      v.push_back(Vector3::Scale(p, size) + Vector3{0, size.y * 0.5f, 0});
    t.insert(t.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  mesh->setVertices(v);
  mesh->setTriangles(t);
  mesh->RecalculateNormals();
  return mesh;
}

// An open tube without caps, standing on y = 0. The column at angle 0 is stored again at the end,
// so the index loop needs no wrap-around: 12 sides give 13 columns, 26 vertices, and the last side
// uses indices 22 to 25.
std::shared_ptr<Mesh> Cylinder(float radius, float height, int sides) {
  auto mesh = std::make_shared<Mesh>("Cylinder");
  std::vector<Vector3> v;
  std::vector<int> t;
  for (int i = 0; i <= sides; ++i) {
    float a = i * 2 * Mathf::PI / sides;
    Vector3 r{std::cos(a) * radius, 0, std::sin(a) * radius};
    v.push_back(r);
    v.push_back(r + Vector3{0, height, 0});
  }
  for (int i = 0; i < sides; ++i) {
    int b = i * 2;
    t.insert(t.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
  }
  mesh->setVertices(v);
  mesh->setTriangles(t);
  mesh->RecalculateNormals();
  return mesh;
}

// A flat quad 0.24 wide and 0.5 long, turned by yaw. Its vertices hold the position themselves, so
// the object that carries it must stay at the origin. The height passed in is replaced by 0.02,
// just above the ground's top at 0, so that the two surfaces don't fight for depth.
std::shared_ptr<Mesh> SkidPiece(Vector3 at, float yaw) {
  auto mesh = std::make_shared<Mesh>();
  Quaternion q = Quaternion::Euler(0, yaw, 0);
  Vector3 r = q * Vector3{0.12f, 0, 0}, f = q * Vector3{0, 0, 0.25f};
  at.y = 0.02f;
  mesh->setVertices({at + r - f, at - r - f, at - r + f, at + r + f});
  mesh->setTriangles({1, 2, 3, 1, 3, 0});
  mesh->RecalculateNormals();
  mesh->setUv({{1, 0}, {0, 0}, {0, 1}, {1, 1}});
  return mesh;
}

// The constructor returns before building anything if the GL window can't be had, leaving marks
// empty. Callers must check drawsWithGl() before the first Frame(), which takes the front of that
// deque.
struct Town {
  Renderer renderer;
  Engine engine;
  GlWindow window;
  std::shared_ptr<Material> skid;
  std::deque<GameObject*> marks;
  int frame = 0;

  explicit Town(bool gl) {
    log::SetQuiet(true);
    engine.services().renderer = &renderer;
    engine.AddModule(&renderer);
    if (gl) {
      // The final 0 keeps a value already in the environment. This has to come before the window
      // is created, as the rasteriser reads it when it starts up.
      setenv("LP_NUM_THREADS", "2", 0);
      if (!window.Create(GlWindowKind::Offscreen, 1280, 720) || !renderer.AttachWindow(window))
        return;
    } else {
      // Without a window the size is given by hand, the same as the offscreen one.
      Screen::SetSize(1280, 720);
    }
    renderer.quality().SetQualityLevel(2);

    GameObject& cam = engine.CreateObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 3, -20});
    cam.transform().LookAt({0, 1, 60});
    cam.AddComponent<Camera>();
    GameObject& sun = engine.CreateObject("Sun");
    sun.transform().setRotation(Quaternion::LookRotation(Vector3{0.3f, -0.7f, 0.6f}.normalized()));
    sun.AddComponent<Light>();

    GameObject& root = engine.CreateObject("Environment");
    std::vector<std::shared_ptr<Material>> mats;
    for (int i = 0; i < 6; ++i) {
      auto m = std::make_shared<Material>("Standard", "Town" + std::to_string(i));
      m->setColor({0.4f + 0.1f * i, 0.5f, 0.7f - 0.08f * i});
      mats.push_back(m);
    }
    auto ground = std::make_shared<Material>("Standard", "Ground");
    ground->setColor({0.35f, 0.45f, 0.3f});
    // Everything made here hangs under root, which is what MergeStatic is given below.
    auto addStatic = [&](const char* name, std::shared_ptr<Mesh> mesh,
                         std::shared_ptr<Material> mat, Vector3 at, float yaw) {
      GameObject& go = engine.CreateObject(name, &root.transform());
      go.transform().setPosition(at);
      go.transform().setRotation(Quaternion::Euler(0, yaw, 0));
      go.AddComponent<MeshFilter>(std::move(mesh));
      go.AddComponent<MeshRenderer>(std::move(mat));
    };
    // Box stands on its base, so a 0.2 thick slab placed at -0.2 has its top at exactly 0.
    addStatic("Ground", Box({1600, 0.2f, 1600}), ground, {0, -0.2f, 0}, 0);
    // A fixed seed gives the same town on each run, with GL or without. One more or one fewer draw
    // from rng shifts every later position and size.
    Random rng(7);
    // One mesh serves all 1,000 poles, while each of the 1,999 blocks builds its own; with the
    // ground that makes 3,000.
    auto pole = Cylinder(0.3f, 6, 12);
    for (int i = 0; i < 2999; ++i) {
      // Blocks along a grid of streets, leaving the road in front of the camera clear.
      float x = rng.Range(-700.0f, 700.0f), z = rng.Range(-700.0f, 700.0f);
      // Centres closer than 8 to the middle line are pushed 10 further out on their own side: 3
      // becomes 13 and -3 becomes -13.
      if (std::fabs(x) < 8) x += x < 0 ? -10 : 10;
      if (i % 3 == 0) {
        addStatic("Pole", pole, mats[i % 6], {x, 0, z}, 0);
      } else {
        Vector3 size{rng.Range(4.0f, 14.0f), rng.Range(3.0f, 25.0f), rng.Range(4.0f, 14.0f)};
        addStatic("Block", Box(size), mats[i % 6], {x, 0, z}, rng.Range(0.0f, 90.0f));
      }
    }
    // Must follow the last addStatic. The marks are created later and outside root, so they stay
    // separate objects.
    renderer.MergeStatic(root);

    skid = std::make_shared<Material>("Standard", "Skid");
    skid->setColor({0.05f, 0.05f, 0.05f, 0.6f});
    skid->setTransparent(true);
    for (int i = 0; i < 1200; ++i) AddMark();
  }
  // Members are destroyed in reverse order, window first and renderer last, so the renderer is
  // detached from both window and engine here, while all three still exist.
  ~Town() {
    renderer.DetachWindow();
    engine.RemoveModule(&renderer);
  }
  bool ready() const { return !window.valid() ? true : renderer.drawsWithGl(); }

  // During the constructor's fill, n runs from 0 to 1199, giving steps 0 to 299 for each of four
  // wheels. For n = 6, wheel is 2 and step is 1, so the piece lies at x = -0.8 + 0.03 and z = -1.3
  // + 0.25. The modulo by 300 keeps the trail within 75 units of length, and the yaw follows the
  // cosine of the same phase as the sideways sway.
  void AddMark() {
    int n = static_cast<int>(marks.size()) + frame * 4;
    int wheel = n % 4, step = n / 4;
    Vector3 at{(wheel % 2 ? 0.8f : -0.8f) + std::sin(step * 0.01f) * 3, 0,
               (wheel < 2 ? 1.3f : -1.3f) + (step % 300) * 0.25f};
    GameObject& go = engine.CreateObject("Mark");
    go.AddComponent<MeshFilter>(SkidPiece(at, std::cos(step * 0.01f) * 20));
    go.AddComponent<MeshRenderer>(skid);
    marks.push_back(&go);
  }

  void Frame() {
    for (int i = 0; i < 4; ++i) {
      // One mark goes for each one added, which holds the count at 1,200. The pointer is dropped
      // at once so that marks keeps no destroyed object.
      engine.Destroy(marks.front());
      marks.pop_front();
      AddMark();
    }
    ++frame;
    // Game time moves by a fixed 1/60 s however long the frame really takes.
    engine.Tick(1.0f / 60.0f);
    if (window.valid()) {
      // Both calls sit inside Frame, so the clocks that callers put around it count them too.
      window.Finish();
      window.SwapBuffers();
    }
  }
};

void RunFrames(benchmark::State& state, bool gl) {
  Town town(gl);
  // This comes before any Frame(), since a town without GL has no scene to run.
  if (gl && !town.renderer.drawsWithGl()) {
    state.SkipWithError("no offscreen GL context here");
    return;
  }
  for (int i = 0; i < 5; ++i) town.Frame();  // uploads and first-use costs
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    town.Frame();
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  // KB_BENCH_SHOT=<file.png> keeps a picture of the last frame, to look at.
  if (const char* shot = std::getenv("KB_BENCH_SHOT"); shot && gl)
    town.renderer.SaveScreenshot(shot);
  // Only the middle element needs to be in place, so a full sort is avoided; with 120 samples it
  // is ms[60]. The median keeps a few slow frames from swaying the result.
  std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
  state.counters["frame_ms_median"] = ms[ms.size() / 2];
  // The renderer's figures are read once after the loop, not averaged over the run.
  state.counters["draw_calls"] = town.renderer.stats().drawCalls;
  state.counters["triangles"] = static_cast<double>(town.renderer.stats().triangles);
  state.counters["skid_pieces"] = town.renderer.stats().dynamicBatchedRenderers;
}

void BM_TownFrameOffscreen(benchmark::State& state) {
  RunFrames(state, true);
}
void BM_TownFrameHeadless(benchmark::State& state) {
  RunFrames(state, false);
}

// Adaptive resolution under a scripted load spike, offscreen: calm frames at quality 2 set
// the budget (1.2 x their median), then 300 frames at the dearest level (shadows every
// frame, a 2048 map), then calm again. Counters: the calm median, the spike's first half
// second (before the scale has moved) and its last two seconds (held), the scale the spike
// settles at, and the frames after it.
void BM_AdaptiveResolutionUnderLoadSpike(benchmark::State& state) {
  for (auto _ : state) {
    Town town(true);
    if (!town.renderer.drawsWithGl()) {
      state.SkipWithError("no offscreen GL context here");
      return;
    }
    AdaptiveResolution& adaptive = town.renderer.adaptive();
    auto frames = [&](int n) {
      std::vector<double> ms;
      for (int i = 0; i < n; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        town.Frame();
        double d = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // AddFrame is given seconds, while the returned samples are in milliseconds.
        adaptive.AddFrame(d);
        ms.push_back(d * 1e3);
      }
      return ms;
    };
    auto median = [](std::vector<double> v) {
      std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
      return v[v.size() / 2];
    };
    // These warm-up samples are thrown away, so first-use costs don't raise the calm median and
    // with it the budget.
    frames(5);
    const double calm = median(frames(60));
    // The factor also turns milliseconds into seconds: a calm median of 20 ms gives a budget of
    // 0.024 s.
    adaptive.setBudget(calm * 1.2e-3);
    adaptive.setEnabled(true);
    town.renderer.quality().SetQualityLevel(5);
    std::vector<double> spike = frames(300);
    // Read before the quality drops again, because the frames that follow can move the scale.
    const float spikeScale = adaptive.scale();
    town.renderer.quality().SetQualityLevel(2);
    std::vector<double> after = frames(300);
    state.counters["calm_ms"] = calm;
    state.counters["budget_ms"] = calm * 1.2;
    // The windows are counted in frames of 1/60 s game time, 30 for half a second and 120 for two.
    // The braces copy that range into a new vector, so median reorders the copy and spike keeps
    // its order for the next line.
    state.counters["spike_first_ms"] = median({spike.begin(), spike.begin() + 30});
    state.counters["spike_held_ms"] = median({spike.end() - 120, spike.end()});
    state.counters["spike_scale"] = spikeScale;
    state.counters["after_ms"] = median({after.end() - 120, after.end()});
    state.counters["after_scale"] = adaptive.scale();
  }
}

BENCHMARK(BM_TownFrameOffscreen)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_TownFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(600);
// One iteration is already the whole script of 665 frames; its results are the counters, as the
// benchmark's own time also includes building the town.
BENCHMARK(BM_AdaptiveResolutionUnderLoadSpike)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kb

BENCHMARK_MAIN();

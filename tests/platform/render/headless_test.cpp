// The headless renderer: what it would draw, counted per frame; culling, batching,
// materials and quality levels as the game sees them.
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/render_fixture.h"

namespace kb::test {
namespace {

TEST(HeadlessRender, CountsWhatTheMainCameraSees) {
  RenderScene s;
  s.MainCamera();
  auto mat = std::make_shared<Material>("Standard", "Grey");
  auto cube = CubeMesh();
  s.Object("Front", cube, mat, {0, 0, 0});
  s.Object("Behind", cube, mat, {0, 0, -20});  // behind the camera
  s.Object("Far", cube, mat, {0, 0, 5000});    // past the far plane
  GameObject& hidden = s.Object("Hidden", cube, mat, {1, 0, 0});
  hidden.SetActive(false);
  // A big mesh (over the dynamic batching limit) is drawn on its own.
  auto big = std::make_shared<Mesh>("Big");
  std::vector<Vector3> verts(1100, Vector3{0, 0, 0});
  for (int i = 0; i < 1100; ++i)
    verts[i] = {static_cast<float>(i % 20) * 0.01f, static_cast<float>(i / 20) * 0.01f, 0};
  big->setVertices(verts);
  big->setTriangles({0, 1, 20});
  s.Object("BigOne", big, mat, {0, 1, 0});
  s.Frame();

  const RenderStats& st = s.renderer.stats();
  EXPECT_EQ(st.cameras, 1);
  EXPECT_EQ(st.visibleRenderers, 2);  // Front and BigOne
  EXPECT_EQ(st.culledRenderers, 2);   // Behind and Far; Hidden is not enabled at all
  EXPECT_EQ(st.sceneDrawCalls, 2);    // the cube (dynamic batch of one) and the big mesh
  EXPECT_EQ(st.skyDrawCalls, 1);
  EXPECT_EQ(st.sceneTriangles, 12 + 1);
  EXPECT_EQ(st.drawCalls, 3);

  hidden.SetActive(true);
  s.Frame();
  EXPECT_EQ(s.renderer.stats().visibleRenderers, 3);
  EXPECT_EQ(s.renderer.stats().sceneTriangles, 12 * 2 + 1);
}

TEST(HeadlessRender, NothingIsDrawnWithoutAnEnabledCamera) {
  RenderScene s;
  Camera& cam = s.MainCamera();
  s.Object("Cube", CubeMesh(), std::make_shared<Material>());
  cam.setEnabled(false);
  s.Frame();
  EXPECT_EQ(s.renderer.stats().drawCalls, 0);
  EXPECT_EQ(s.renderer.mainCamera(), nullptr);
  cam.setEnabled(true);
  s.Frame();
  EXPECT_EQ(s.renderer.mainCamera(), &cam);
  EXPECT_EQ(Camera::main(s.engine), &cam);
  EXPECT_GT(s.renderer.stats().sceneDrawCalls, 0);
}

// The skid marks: up to 1,200 separate four-vertex pieces with one material.
TEST(HeadlessRender, SmallMeshesSharingAMaterialGoInOneDraw) {
  RenderScene s;
  s.MainCamera({0, 10, -10}, {0, 0, 10});
  auto skid = std::make_shared<Material>("Standard", "Skid");
  skid->setTransparent(true);
  std::vector<GameObject*> pieces;
  for (int i = 0; i < 1200; ++i) {
    Vector3 at{static_cast<float>(i % 40) * 0.3f - 6, 0, static_cast<float>(i / 40) * 0.5f};
    GameObject& go = s.Object("Mark", QuadMesh(0.2f, 0.3f, at), skid);  // world coordinates
    pieces.push_back(&go);
  }
  s.renderer.setRecordDraws(true);
  s.Frame();
  const RenderStats& st = s.renderer.stats();
  EXPECT_EQ(st.sceneDrawCalls, 1);
  EXPECT_EQ(st.dynamicBatchedRenderers, 1200);
  EXPECT_EQ(st.sceneTriangles, 2400);

  // A piece with its own copy of the material recoloured stays in the shared draw (its
  // colour in its vertices); one whose copy is drawn otherwise leaves it.
  pieces[5]->GetComponent<MeshRenderer>()->material()->setColor(Color::red());
  s.Frame();
  EXPECT_EQ(s.renderer.stats().sceneDrawCalls, 1);
  pieces[6]->GetComponent<MeshRenderer>()->material()->setRenderMode(RenderMode::Additive);
  // Destroyed pieces are gone at the end of the frame.
  for (int i = 0; i < 100; ++i) s.engine.Destroy(pieces[600 + i]);
  s.Frame();
  s.Frame();
  EXPECT_EQ(s.renderer.stats().sceneDrawCalls, 2);
  EXPECT_EQ(s.renderer.stats().dynamicBatchedRenderers, 1100);
  EXPECT_EQ(s.renderer.rendererCount(), 1100u);
}

// Wheels: small meshes of two parts (rim and tyre) gather part by part, one draw for all
// the rims and one for all the tyres.
TEST(HeadlessRender, SmallMeshesOfSeveralPartsGatherPartByPart) {
  RenderScene s;
  s.MainCamera({0, 10, -10}, {0, 0, 10});
  auto wheel = CubeMesh(0.5f);
  std::vector<int> all = wheel->triangles();
  wheel->setSubMeshCount(2);
  wheel->setTriangles(std::vector<int>(all.begin(), all.begin() + 18), 0);
  wheel->setTriangles(std::vector<int>(all.begin() + 18, all.end()), 1);
  auto rim = std::make_shared<Material>("Standard", "Rim");
  auto tyre = std::make_shared<Material>("Standard", "Tyre");
  tyre->setCullMode(CullMode::Off);  // looks unlike the rim: a draw of its own
  for (int i = 0; i < 4; ++i) {
    GameObject& go = s.Object("Wheel", wheel, rim, {i * 1.0f - 2, 0, 3});
    go.GetComponent<MeshRenderer>()->setSharedMaterials({rim, tyre});
  }
  s.renderer.setRecordDraws(true);
  s.Frame();
  const RenderStats& st = s.renderer.stats();
  EXPECT_EQ(st.sceneDrawCalls, 2);
  EXPECT_EQ(st.dynamicBatchDraws, 2);
  EXPECT_EQ(st.sceneTriangles, 4 * 12);
  EXPECT_EQ(st.visibleRenderers, 4);
}

struct MergeCase {
  const char* what;
  int materials;
  int objects;
  bool ownTextures;  // each material its own texture; else they differ only in colour
  int draws;
};

class StaticMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(StaticMerge, DrawsOnceForEachMaterial) {
  const MergeCase c = GetParam();
  RenderScene s;
  s.MainCamera({0, 40, -60}, {0, 0, 40});
  GameObject& root = s.engine.CreateObject("Environment");
  std::vector<std::shared_ptr<Material>> mats;
  for (int m = 0; m < c.materials; ++m) {
    mats.push_back(std::make_shared<Material>("Standard", "M" + std::to_string(m)));
    mats.back()->setColor({0.2f * static_cast<float>(m + 1), 0.5f, 0.5f, 1});
    if (c.ownTextures) mats.back()->setMainTexture(std::make_shared<Texture2D>(4, 4));
  }
  auto cube = CubeMesh(2);
  for (int i = 0; i < c.objects; ++i) {
    Vector3 at{static_cast<float>(i % 60) * 3 - 90, 0, static_cast<float>(i / 60) * 3};
    s.Object("Block", cube, mats[i % c.materials], at, &root.transform());
  }
  EXPECT_EQ(s.renderer.MergeStatic(root), c.objects) << c.what;
  EXPECT_EQ(s.renderer.staticBatchCount(), static_cast<size_t>(c.draws));
  s.Frame();
  EXPECT_EQ(s.renderer.stats().sceneDrawCalls, c.draws) << c.what;
  EXPECT_EQ(s.renderer.stats().staticBatchDraws, c.draws);
  EXPECT_EQ(s.renderer.MergeStatic(root), 0) << "merging twice merges nothing more";
}

INSTANTIATE_TEST_SUITE_P(Cases, StaticMerge,
                         ::testing::Values(MergeCase{"one material", 1, 50, false, 1},
                                           MergeCase{"three colours", 3, 3000, false, 1},
                                           MergeCase{"three textures", 3, 3000, true, 3}));

TEST(HeadlessRender, MergedObjectsThatChangeLeaveTheirBatch) {
  RenderScene s;
  s.MainCamera({0, 5, -20}, {0, 0, 0});
  GameObject& root = s.engine.CreateObject("Props");
  auto mat = std::make_shared<Material>("Standard", "Stone");
  auto cube = CubeMesh();
  std::vector<GameObject*> objs;
  for (int i = 0; i < 10; ++i)
    objs.push_back(
        &s.Object("Stone", cube, mat, {static_cast<float>(i) - 5, 0, 0}, &root.transform()));
  ASSERT_EQ(s.renderer.MergeStatic(root), 10);
  s.Frame();
  EXPECT_EQ(s.renderer.stats().sceneDrawCalls, 1);
  EXPECT_EQ(s.renderer.stats().sceneTriangles, 120);

  objs[0]->SetActive(false);  // skipped while inactive
  s.Frame();
  EXPECT_EQ(s.renderer.stats().sceneTriangles, 108);
  EXPECT_EQ(s.renderer.stats().sceneDrawCalls, 1);
  objs[0]->SetActive(true);

  objs[1]->transform().setPosition({0, 3, 0});  // moved: drawn on its own from now on
  objs[2]->GetComponent<MeshRenderer>()->material()->setColor(Color::blue());  // own copy
  s.engine.Destroy(objs[3]);
  s.Frame();
  s.Frame();
  EXPECT_FALSE(objs[1]->GetComponent<MeshRenderer>()->isStaticBatched());
  EXPECT_EQ(s.renderer.stats().sceneTriangles, 108);
  EXPECT_EQ(s.renderer.stats().staticBatchDraws, 1);
  // The batch, and the moved cube (shared material) with the recoloured one (its own
  // copy, alike but for the colour).
  EXPECT_EQ(s.renderer.stats().sceneDrawCalls, 2);
}

// Small meshes of two materials: one draw when they differ only in colour, two when they
// differ in anything else that shows.
TEST(HeadlessRender, OnlyMaterialsAlikeButForColourShareADraw) {
  auto texture = std::make_shared<Texture2D>(4, 4);
  const struct {
    const char* what;
    std::function<void(Material&)> change;
    int draws;
  } cases[] = {
      {"colour",
       [](Material& m) {
         m.setColor({0.3f, 0.6f, 0.9f, 1});
       },
       1},
      {"tint",
       [](Material& m) {
         m.SetColor("_TintColor", {0.5f, 0.5f, 0.5f, 1});
       },
       1},
      {"texture", [&](Material& m) { m.setMainTexture(texture); }, 2},
      {"emission map", [&](Material& m) { m.SetTexture("_EmissionMap", texture); }, 2},
      {"emission red",
       [](Material& m) {
         m.SetColor("_EmissionColor", {0.2f, 0, 0, 1});
       },
       2},
      {"emission green",
       [](Material& m) {
         m.SetColor("_EmissionColor", {0, 0.2f, 0, 1});
       },
       2},
      {"emission blue",
       [](Material& m) {
         m.SetColor("_EmissionColor", {0, 0, 0.2f, 1});
       },
       2},
      {"tiling",
       [](Material& m) {
         m.setMainTextureScale({2, 2});
       },
       2},
      {"offset",
       [](Material& m) {
         m.setMainTextureOffset({0.5f, 0});
       },
       2},
      {"gloss", [](Material& m) { m.SetFloat("_Glossiness", 0.7f); }, 2},
      {"two-sided", [](Material& m) { m.setCullMode(CullMode::Off); }, 2},
      {"additive", [](Material& m) { m.setRenderMode(RenderMode::Additive); }, 2},
      {"queue", [](Material& m) { m.setRenderQueue(2500); }, 2},
      {"unlit", [](Material& m) { m.setShader("Unlit"); }, 2},
      {"brighter than white",
       [](Material& m) {
         m.setColor({1.2f, 1, 1, 1});
       },
       2},
  };
  for (const auto& c : cases) {
    RenderScene s;
    s.MainCamera({0, 5, -10}, {0, 0, 0});
    auto plain = std::make_shared<Material>("Standard", "Plain");
    auto other = std::make_shared<Material>("Standard", "Other");
    c.change(*other);
    s.Object("A", CubeMesh(), plain, {-1, 0, 0});
    s.Object("B", CubeMesh(), other, {1, 0, 0});
    s.Frame();
    EXPECT_EQ(s.renderer.stats().sceneDrawCalls, c.draws) << c.what;
  }
}

// Materials alike but for their colour merge into one batch, their colours in the
// vertices; when one of them changes afterwards, its pieces leave the batch and draw as
// they now are, the others stay.
TEST(HeadlessRender, AColourMergedIntoABatchThatChangesTakesItsPiecesOut) {
  RenderScene s;
  s.MainCamera({0, 5, -20}, {0, 0, 0});
  GameObject& root = s.engine.CreateObject("Props");
  auto red = std::make_shared<Material>("Standard", "Red");
  red->setColor({0.9f, 0.1f, 0.1f, 1});
  auto blue = std::make_shared<Material>("Standard", "Blue");
  blue->setColor({0.1f, 0.1f, 0.9f, 1});
  auto bright = std::make_shared<Material>("Standard", "Bright");  // over 1: cannot be baked
  bright->setColor({1.3f, 1.2f, 1.0f, 1});
  std::vector<GameObject*> objs;
  for (int i = 0; i < 9; ++i) {
    auto& mat = i % 3 == 0 ? red : (i % 3 == 1 ? blue : bright);
    objs.push_back(
        &s.Object("Box", CubeMesh(), mat, {static_cast<float>(i) - 4, 0, 0}, &root.transform()));
  }
  ASSERT_EQ(s.renderer.MergeStatic(root), 9);
  EXPECT_EQ(s.renderer.staticBatchCount(), 2u) << "red and blue together, the bright apart";
  s.Frame();
  EXPECT_EQ(s.renderer.stats().sceneDrawCalls, 2);

  red->setColor({0.1f, 0.9f, 0.1f, 1});
  s.Frame();
  s.Frame();
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(objs[i]->GetComponent<MeshRenderer>()->isStaticBatched(), i % 3 != 0) << i;
  // The blue and the bright batches, and the three once-red cubes in one draw.
  EXPECT_EQ(s.renderer.stats().staticBatchDraws, 2);
  EXPECT_EQ(s.renderer.stats().sceneDrawCalls, 3);
  EXPECT_EQ(s.renderer.stats().sceneTriangles, 9 * 12);
}

TEST(HeadlessRender, AMergedObjectMovedIntoViewFromOutOfSightShowsUp) {
  RenderScene s;
  s.MainCamera({0, 2, -10}, {0, 0, 0});
  GameObject& root = s.engine.CreateObject("Props");
  auto mat = std::make_shared<Material>();
  s.Object("Near", CubeMesh(), mat, {0, 0, 0}, &root.transform());
  GameObject& far = s.Object("Far", CubeMesh(), mat, {0, 0, -500}, &root.transform());
  ASSERT_EQ(s.renderer.MergeStatic(root), 2);
  s.Frame();
  EXPECT_EQ(s.renderer.stats().sceneTriangles, 12);
  far.transform().setPosition({3, 0, 0});
  s.Frame(10);  // unseen pieces are checked a share at a time
  EXPECT_FALSE(far.GetComponent<MeshRenderer>()->isStaticBatched());
  EXPECT_EQ(s.renderer.stats().sceneTriangles, 24);
}

TEST(QualityLevels, SixNamedLevelsSetByIndex) {
  QualitySettings q;
  EXPECT_EQ(q.names(),
            (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}));
  EXPECT_EQ(q.GetQualityLevel(), QualitySettings::kDefaultLevel);
  for (int i = 1; i < QualitySettings::kCount; ++i) {
    EXPECT_GE(q.level(i).drawDistance, q.level(i - 1).drawDistance);
    EXPECT_GE(q.level(i).renderScale, q.level(i - 1).renderScale);
    EXPECT_GE(q.level(i).softwareDrawDistance, q.level(i - 1).softwareDrawDistance);
    EXPECT_LE(q.level(i).softwareDrawDistance, q.level(i).drawDistance);
  }
  EXPECT_FALSE(q.level(2).shadows);
  EXPECT_TRUE(q.level(4).shadows);
  q.SetQualityLevel(4);
  EXPECT_EQ(q.GetQualityLevel(), 4);
  EXPECT_EQ(q.current().name, "Very High");

  LogCapture capture;
  q.SetQualityLevel(7);
  EXPECT_EQ(q.GetQualityLevel(), 5);
  q.SetQualityLevel(-1);
  EXPECT_EQ(q.GetQualityLevel(), 0);
  EXPECT_EQ(capture.errors.size(), 2u);
}

struct LevelCase {
  int level;
  bool farVisible;  // a house 350 m away
  bool shadows;
  bool farVisibleInSoftware;  // the house, drawn by a software rasteriser
};

class QualityEffects : public ::testing::TestWithParam<LevelCase> {};

TEST_P(QualityEffects, DrawDistanceAndShadows) {
  const LevelCase c = GetParam();
  for (bool software : {false, true}) {
    RenderScene s;
    s.renderer.quality().SetQualityLevel(c.level);
    s.renderer.setSoftwareRasteriser(software);
    s.MainCamera({0, 2, -10}, {0, 2, 0});
    s.Sun();
    auto mat = std::make_shared<Material>();
    s.Object("Near", CubeMesh(2), mat, {0, 0, 0});
    s.Object("House", CubeMesh(8), mat, {0, 0, 350});
    s.Frame();
    const RenderStats& st = s.renderer.stats();
    const bool far = software ? c.farVisibleInSoftware : c.farVisible;
    EXPECT_EQ(st.visibleRenderers, far ? 2 : 1) << "level " << c.level << ", software " << software;
    EXPECT_EQ(st.shadowDrawCalls > 0, c.shadows) << "level " << c.level;
    EXPECT_EQ(st.shadowMapSize > 0, c.shadows);
  }
}

// Edge smoothing stands in for multisampling; on a software rasteriser a frame scaled up
// by the adaptive scale goes without it (the scaling softens the edges already).
TEST(HeadlessRender, EdgesAreSmoothedWhereMultisamplingGivesWay) {
  struct Case {
    bool software;
    bool slowFrames;  // the adaptive scale falls below full
    bool smoothed;
  };
  for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, true, true},
                       Case{false, false, false}}) {
    RenderScene s;
    s.renderer.quality().SetQualityLevel(4);
    s.renderer.setSoftwareRasteriser(c.software);
    s.renderer.adaptive().setEnabled(true);
    // A GPU gives up multisampling before any pixels, then smooths the edges instead.
    s.renderer.adaptive().setMultisampling(!c.software);
    for (int i = 0; c.slowFrames && i < 60; ++i) s.renderer.adaptive().AddFrame(0.030);
    s.MainCamera();
    s.Object("Cube", CubeMesh(), std::make_shared<Material>());
    s.Frame();
    const RenderStats& st = s.renderer.stats();
    EXPECT_EQ(st.edgeSmoothing, c.smoothed)
        << "software " << c.software << ", scale " << st.renderScale;
    EXPECT_EQ(st.renderScale < 1.0f, c.slowFrames) << "software " << c.software;
  }
}

// The shadow map needs depth alone: merged scenery of any looks goes in one call, small
// casters of any materials in another, each split only by one- or two-sided culling.
TEST(HeadlessRender, ShadowCastersOfEveryLookDrawInFewCalls) {
  RenderScene s;
  s.renderer.quality().SetQualityLevel(4);
  s.MainCamera({0, 6, -12}, {0, 0, 0});
  s.Sun();
  GameObject& root = s.engine.CreateObject("Town");
  std::vector<std::shared_ptr<Material>> mats;
  for (int m = 0; m < 4; ++m) {
    mats.push_back(std::make_shared<Material>("Standard", "M" + std::to_string(m)));
    mats.back()->setMainTexture(std::make_shared<Texture2D>(4, 4));
  }
  for (int i = 0; i < 16; ++i)
    s.Object("Block", CubeMesh(), mats[i % 4], {static_cast<float>(i % 4) * 2 - 3, 0, i / 4 * 2.0f},
             &root.transform());
  ASSERT_EQ(s.renderer.MergeStatic(root), 16);
  for (int i = 0; i < 4; ++i) s.Object("Prop", CubeMesh(0.3f), mats[i], {i - 2.0f, 1, -3});
  auto leaves = std::make_shared<Material>("Standard", "Leaves");
  leaves->setCullMode(CullMode::Off);
  s.Object("Bush", CubeMesh(0.5f), leaves, {3, 0, -3});
  s.Frame();
  const RenderStats& st = s.renderer.stats();
  EXPECT_EQ(st.staticBatchDraws, 4 + 1) << "four looks by the camera, one call for the shadows";
  EXPECT_EQ(st.shadowDrawCalls, 3) << "the scenery, the one-sided props and the two-sided bush";
  EXPECT_EQ(st.sceneDrawCalls, 4 + 4 + 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, QualityEffects,
                         ::testing::Values(LevelCase{0, false, false, false},
                                           LevelCase{2, false, false, false},
                                           LevelCase{3, true, true, false},
                                           LevelCase{4, true, true, false},
                                           LevelCase{5, true, true, true}));

TEST(Cameras, ProjectPointsAndRaysBothWays) {
  RenderScene s;
  Screen::SetSize(800, 600);
  Camera& cam = s.MainCamera({0, 0, -10}, {0, 0, 0});
  Vector3 centre = cam.WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 400, 1e-3f);
  EXPECT_NEAR(centre.y, 300, 1e-3f);
  EXPECT_NEAR(centre.z, 10, 1e-4f);
  Vector3 right = cam.WorldToScreenPoint({1, 1, 0});
  EXPECT_GT(right.x, 400);
  EXPECT_GT(right.y, 300) << "screen y runs up";

  Vector3 o, d;
  cam.ScreenPointToRay({right.x, right.y}, o, d);
  Vector3 hit = o + d * ((0 - o.z) / d.z);
  EXPECT_LT((hit - Vector3{1, 1, 0}).magnitude(), 1e-3f);
  Screen::SetSize(1920, 1080);
}

TEST(Cameras, RenderTargetsDrawBeforeTheScreenAndUiIsCounted) {
  RenderScene s;
  s.renderer.setRecordDraws(true);
  Camera& main = s.MainCamera();
  main.depth = -5;  // still after the texture
  GameObject& mapObj = s.engine.CreateObject("Minimap");
  mapObj.transform().setPosition({0, 50, 0});
  mapObj.transform().LookAt({0, 0, 0.01f});
  Camera& map = mapObj.AddComponent<Camera>();
  map.targetTexture = std::make_shared<RenderTexture>(128, 128);
  map.clearFlags = CameraClear::SolidColor;
  s.Object("Cube", CubeMesh(), std::make_shared<Material>());
  ScreenStub ui(s.renderer);  // added after the renderer: submits after the 3D is drawn
  s.engine.AddModule(&ui);
  ScreenVertex q[4] = {{0, 0, 0, 0, Color::white()},
                       {0, 9, 0, 1, Color::white()},
                       {9, 9, 1, 1, Color::white()},
                       {9, 0, 1, 0, Color::white()}};
  ui.batch.AddQuad(map.targetTexture->id(), {}, q);
  ui.batch.AddQuad(0, {0, 0, 5, 5}, q);  // another clip: a second draw
  s.Frame();
  s.engine.RemoveModule(&ui);
  const RenderStats& st = s.renderer.stats();
  EXPECT_EQ(st.cameras, 2);
  EXPECT_EQ(st.screenDrawCalls, 2);
  const auto& rec = s.renderer.drawRecords();
  ASSERT_GE(rec.size(), 5u);
  EXPECT_EQ(rec.front().camera, "Minimap");
  EXPECT_EQ(rec[rec.size() - 3].kind, DrawRecord::Kind::Sky);
  EXPECT_EQ(rec[rec.size() - 3].camera, "Main Camera");
  EXPECT_EQ(rec.back().kind, DrawRecord::Kind::Screen);
}

}  // namespace
}  // namespace kb::test

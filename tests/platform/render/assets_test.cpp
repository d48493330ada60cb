// Render assets as the game uses them: materials and a renderer's own copies, meshes
// built from arrays, textures drawn in code or read from PNG files, sprites.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/render/image_io.h"
#include "platform/render/material_look.h"
#include "platform/render/render_fixture.h"
#include "support/temp_dir.h"

namespace kb::test {
namespace {

TEST(Materials, OwnCopiesLeaveTheSharedAssetAlone) {
  RenderScene s;
  auto paint = std::make_shared<Material>("Standard", "CarBody");
  paint->setColor({0.1f, 0.2f, 0.9f, 0.5f});
  MeshRenderer& a = *s.Object("CarA", CubeMesh(), paint).GetComponent<MeshRenderer>();
  MeshRenderer& b = *s.Object("CarB", CubeMesh(), paint).GetComponent<MeshRenderer>();

  // Painting one car's body changes its own copy only.
  const auto& own = a.materials();
  ASSERT_EQ(own.size(), 1u);
  EXPECT_NE(own[0], paint);
  EXPECT_EQ(own[0]->name(), "CarBody");
  own[0]->setColor({0.2f, 1.0f, 0.5f, own[0]->color().a});
  EXPECT_EQ(a.materials()[0], own[0]) << "the copy is made once";
  EXPECT_EQ(a.material(), own[0]);
  EXPECT_EQ(paint->color(), (Color{0.1f, 0.2f, 0.9f, 0.5f}));
  EXPECT_EQ(b.sharedMaterial(), paint);
  EXPECT_FLOAT_EQ(own[0]->color().a, 0.5f);

  // Changing the asset (a rim texture on the wheel material) reaches every user of it.
  auto rim = std::make_shared<Texture2D>(4, 4, Color::red());
  paint->setMainTexture(rim);
  paint->SetTexture("_EmissionMap", rim);
  EXPECT_EQ(b.sharedMaterial()->mainTexture(), rim);
  EXPECT_EQ(b.sharedMaterial()->GetTexture("_EmissionMap"), rim);
  EXPECT_EQ(a.material()->mainTexture(), nullptr) << "a's copy was made before";
}

// A beacon's glow changes every frame: each value is a look of its own, drawn with a
// white material of its own, and the old ones must not pile up.
TEST(Materials, ALookChangingEveryFrameIsNotKeptForever) {
  MaterialLooks looks;
  Material beacon("Standard", "Beacon");
  beacon.setColor({0.5f, 0.5f, 0.5f, 1});
  for (int i = 0; i < 2000; ++i) {
    const float glow = static_cast<float>(i) / 2000.0f;
    beacon.SetColor("_EmissionColor", {glow, 0, 0, 1});
    const MaterialLooks::Entry& e = looks.For(beacon, true);
    ASSERT_TRUE(e.shared) << i;
    ASSERT_EQ(e.shared->GetColor("_EmissionColor").r, glow) << i;
    EXPECT_EQ(e.shared->color().r, 1.0f);
    EXPECT_EQ(e.colour.r, 0.5f);
    ASSERT_LE(looks.lookCount(), MaterialLooks::kMostLooks + 1) << i;
  }
}

TEST(Materials, NamedPropertiesAndTheirDefaults) {
  Material m("Unlit", "BackLight");
  EXPECT_EQ(m.GetColor("_TintColor"), Color::white());
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color::black());
  m.SetColor("_TintColor", {1, 0, 0, 0.5f});
  EXPECT_EQ(m.GetColor("_TintColor"), (Color{1, 0, 0, 0.5f}));
  m.SetTexture("_EmissionMap", std::make_shared<Texture2D>(1, 1));
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color::white()) << "an emission map glows as drawn";
  EXPECT_TRUE(m.HasProperty("_Color"));
  EXPECT_FALSE(m.HasProperty("_Shininess"));

  LogCapture capture;
  EXPECT_EQ(m.GetColor("_Shininess"), Color::black());
  EXPECT_TRUE(capture.Saw("no colour property '_Shininess'"));
  EXPECT_EQ(m.GetTexture("_BumpMap"), nullptr);
  EXPECT_TRUE(capture.Saw("no texture property '_BumpMap'"));

  uint64_t v = m.version();
  Material copy = m;
  EXPECT_NE(copy.version(), v);
  EXPECT_EQ(copy.GetColor("_TintColor"), m.GetColor("_TintColor"));
  m.setTransparent(true);
  EXPECT_EQ(m.renderQueue(), 3000);
}

TEST(Meshes, BuiltFromArraysWithNormalsFromTheTriangles) {
  auto quad = QuadMesh(2, 4);
  ASSERT_EQ(quad->normals().size(), 4u);
  for (const Vector3& n : quad->normals()) EXPECT_LT((n - Vector3::up()).magnitude(), 1e-5f);
  EXPECT_EQ(quad->triangleCount(), 2);
  EXPECT_EQ(quad->bounds().size(), (Vector3{2, 0, 4}));

  // A cube's corners average the three faces they belong to only when shared; the test
  // cube keeps four vertices per face, so each normal is the face's.
  auto cube = CubeMesh();
  EXPECT_LT((cube->normals()[0] - Vector3{0, 0, -1}).magnitude(), 1e-5f);

  Mesh shared("Shared");
  shared.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}});
  shared.setTriangles({0, 1, 2, 2, 1, 3});
  shared.RecalculateNormals();
  Vector3 n1 = shared.normals()[1];
  EXPECT_NEAR(n1.magnitude(), 1.0f, 1e-5f);
  EXPECT_LT(n1.z, 0.0f) << "both faces look towards -z";
}

TEST(Meshes, BadArraysAreRefusedAndTheMeshKeepsWhatItHad) {
  Mesh m("Skid");
  m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  ASSERT_TRUE(m.setTriangles({0, 1, 2}));
  struct Case {
    const char* what;
    std::function<bool()> apply;
    const char* error;
  };
  const Case cases[] = {
      {"index past the end",
       [&] {
         return m.setTriangles({0, 1, 3});
       },
       "triangle index 3"},
      {"not whole triangles",
       [&] {
         return m.setTriangles({0, 1});
       },
       "not a multiple of 3"},
      {"negative sub-mesh",
       [&] {
         return m.setTriangles({0, 1, 2}, -1);
       },
       "sub-mesh -1"},
      {"uv count",
       [&] {
         return m.setUv({{0, 0}});
       },
       "1 texture coordinates for 3 vertices"},
      {"normal count",
       [&] {
         return m.setNormals({{0, 1, 0}, {0, 1, 0}});
       },
       "2 normals"},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    EXPECT_FALSE(c.apply()) << c.what;
    EXPECT_TRUE(capture.Saw(c.error)) << c.what;
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2})) << c.what;
    EXPECT_TRUE(m.uv().empty()) << c.what;
  }
  // Fewer vertices than the triangles use: the triangles go.
  m.setVertices({{0, 0, 0}, {1, 0, 0}});
  EXPECT_TRUE(m.triangles().empty());
}

// The memory figures add up every live mesh, copies included, and forget the gone.
TEST(Meshes, LiveFiguresCountCopiesAndForgetTheGone) {
  const size_t meshes = Mesh::LiveCount(), bytes = Mesh::LiveCpuBytes();
  {
    Mesh m("Quad");
    m.setVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    m.setTriangles({0, 2, 1, 0, 3, 2});
    m.setColors(std::vector<Color>(4, Color::red()));
    EXPECT_GE(m.cpuBytes(), 4 * sizeof(Vector3) + 6 * sizeof(int) + 4 * sizeof(Color));
    Mesh copy(m);
    EXPECT_EQ(copy.cpuBytes(), m.cpuBytes());
    EXPECT_EQ(Mesh::LiveCount(), meshes + 2);
    EXPECT_EQ(Mesh::LiveCpuBytes(), bytes + 2 * m.cpuBytes());
  }
  EXPECT_EQ(Mesh::LiveCount(), meshes);
  EXPECT_EQ(Mesh::LiveCpuBytes(), bytes);
}

TEST(Textures, OneColourAllOverIsToldApart) {
  Texture2D t(8, 4, Color{0.2f, 0.4f, 0.6f, 1});
  Color c;
  ASSERT_TRUE(t.IsUniform(c));
  EXPECT_EQ(Color::ToByte(c.b), Color::ToByte(0.6f));
  // The answer follows the pixels as of the last Apply.
  t.SetPixel(7, 3, Color{0.2f, 0.4f, 0.61f, 1});
  t.Apply();
  EXPECT_FALSE(t.IsUniform(c)) << "the last pixel differs by a step";
  t.SetPixel(7, 3, Color{0.2f, 0.4f, 0.6f, 0.5f});
  t.Apply();
  EXPECT_FALSE(t.IsUniform(c)) << "alpha counts";
  t.Fill(Color::black());
  t.Apply();
  EXPECT_TRUE(t.IsUniform(c));
  EXPECT_EQ(c.r, 0.0f);
}

// A picture drawn once keeps its pixels until the GPU has them, then only its size and
// its one-colour answer; reading it after that is an error, replacing it takes it back.
TEST(Textures, PixelsLetGoOnUploadOnlyWhenAskedAndOnlyAfterTheUpload) {
  LogCapture log;
  Texture2D kept(4, 4, Color::red()), once(4, 4, Color::red());
  kept.Apply();
  once.Apply(true);
  EXPECT_EQ(once.GetPixel(1, 1).r, 1.0f) << "readable until the renderer uploads it";
  kept.Uploaded();
  once.Uploaded();
  EXPECT_TRUE(kept.holdsPixels());
  EXPECT_EQ(kept.pixels().size(), 64u);
  ASSERT_FALSE(once.holdsPixels());
  EXPECT_TRUE(once.pixels().empty());
  EXPECT_EQ(once.width(), 4);
  EXPECT_TRUE(log.errors.empty());

  once.setFilterMode(FilterMode::Point);  // sampling changes, the pixels stay gone
  Color c;
  EXPECT_TRUE(once.IsUniform(c)) << "the one-colour answer outlives the pixels";
  EXPECT_EQ(c.r, 1.0f);
  EXPECT_EQ(once.GetPixel(0, 0).a, 0.0f);
  EXPECT_EQ(once.GetPixel(1, 0).a, 0.0f);
  ASSERT_EQ(log.errors.size(), 1u) << "one line per texture, not per read";
  EXPECT_NE(log.errors[0].find("no"), std::string::npos) << log.errors[0];

  // An edit of one pixel cannot keep the rest: it says so and starts from clear.
  once.SetPixel(2, 2, Color::blue());
  EXPECT_TRUE(once.holdsPixels());
  EXPECT_EQ(log.errors.size(), 2u);
  EXPECT_EQ(once.GetPixel(2, 2).b, 1.0f);
  EXPECT_EQ(once.GetPixel(0, 0).a, 0.0f);
  once.Apply();
  once.Uploaded();
  EXPECT_TRUE(once.holdsPixels()) << "applied without letting go this time";

  // Drawing straight into the pixels is an edit too.
  Texture2D drawn(4, 4, Color::red());
  drawn.Apply(true);
  drawn.Uploaded();
  ASSERT_EQ(drawn.mutablePixels().size(), 64u);
  EXPECT_TRUE(drawn.holdsPixels());
  EXPECT_EQ(log.errors.size(), 3u);

  // Replacing every pixel loses nothing, so it needs no word.
  const std::vector<uint8_t> white(64, 255);
  for (const auto& replace : {std::function<void()>([&] { once.Fill(Color::green()); }),
                              std::function<void()>([&] { once.SetPixels32(white.data()); })}) {
    once.Apply(true);
    once.Uploaded();
    ASSERT_FALSE(once.holdsPixels());
    replace();
    EXPECT_TRUE(once.holdsPixels());
    EXPECT_EQ(once.GetPixel(3, 3).g, 1.0f);
  }
  EXPECT_EQ(log.errors.size(), 3u);
}

TEST(Textures, PngRoundTripKeepsTheBottomRowFirst) {
  kb::test::TempDir dir;
  const std::string path = dir.file("kb_texture_test.png");
  PixelImage img;
  img.width = 3;
  img.height = 2;
  img.rgba = {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,   // top row
              255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 128};  // bottom row
  ASSERT_TRUE(WritePng(path, img));
  auto tex = Texture2D::LoadPng(path);
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 3);
  EXPECT_EQ(tex->height(), 2);
  EXPECT_EQ(tex->GetPixel(0, 0), Color::white());  // bottom-left
  EXPECT_EQ(tex->GetPixel(0, 1), Color::red());    // top-left
  EXPECT_EQ(tex->GetPixel(2, 1), Color::blue());
  EXPECT_EQ(tex->GetPixel(5, -3), tex->GetPixel(2, 0)) << "reads clamp to the edge";
  EXPECT_EQ(tex->name(), "kb_texture_test.png");
}

TEST(Textures, AScreenshotThatCannotBeWrittenWholeIsAFailure) {
  PixelImage img;
  img.width = img.height = 64;
  img.rgba.assign(size_t{64} * 64 * 4, 200);
  kb::test::TempDir dir;
  // A full disk (the kernel's /dev/full refuses every write) and a missing folder.
  for (const std::string& path : {std::string("/dev/full"), dir.file("no/such/folder.png")}) {
    if (path == "/dev/full" && !std::filesystem::exists(path)) continue;
    LogCapture capture;
    EXPECT_FALSE(WritePng(path, img)) << path;
    ASSERT_EQ(capture.errors.size(), 1u) << path;
    EXPECT_NE(capture.errors[0].find(path), std::string::npos);
  }
}

TEST(Textures, BrokenOrMissingFilesGiveNoTextureAndOneError) {
  kb::test::TempDir dir;
  const std::string broken = dir.file("kb_broken.png");
  std::ofstream(broken) << "not a png at all";
  for (const std::string& path : {broken, std::string("/no/such/file.png")}) {
    LogCapture capture;
    EXPECT_EQ(Texture2D::LoadPng(path), nullptr) << path;
    ASSERT_EQ(capture.errors.size(), 1u) << path;
    EXPECT_NE(capture.errors[0].find(path), std::string::npos);
  }
}

TEST(Textures, HandlesStayUniqueAndReadEmptyOnceGone) {
  TextureId id;
  {
    Texture2D tex(8, 8, Color::clear());
    id = tex.id();
    EXPECT_NE(id, 0u);
    EXPECT_EQ(Texture::Find(id), &tex);
    uint64_t v = tex.version();
    tex.SetPixel(1, 1, Color::green());
    tex.SetPixel(99, 1, Color::green());  // outside: ignored
    tex.Apply();
    EXPECT_NE(tex.version(), v);
    EXPECT_EQ(tex.GetPixel(1, 1), Color::green());
  }
  EXPECT_EQ(Texture::Find(id), nullptr);
  Texture2D next(1, 1);
  EXPECT_NE(next.id(), id);

  LogCapture capture;
  Texture2D huge(0, 100000);
  EXPECT_EQ(huge.width(), 1);
  EXPECT_EQ(huge.height(), 8192);
  EXPECT_EQ(capture.errors.size(), 2u);
}

TEST(Sprites, RectAndBorderStayInsideTheTexture) {
  auto tex = std::make_shared<Texture2D>(64, 32);
  Sprite whole(tex);
  EXPECT_FLOAT_EQ(whole.uMax(), 1.0f);
  EXPECT_FLOAT_EQ(whole.vMax(), 1.0f);
  Sprite part(tex, {32, 16, 64, 64}, {40, 4, 4, 4});
  EXPECT_FLOAT_EQ(part.rect().width, 32);
  EXPECT_FLOAT_EQ(part.rect().height, 16);
  EXPECT_FLOAT_EQ(part.uMin(), 0.5f);
  EXPECT_FLOAT_EQ(part.vMin(), 0.5f);
  EXPECT_FLOAT_EQ(part.border().left, 32);
  EXPECT_FLOAT_EQ(part.border().right, 0);
  EXPECT_EQ(part.textureId(), tex->id());
  EXPECT_EQ(Sprite(nullptr).textureId(), 0u);
}

}  // namespace
}  // namespace kb::test

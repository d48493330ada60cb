// The generated UI pictures.

#include "content/sprites/sprite_bank.h"

#include <gtest/gtest.h>

#include "platform/render/sprite.h"
#include "platform/render/texture_2d.h"
#include "support/recorder.h"

namespace kb::test {
namespace {

TEST(SpriteBank, EverySpriteIsDrawnIntoOneSharedTextureWithoutOverlaps) {
  SpriteBank bank;
  bank.Build();
  std::vector<SpriteRect> rects;
  for (const std::string& name : SpriteBank::Names()) {
    auto s = bank.Get(name);
    ASSERT_TRUE(s) << name;
    EXPECT_EQ(s->texture(), bank.texture()) << name;
    EXPECT_EQ(s->name(), name);
    const SpriteRect& r = s->rect();
    // Something is drawn, and the picture keeps a clear edge for bilinear sampling.
    int opaque = 0;
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x)
        opaque +=
            bank.texture()->GetPixel(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y).a > 0.5f;
    EXPECT_GT(opaque, r.width * r.height / 10) << name;
    for (const SpriteRect& o : rects)
      EXPECT_TRUE(r.x >= o.x + o.width || o.x >= r.x + r.width || r.y >= o.y + o.height ||
                  o.y >= r.y + r.height)
          << name << " overlaps another sprite";
    rects.push_back(r);
  }
  // Panels are sliced: their corners keep their size however large the panel is.
  for (const char* sliced : {SpriteBank::kPanel, SpriteBank::kFrame, SpriteBank::kButton})
    EXPECT_TRUE(bank.Get(sliced)->border().any()) << sliced;
  // The frame's middle is faint, so a frame drawn without its centre looks different.
  auto frame = bank.Get(SpriteBank::kFrame);
  Color mid = bank.texture()->GetPixel(static_cast<int>(frame->rect().x + 32),
                                       static_cast<int>(frame->rect().y + 32));
  EXPECT_LT(mid.a, 0.5f);
}

TEST(SpriteBank, AnUnknownNameIsOneErrorAndNoSprite) {
  SpriteBank bank;
  LogCapture log;
  EXPECT_EQ(bank.Get("spinner"), nullptr);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("coin"), std::string::npos) << "lists the names there are";
}

TEST(SpriteBank, ControlsLookFillsEveryPicture) {
  SpriteBank bank;
  DrivingControls::Look look = bank.ControlsLook();
  for (auto* s : {&look.left, &look.right, &look.gas, &look.brake, &look.handbrake, &look.wheel})
    EXPECT_TRUE(*s);
}

}  // namespace
}  // namespace kb::test

// Lookups the game cannot do without: a handle when the object is there; when it is not,
// an empty handle and one error line per calling site, however often the site asks.
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "support/recorder.h"

namespace kb {
namespace {

class Seeker : public Behaviour {
  KB_BEHAVIOUR(Seeker)
 public:
  Ref<GameObject> ByTag() { return RequireWithTag("Player"); }
  Ref<GameObject> ByName() { return Require("Car/Cabin"); }
  Ref<GameObject> ByTagElsewhere() { return RequireWithTag("Player"); }
};

TEST(RequiredLookups, FindTheObjectOrSayOnceWhereItWasNeeded) {
  Engine e;
  test::LogCapture log;
  auto& seeker = e.CreateObject("Seeker").AddComponent<Seeker>();
  auto& car = e.CreateObject("Car");
  car.setTag("Player");
  auto& cabin = e.CreateObject("Cabin", &car.transform());

  EXPECT_EQ(seeker.ByTag().get(), &car);
  EXPECT_EQ(seeker.ByName().get(), &cabin);
  EXPECT_EQ(car.Require<Transform>().get(), &car.transform());
  EXPECT_EQ(car.transform().Require("Cabin").get(), &cabin.transform());
  EXPECT_TRUE(log.errors.empty());

  car.SetActive(false);  // lookups by tag and name see only active objects
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_FALSE(seeker.ByTag());
    EXPECT_FALSE(seeker.ByName());
    EXPECT_FALSE(seeker.ByTagElsewhere());
    EXPECT_FALSE(cabin.Require<Seeker>());
    EXPECT_FALSE(car.transform().Require("Boot"));
  }
  ASSERT_EQ(log.errors.size(), 5u) << "one line per site, not per call";
  EXPECT_NE(log.errors[0].find("Seeker on 'Seeker': no active object tagged \"Player\""),
            std::string::npos)
      << log.errors[0];
  EXPECT_NE(log.errors[0].find("(needed at tests/platform/scene/required_lookup_test.cpp:14)"),
            std::string::npos)
      << log.errors[0];
  EXPECT_NE(log.errors[1].find("named \"Car/Cabin\""), std::string::npos) << log.errors[1];
  EXPECT_NE(log.errors[2].find("required_lookup_test.cpp:16"), std::string::npos) << log.errors[2];
  EXPECT_NE(log.errors[3].find("'Cabin': it has no Seeker"), std::string::npos) << log.errors[3];
  EXPECT_NE(log.errors[4].find("'Car': it has no child \"Boot\""), std::string::npos)
      << log.errors[4];
}

}  // namespace
}  // namespace kb

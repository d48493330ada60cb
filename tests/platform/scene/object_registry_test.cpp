// The engine's object lists squeeze out destroyed entries once there are many of them;
// every survivor must still be found, and run exactly once a frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/recorder.h"

namespace kb::test {
namespace {

TEST(ObjectRegistry, AfterManyDestroysEverySurvivorUpdatesOnceAFrameAndIsFound) {
  Engine e;
  auto journal = std::make_shared<Journal>();
  std::vector<Recorder*> recorders;
  std::vector<GameObject*> objects;
  for (int i = 0; i < 600; ++i) {
    GameObject& go = e.CreateObject("Obj" + std::to_string(i));
    recorders.push_back(&go.AddComponent<Recorder>(journal));
    objects.push_back(&go);
  }
  Step(e);
  // Destroy most of them: enough empty slots that the lists are squeezed.
  for (int i = 0; i < 600; ++i)
    if (i % 5 != 0) e.Destroy(objects[i]);
  Step(e);
  for (int i = 0; i < 600; i += 5) recorders[i]->updates = 0;
  Step(e, 3);
  for (int i = 0; i < 600; i += 5) {
    EXPECT_EQ(recorders[i]->updates, 3) << "Obj" << i;
    EXPECT_EQ(e.Find("Obj" + std::to_string(i)), objects[i]);
  }
  EXPECT_EQ(e.objectCount(), 120u);
  EXPECT_EQ(e.Find("Obj1"), nullptr);
}

}  // namespace
}  // namespace kb::test

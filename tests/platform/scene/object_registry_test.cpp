// The engine's object lists squeeze out destroyed entries once there are many of them;
// every survivor must still be found, and run exactly once a frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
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

TEST(ObjectRegistry, LookupsByTypeAndTagSeeEveryChangeSinceTheLastOne) {
  // The lookups keep their lists between calls: each change must show in the next one.
  Engine e;
  auto journal = std::make_shared<Journal>();
  GameObject& a = e.CreateObject("A");
  GameObject& b = e.CreateObject("B");
  a.setTag("Gate");
  Recorder& ra = a.AddComponent<Recorder>(journal);
  Step(e);
  auto names = [](const std::vector<GameObject*>& objs) {
    std::string out;
    for (GameObject* o : objs) out += o->name();
    return out;
  };
  auto recorders = [&] {
    std::string out;
    for (Recorder* r : e.FindObjectsOfType<Recorder>(true)) out += r->gameObject().name();
    return out;
  };
  EXPECT_EQ(recorders(), "A");
  EXPECT_EQ(e.FindWithTag("Gate"), &a);

  b.setTag("Gate");  // a tag given, nothing else
  EXPECT_EQ(names(e.FindGameObjectsWithTag("Gate")), "AB");
  b.AddComponent<Recorder>(journal);  // a component added, nothing else
  EXPECT_EQ(recorders(), "AB");

  a.SetActive(false);  // hidden: found by type only with the inactive ones
  EXPECT_EQ(e.FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(recorders(), "AB");
  EXPECT_EQ(e.FindWithTag("Gate"), &b);
  a.SetActive(true);

  e.DestroyImmediate(&ra);  // a component gone
  EXPECT_EQ(recorders(), "B");
  a.setTag("Untagged");  // a tag taken off
  EXPECT_EQ(names(e.FindGameObjectsWithTag("Gate")), "B");

  const size_t untagged = e.FindGameObjectsWithTag("Untagged").size();
  e.CreateObject("D");  // an object comes, untagged as every new one: no tag changed
  EXPECT_EQ(e.FindGameObjectsWithTag("Untagged").size(), untagged + 1);

  GameObject& c = e.CreateObject("C");  // an object added, then one destroyed
  c.setTag("Gate");
  c.AddComponent<Recorder>(journal);
  e.DestroyImmediate(&b);
  EXPECT_EQ(recorders(), "C");
  EXPECT_EQ(e.FindWithTag("Gate"), &c);
}

}  // namespace
}  // namespace kb::test

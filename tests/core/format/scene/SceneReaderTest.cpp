// The scene reader: time slicing over frames, the passes, the light marks, the reading at
// once with its asset-bundle wait, and documents that cannot be read.
#include <optional>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "tests/core/format/scene/SceneTest.h"
#include "tests/core/format/scene/SceneTestTypes.h"
#include "tests/support/CaseName.h"

namespace scenetest {
namespace {

using engine::Json;
using engine::SceneObject;

Json ParseText(const std::string& text) {
  return Json::parse(text);
}

// The two numbers serve different references: id is the "$id" that components point to,
// transformId is what a child's parent refers to. In ObjectEntry(5, 3, "Child", true, 0) the
// parent is the object whose transform id is 0, whatever its "$id". A parent of -1 means a root,
// and without active the activeSelf key is left out altogether.
Json ObjectEntry(int id, int transformId, const std::string& name,
                 std::optional<bool> active = std::nullopt, int parent = -1) {
  Json entry = Json::object();
  entry["$id"] = std::to_string(id);
  entry["$type"] = "engine.SceneObject, engine";
  entry["name"] = name;
  if (active) entry["activeSelf"] = *active;
  entry["transform"] =
      ParseText(R"({"id":)" + std::to_string(transformId) +
                R"(,"type":"engine.Transform, engine","position":{"x":0,"y":0,"z":0},)"
                R"("rotation":{"x":0,"y":0,"z":0,"w":1},"localScale":{"x":1,"y":1,"z":1},)"
                R"("parent":)" +
                std::to_string(parent) + R"(,"rootOrder":0})");
  return entry;
}

// The object argument is the "$id" of the owning scene object, written as a string reference. The
// extra members are set last, so one with the same key would replace a header value.
Json ComponentEntry(int id, const std::string& type, int object, Json members = Json::object()) {
  Json entry = Json::object();
  entry["$id"] = std::to_string(id);
  entry["$type"] = type;
  entry["gameObject"] = Json{{"$ref", std::to_string(object)}};
  for (auto& [key, value] : members.items())
    entry[key] = value;
  return entry;
}

Json List(Json values) {
  // Each inner pair starts with a string, so the JSON library builds an object with two keys and
  // not an array of arrays.
  return Json{{"$type", "engine.List`1[[engine.Object, engine]], engine"},
              {"$values", std::move(values)}};
}

// The document itself takes "$id" 1, so the entries in these tests are numbered from 2. Without
// particles the key is missing, which is a different input from an empty list.
std::string Document(Json objects, Json components, std::optional<Json> particles = std::nullopt) {
  Json document = Json::object();
  document["$id"] = "1";
  document["$type"] = "SerializedScene, Quorvanta";
  document["name"] = "Test scene";
  document["gameObjects"] = List(std::move(objects));
  document["components"] = List(std::move(components));
  if (particles) document["particleSystems"] = List(std::move(*particles));
  return document.dump();
}

using SceneReader = SceneTest;

std::vector<SceneObject*> Everything() {
  // The argument includes inactive objects; without it the tests could not see the objects that
  // are held inactive while the reading goes on.
  return engine::FindObjectsOfType<SceneObject>(true);
}

// Gives the first object of that name, or null when there is none, which the tests use to show
// that helper objects have gone.
SceneObject* Named(const std::string& name) {
  for (SceneObject* object : Everything()) {
    if (object->name() == name) return object;
  }
  return nullptr;
}

struct BudgetCase {
  const char* name;
  bool vr;
  // Components read by the end of each frame of pass 2, 10 ms each, frames 20 ms apart.
  std::vector<size_t> readByFrame;
};

class SceneReaderBudget : public SceneTest, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(SceneReaderBudget, EntriesPerFrame) {
  // Time moves by a fixed 20 ms a frame, so the number of entries per frame does not depend on the
  // speed of the machine.
  engine::Time::UseVirtualClock(0.020);
  engine::Application::isVR(GetParam().vr);
  // The counts are running totals, so the last one is also the number of components to create.
  const size_t total = GetParam().readByFrame.back();
  Json components = Json::array();
  for (size_t i = 0; i < total; ++i) {
    components.push_back(ComponentEntry(static_cast<int>(10 + i), "Tests.SlowComponent, Tests", 2,
                                        Json{{"cost", 10}}));
  }
  ASSERT_TRUE(SD::DeserializeScene(Document(Json::array({ObjectEntry(2, 0, "Host")}), components),
                                   /*loadAsync=*/true));
  auto read = [] { return engine::FindObjectsOfType<SlowComponent>(true).size(); };
  RunFrames(1);  // pass 1
  EXPECT_EQ(read(), 0u);
  for (size_t frame = 0; frame < GetParam().readByFrame.size(); ++frame) {
    RunFrames(1);
    // Compares the total so far and not the number read in this frame alone.
    EXPECT_EQ(read(), GetParam().readByFrame[frame]) << "frame " << frame;
  }
  // The last entry went past the budget too: the reading ends in the next frame.
  EXPECT_TRUE(SD::IsLoading());
  RunFrames(1);
  EXPECT_FALSE(SD::IsLoading());
}

// With 24 ms, three entries take 30 ms and end the first frame; after that the 20 ms between
// frames plus one entry make 30 ms, so one is read per frame. With 200 ms, twenty entries only
// reach the budget and the 21st passes it; then 20 ms plus 19 entries make 210 ms, which gives 40
// and 59.
INSTANTIATE_TEST_SUITE_P(Budgets, SceneReaderBudget,
                         ::testing::Values(
                             // The yield follows the entry that takes the time past the budget;
                             // afterwards the 20 ms between frames count against the next budget.
                             BudgetCase{"Vr24ms", true, {3, 4, 5, 6}},
                             BudgetCase{"Flat200ms", false, {21, 40, 59}}),
                         qv::test::CaseName{});

// Covers an absent flag, true, false and a child. One frame creates all four objects inactive, and
// the next reads the component and sets the flags. An absent activeSelf counts as active.
TEST_F(SceneReader, ObjectsStayInactiveUntilTheEndAndThenTakeTheirOwnFlags) {
  ASSERT_TRUE(SD::DeserializeScene(
      Document(Json::array({ObjectEntry(2, 0, "Default"), ObjectEntry(3, 1, "On", true),
                            ObjectEntry(4, 2, "Off", false), ObjectEntry(5, 3, "Child", true, 0)}),
               Json::array({ComponentEntry(6, "Tests.Pinger, Tests", 2)})),
      true));
  EXPECT_TRUE(SD::IsLoading());
  EXPECT_EQ(Named("Default"), nullptr);  // the first step only takes the lists
  RunFrames(1);
  for (const char* name : {"Default", "On", "Off", "Child"}) {
    ASSERT_NE(Named(name), nullptr) << name;
    EXPECT_FALSE(Named(name)->activeSelf()) << name;
  }
  EXPECT_NE(Named("deserializer"), nullptr);
  RunFrames(1);
  EXPECT_FALSE(SD::IsLoading());
  EXPECT_TRUE(Named("Default")->activeSelf());
  EXPECT_TRUE(Named("On")->activeSelf());
  EXPECT_FALSE(Named("Off")->activeSelf());
  // Checked in the hierarchy, so its parent "Default" must have been activated as well.
  EXPECT_TRUE(Named("Child")->activeInHierarchy());
  EXPECT_TRUE(Named("Default")->GetComponent<Pinger>()->isActiveAndEnabled());
  EXPECT_EQ(Named("deserializer"), nullptr);  // gone at the end of the frame
}

// A key that names no field of its component is skipped; the author learns of it from one
// log line naming the scene, the component's type, the object and the key.
TEST_F(SceneReader, AFieldTheComponentDoesNotKnowIsLoggedWithTheSceneAndTheObject) {
  engine::LogCapture log;
  ASSERT_TRUE(SD::DeserializeScene(
      Document(Json::array({ObjectEntry(2, 0, "Host"), ObjectEntry(3, 1, "Leaf", true, 0)}),
               Json::array({ComponentEntry(6, "Tests.SlowComponent, Tests", 3,
                                           Json{{"cost", 1}, {"costs", 2}, {"enabled", true}})})),
      true));
  // The entry has one known field, one misspelt one and "enabled". The count of one below shows
  // that neither "cost" nor "enabled" is reported.
  RunFrames(3);
  ASSERT_FALSE(SD::IsLoading());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "has no field"), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Scene \"Test scene\": Tests.SlowComponent on \"Leaf\" has no field "
                           "\"costs\"; it is ignored"));
  ASSERT_NE(Named("Leaf")->GetComponent<SlowComponent>(), nullptr);
  EXPECT_EQ(Named("Leaf")->GetComponent<SlowComponent>()->cost(), 1.0f);
}

TEST_F(SceneReader, AnEmptyObjectListStillYieldsOnceBeforeTheComponents) {
  ASSERT_TRUE(SD::DeserializeScene(Document(Json::array(), Json::array()), true));
  RunFrames(1);
  EXPECT_TRUE(SD::IsLoading());
  RunFrames(1);
  EXPECT_FALSE(SD::IsLoading());
}

TEST_F(SceneReader, TheParticleSystemsFollowTheComponents) {
  const Json objects = Json::array({ObjectEntry(2, 0, "Smoke")});
  ASSERT_TRUE(SD::DeserializeScene(
      Document(objects, Json::array(),
               Json::array({ComponentEntry(3, "engine.ParticleSystem, engine", 2,
                                           Json{{"main", {{"duration", 4}}}})})),
      true));
  // Two frames are enough with the particle list and, further down, without it, so this short pass
  // needs no frame of its own.
  RunFrames(2);
  EXPECT_FALSE(SD::IsLoading());
  ASSERT_NE(Named("Smoke")->GetComponent<engine::ParticleSystem>(), nullptr);
  EXPECT_EQ(Named("Smoke")->GetComponent<engine::ParticleSystem>()->main.duration, 4.0f);

  // Without the key the reading ends after the components.
  ResetSceneState();
  ASSERT_TRUE(SD::DeserializeScene(Document(objects, Json::array()), true));
  RunFrames(2);
  EXPECT_FALSE(SD::IsLoading());
}

TEST_F(SceneReader, PointAndSpotLightsAreMarkedForOcclusion) {
  engine::Layers::SetLayerName(12, "Occludee");
  engine::Layers::SetLayerName(8, "Lights");
  struct Case {
    const char* name;
    int type;
    bool marked;
  };
  const Case cases[] = {
      {"Sun", 1, false}, {"Bulb", 2, true}, {"Torch", 0, true}, {"Panel", 3, false}};
  Json objects = Json::array();
  Json components = Json::array();
  // Serves as both "$id" and transform id, 2 to 5. The lights get id + 100, that is 102 to 105, so
  // that no two entries share an "$id".
  int id = 2;
  for (const Case& c : cases) {
    Json object = ObjectEntry(id, id, c.name);
    object["tag"] = "Lamp";
    object["layer"] = 8;
    objects.push_back(object);
    components.push_back(
        ComponentEntry(id + 100, "engine.Light, engine", id, Json{{"type", c.type}}));
    ++id;
  }
  ASSERT_TRUE(SD::DeserializeScene(Document(objects, components), true));
  RunFrames(2);
  for (const Case& c : cases) {
    SceneObject* object = Named(c.name);
    ASSERT_NE(object, nullptr);
    // A marked light loses its authored tag and layer: the tag becomes "Occluded" and the layer
    // the one named "Occludee", 12 here. The others keep "Lamp" and layer 8.
    EXPECT_EQ(object->tag(), c.marked ? "Occluded" : "Lamp") << c.name;
    EXPECT_EQ(object->layer(), c.marked ? 12 : 8) << c.name;
  }

  // Read at once, no light is marked.
  engine::Engine::Reset();
  ResetSceneState();
  // The layer is named again after the reset, so the tag cannot stay unchanged merely because the
  // layer is missing.
  engine::Layers::SetLayerName(12, "Occludee");
  ASSERT_TRUE(SD::DeserializeScene(Document(objects, components), false));
  EXPECT_EQ(Named("Bulb")->tag(), "Lamp");
}

TEST_F(SceneReader, TextsThatAreNotSceneDocumentsEndTheReadingWithAnError) {
  for (const char* text : {"<html><body>502 Bad Gateway</body></html>", "", "[1, 2]", "null",
                           "{\"gameObjects\": ", "\"scene\""}) {
    // Both ways of reading must refuse the text in the call itself, with a message, without
    // staying in the loading state and without leaving any object behind, helper objects included.
    for (bool async : {true, false}) {
      ResetSceneState();
      std::string error;
      EXPECT_FALSE(SD::DeserializeScene(text, async, &error)) << text;
      EXPECT_FALSE(SD::IsLoading()) << text;
      EXPECT_FALSE(error.empty()) << text;
      EXPECT_TRUE(Everything().empty()) << text;
    }
  }
}

TEST_F(SceneReader, ADocumentWithoutListsStillEnds) {
  // A JSON object without the lists is accepted, unlike the texts in the test before it; the
  // missing list only leads to a warning.
  ASSERT_TRUE(SD::DeserializeScene(R"({"name":"nothing here"})", true));
  RunFrames(2);
  EXPECT_FALSE(SD::IsLoading());
  EXPECT_TRUE(Everything().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "gameObjects"));

  // Here the lists are present but of the wrong kind, a number and a string, and the reading must
  // still come to its end.
  ASSERT_TRUE(SD::DeserializeScene(R"({"gameObjects":7,"components":{"$values":"x"}})", false));
  EXPECT_FALSE(SD::IsLoading());
}

TEST_F(SceneReader, ReadingAtOnceWaitsForTheBundlesBeforeTheProbes) {
  auto* bundle = SceneObject::Create("Bundle")->AddComponent<FakeBundle>();
  ASSERT_TRUE(SD::DeserializeScene(
      Document(Json::array({ObjectEntry(2, 0, "Probe")}),
               Json::array({ComponentEntry(3, "engine.ReflectionProbe, engine", 2)})),
      false));
  EXPECT_FALSE(SD::IsLoading());
  EXPECT_EQ(SD::CurrentScene(), "Test scene");
  auto* probe = Named("Probe")->GetComponent<engine::ReflectionProbe>();
  ASSERT_NE(probe, nullptr);
  // At 60 frames a second this is three seconds, longer than the wait without bundles, so it is
  // the unloaded bundle that holds the probe back.
  RunFrames(180);
  EXPECT_EQ(probe->renderCount(), 0);
  bundle->loaded = true;
  RunFrames(60);  // one second
  EXPECT_EQ(probe->renderCount(), 0);
  // Together with the 60 frames before, 130 frames or about 2.2 seconds have passed since the
  // bundle loaded. The two seconds are thus counted from the loading and not from the start of the
  // reading.
  RunFrames(70);
  EXPECT_EQ(probe->renderCount(), 1);
  EXPECT_EQ(Named("asset bundle wait"), nullptr);
}

TEST_F(SceneReader, WithoutBundlesTheWaitIsTwoSeconds) {
  ASSERT_TRUE(SD::DeserializeScene(Document(Json::array(), Json::array()), false));
  ASSERT_NE(Named("asset bundle wait"), nullptr);
  // The helper must not end up in a scene that is saved during the wait; objects with this flag
  // are left out when writing.
  EXPECT_TRUE(
      engine::HasFlag(Named("asset bundle wait")->hideFlags(), engine::HideFlags::DontSave));
  // 115 frames are about 1.9 seconds and the 10 after them bring it to about 2.1, so the two
  // checks enclose the two-second mark without depending on the exact frame.
  RunFrames(115);
  EXPECT_NE(Named("asset bundle wait"), nullptr);
  RunFrames(10);
  EXPECT_EQ(Named("asset bundle wait"), nullptr);
}

TEST_F(SceneReader, TheFixtureSceneReadsTheSameBothWays) {
  for (bool async : {false, true}) {
    engine::Engine::Reset();
    ResetSceneState();
    ASSERT_TRUE(SD::DeserializeScene(Fixture("corpus/control_room.json"), async));
    // The frame limit turns a reading that never ends into a failed test instead of a hang. The
    // condition already holds at the start when the scene was read at once.
    ASSERT_TRUE(engine::Player::RunUntil([] { return !SD::IsLoading(); }, 20));
    SceneObject* button = Named("StartButton");
    SceneObject* lamp = Named("Lamp");
    ASSERT_TRUE(button && lamp) << async;
    EXPECT_EQ(button->transform()->parent(), Named("Panel")->transform());
    auto* pinger = button->GetComponent<Pinger>();
    ASSERT_NE(pinger, nullptr);
    // Compares pointers: the reference must lead to the very light in the scene and not to a
    // second one with equal values.
    EXPECT_EQ(pinger->light.get(), lamp->GetComponent<engine::Light>());
    // 768 is 256 + 512, the mask with bits 8 and 9 set.
    EXPECT_EQ(pinger->mask.value, 768);
    // The authored click: a no-argument call and an object call.
    auto* receiver = Named("Panel")->GetComponent<Pinger>();
    ASSERT_NE(receiver, nullptr);
    pinger->onClick.Invoke();
    EXPECT_EQ(receiver->pings, 1) << async;
    EXPECT_EQ(receiver->objects, (std::vector<engine::Object*>{lamp})) << async;
    EXPECT_EQ(Named("Smoke")->GetComponent<engine::ParticleSystem>()->main.duration, 2.0f);
  }
}

TEST_F(SceneReader, TheEventsFixtureBindsEveryModeAndSkipsWhatItCannotRead) {
  ASSERT_TRUE(SD::DeserializeScene(Fixture("corpus/events.json"), true));
  ASSERT_TRUE(engine::Player::RunUntil([] { return !SD::IsLoading(); }, 10));
  SceneObject* button = Named("Button");
  SceneObject* target = Named("Target");
  ASSERT_TRUE(button && target);
  std::vector<Pinger*> targets = target->GetComponents<Pinger>();
  ASSERT_EQ(targets.size(), 2u);
  Pinger* receiver = targets[0];
  EXPECT_EQ(targets[1]->label, "broken event kept");
  // An event that cannot be read costs only its listeners; the component stays and its label is
  // still filled in.
  EXPECT_EQ(targets[1]->onClick.listenerCount(), 0u);
  SceneObject* other = SceneObject::Create("Other", button->transform());
  // Takes the first place before the event fires, so that the index 0 expected of the target below
  // has to come from the invoked call.
  other->transform()->SetAsFirstSibling();

  // A single Invoke runs all the bound calls. Each kind of argument is recorded in a list of its
  // own, so the exact comparisons below would also show a call made twice or with the wrong value.
  button->GetComponent<Pinger>()->onClick.Invoke();
  EXPECT_EQ(receiver->pings, 1);
  EXPECT_EQ(receiver->objects, (std::vector<engine::Object*>{button}));
  EXPECT_EQ(receiver->ints, (std::vector<int32_t>{7}));
  EXPECT_EQ(receiver->floats, (std::vector<float>{2.5f}));
  EXPECT_EQ(receiver->texts, (std::vector<std::string>{"text"}));
  EXPECT_TRUE(target->activeSelf());
  EXPECT_EQ(target->transform()->GetSiblingIndex(), 0);  // the transform call
  // A scene-object entry among the components is still a scene object.
  EXPECT_NE(Named("From components"), nullptr);
}

}  // namespace
}  // namespace scenetest

// Small scenes written and read back, at once and time-sliced.
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/rect/RectTransform.h"
#include "tests/core/format/scene/SceneTest.h"
#include "tests/core/format/scene/SceneTestTypes.h"

namespace scenetest {
namespace {

using engine::Json;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

// The tolerance applies to each component and absorbs rounding from composing poses and from
// writing numbers as text. A NaN makes its comparison false, so it counts as different.
bool Near(const Vector3& a, const Vector3& b) {
  return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f;
}

// Compares rotations by the angle between them, so two results that turn an object the same way
// need not agree component by component.
bool Near(const Quaternion& a, const Quaternion& b) {
  return Quaternion::Angle(a, b) < 0.01f;
}

// Every scene object, active or not, by name.
SceneObject* Named(const std::string& name) {
  // The flag `true` brings in inactive objects, which the "Hidden" object of the pose test depends
  // on. The first match wins, so a test has to give its objects distinct names.
  for (SceneObject* object : engine::FindObjectsOfType<SceneObject>(true)) {
    if (object->name() == name) return object;
  }
  // Null means that no object has the name; several tests assert on the pointer before using it.
  return nullptr;
}

template <class T>
std::vector<T*> All() {
  return engine::FindObjectsOfType<T>(true);
}

// Reads a document into a fresh world, at once or time-sliced.
class RoundTrip : public SceneTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool timeSliced() const { return GetParam(); }

  // Resets the world before reading, so the objects a test built are not to be used afterwards:
  // expected values are copied out first. The ASSERT macros need a function returning void and
  // leave only this function, so a calling test carries on after a failure here.
  void ReadBack(const std::string& text) {
    engine::Engine::Reset();
    ResetSceneState();
    ASSERT_TRUE(SD::DeserializeScene(text, timeSliced()));
    if (timeSliced()) {
      // In time-sliced mode the call returns while loading is still under way, and the player has
      // to run before anything can be checked. The bound of 100 turns a reader that never finishes
      // into a failure instead of a hang.
      EXPECT_TRUE(SD::IsLoading());
      ASSERT_TRUE(engine::Player::RunUntil([] { return !SD::IsLoading(); }, 100));
    }
    EXPECT_FALSE(SD::IsLoading());
    // Both modes run one more frame, so the tests see the world after a frame has passed since
    // loading ended.
    RunFrames(1);
  }

  // Any error the writer reports fails the test with its path, but without stopping it: the text
  // is still returned.
  static std::string WriteActiveScene() {
    std::vector<engine::SerialError> errors;
    std::string text = SD::SerializeScene(engine::SceneManager::GetActiveScene(), &errors);
    for (const engine::SerialError& e : errors)
      ADD_FAILURE() << e.path << ": " << e.message;
    return text;
  }
};

// Moves, turns and scales the parent so that a mix-up of local and world values would show. First
// sits at local (0, 1, 0); the scale of 2 makes that 2 up, the turn about y leaves it alone, and
// the position (1, 2, 3) brings it to (1, 4, 3).
TEST_P(RoundTrip, ParentAndChildKeepTheirPosesOrderAndFlags) {
  SceneObject* root = SceneObject::Create("Root");
  root->transform()->position(Vector3(1, 2, 3));
  root->transform()->rotation(Quaternion::Euler(0, 90, 0));
  root->transform()->localScale(Vector3(2, 2, 2));
  SceneObject* first = SceneObject::Create("First", root->transform());
  first->transform()->localPosition(Vector3(0, 1, 0));
  first->transform()->localRotation(Quaternion::Euler(30, 0, 0));
  first->tag("Valve");
  first->layer(8);
  SceneObject* second = SceneObject::Create("Second", root->transform());
  second->transform()->localScale(Vector3(0.5f, 1, 1));
  SceneObject* hidden = SceneObject::Create("Hidden", first->transform());
  hidden->SetActive(false);
  // World poses are taken while the original objects exist. Comparing them later checks the whole
  // chain of parents, not just the local values.
  const Vector3 firstPosition = first->transform()->position();
  const Quaternion firstRotation = first->transform()->rotation();
  const Vector3 hiddenPosition = hidden->transform()->position();

  ReadBack(WriteActiveScene());

  SceneObject* rootCopy = Named("Root");
  SceneObject* firstCopy = Named("First");
  SceneObject* secondCopy = Named("Second");
  SceneObject* hiddenCopy = Named("Hidden");
  ASSERT_TRUE(rootCopy && firstCopy && secondCopy && hiddenCopy);
  EXPECT_EQ(firstCopy->transform()->parent(), rootCopy->transform());
  EXPECT_EQ(secondCopy->transform()->parent(), rootCopy->transform());
  EXPECT_EQ(hiddenCopy->transform()->parent(), firstCopy->transform());
  // Sibling order has to follow the order in which the children were created under Root.
  EXPECT_EQ(firstCopy->transform()->GetSiblingIndex(), 0);
  EXPECT_EQ(secondCopy->transform()->GetSiblingIndex(), 1);
  EXPECT_TRUE(Near(rootCopy->transform()->position(), Vector3(1, 2, 3)));
  EXPECT_TRUE(Near(rootCopy->transform()->localScale(), Vector3(2, 2, 2)));
  EXPECT_TRUE(Near(firstCopy->transform()->position(), firstPosition));
  EXPECT_TRUE(Near(firstCopy->transform()->rotation(), firstRotation));
  EXPECT_TRUE(Near(secondCopy->transform()->localScale(), Vector3(0.5f, 1, 1)));
  EXPECT_TRUE(Near(hiddenCopy->transform()->position(), hiddenPosition));
  EXPECT_EQ(firstCopy->tag(), "Valve");
  EXPECT_EQ(firstCopy->layer(), 8);
  // The inactive flag belongs to Hidden alone and must not spread to its parent.
  EXPECT_TRUE(firstCopy->activeSelf());
  EXPECT_FALSE(hiddenCopy->activeSelf());
  // Only the objects of the document, the reader's own object gone.
  EXPECT_EQ(All<SceneObject>().size(), timeSliced() ? 4u : 5u);  // at once: the bundle wait
}

// The two Pingers refer to each other, so the writer has to break the cycle with a reference, and
// the reader has to join both ends to the same two objects.
TEST_P(RoundTrip, ComponentsKeepTheirReferencesToEachOther) {
  SceneObject* lamp = SceneObject::Create("Lamp");
  auto* light = lamp->AddComponent<engine::Light>();
  light->type = engine::LightType::Spot;
  light->range = 7.5f;
  light->color = engine::Color(1, 0.5f, 0.25f, 1);
  SceneObject* panel = SceneObject::Create("Panel");
  SceneObject* knob = SceneObject::Create("Knob", panel->transform());
  auto* a = panel->AddComponent<Pinger>();
  auto* b = knob->AddComponent<Pinger>();
  a->light = light;
  a->other = knob;
  a->anchor = knob->transform();
  a->partner = b;  // written in full inside `a`, referenced later in the list
  a->mask = engine::LayerMask(768);
  a->label = "main";
  a->settings.limit = 9;
  b->partner = a;
  // Only one of the two is disabled, so a reader that gave both the same state would fail one of
  // the checks below.
  b->enabled(false);
  auto* body = knob->AddComponent<engine::Rigidbody>();
  body->mass = 3.0f;
  knob->AddComponent<engine::BoxCollider>()->size = Vector3(1, 2, 3);

  const std::string text = WriteActiveScene();
  // The parsed text is kept because the last checks look at the written form, not at the world
  // read from it.
  const Json document = Parse(text);
  ReadBack(text);

  SceneObject* panelCopy = Named("Panel");
  SceneObject* knobCopy = Named("Knob");
  ASSERT_TRUE(panelCopy && knobCopy);
  auto* aCopy = panelCopy->GetComponent<Pinger>();
  // The knob's Pinger appears in full inside its partner and again in the component list. A reader
  // that created one for each appearance would leave two here.
  ASSERT_EQ(knobCopy->GetComponents<Pinger>().size(), 1u);
  auto* bCopy = knobCopy->GetComponent<Pinger>();
  ASSERT_TRUE(aCopy && bCopy);
  // Pointers are compared, not contents: the reference has to lead to the very component in the
  // new world, not to an equal copy.
  EXPECT_EQ(aCopy->light.get(), Named("Lamp")->GetComponent<engine::Light>());
  EXPECT_EQ(aCopy->other.get(), knobCopy);
  EXPECT_EQ(aCopy->anchor.get(), knobCopy->transform());
  EXPECT_EQ(aCopy->partner.get(), bCopy);
  EXPECT_EQ(bCopy->partner.get(), aCopy);
  EXPECT_EQ(aCopy->mask.value, 768);
  EXPECT_EQ(aCopy->label, "main");
  EXPECT_EQ(aCopy->settings.limit, 9);
  EXPECT_FALSE(bCopy->enabled());
  EXPECT_TRUE(aCopy->enabled());
  ASSERT_EQ(knobCopy->GetComponents<engine::Rigidbody>().size(), 1u);
  EXPECT_EQ(knobCopy->GetComponent<engine::Rigidbody>()->mass, 3.0f);
  EXPECT_TRUE(Near(knobCopy->GetComponent<engine::BoxCollider>()->size, Vector3(1, 2, 3)));
  auto* lightCopy = Named("Lamp")->GetComponent<engine::Light>();
  EXPECT_EQ(lightCopy->type, engine::LightType::Spot);
  // 7.5 and 0.5 have exact binary forms, so plain equality is enough.
  EXPECT_EQ(lightCopy->range, 7.5f);
  EXPECT_EQ(lightCopy->color.g, 0.5f);

  // The written forms of the special members.
  const Json& entry = document["components"]["$values"][1];
  // Entry 1 is the panel's Pinger. Game objects stand in creation order, Lamp 0, Panel 1 and Knob
  // 2, which gives the indexes used below.
  ASSERT_EQ(entry["$type"], "Tests.Pinger, Tests");
  EXPECT_EQ(entry["mask"], (Json{{"value", 768}}));
  // A transform is referenced by the "id" inside its object's transform record, whereas a game
  // object is referenced by its own "$id".
  EXPECT_EQ(entry["anchor"],
            (Json{{"$ref", document["gameObjects"]["$values"][2]["transform"]["id"]}}));
  EXPECT_EQ(entry["gameObject"], (Json{{"$ref", document["gameObjects"]["$values"][1]["$id"]}}));
  EXPECT_EQ(entry["partner"]["$type"], "Tests.Pinger, Tests");  // in full, the first time
}

// Particle systems have a list of their own in the document. The component list must stay empty,
// or the same system would be described twice.
TEST_P(RoundTrip, ParticleSystemModulesComeBackMemberByMember) {
  SceneObject* smoke = SceneObject::Create("Smoke");
  auto* particles = smoke->AddComponent<engine::ParticleSystem>();
  particles->main.duration = 2.5f;
  particles->main.startColor = engine::Color(0.2f, 0.3f, 0.4f, 1);
  particles->main.maxParticles = 77;
  particles->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  particles->emission.rateOverTime = 3.0f;
  const std::string text = WriteActiveScene();
  EXPECT_EQ(Parse(text)["particleSystems"]["$values"].size(), 1u);
  EXPECT_TRUE(Parse(text)["components"]["$values"].empty());

  ReadBack(text);
  auto* copy = Named("Smoke")->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(copy, nullptr);
  // Exactly one system may come back, so the reader must not add a second beside it.
  EXPECT_EQ(Named("Smoke")->GetComponents<engine::ParticleSystem>().size(), 1u);
  EXPECT_EQ(copy->main.duration, 2.5f);
  // 0.4f has no exact binary form, so this equality holds only if the text keeps enough digits to
  // restore the same float.
  EXPECT_EQ(copy->main.startColor.b, 0.4f);
  EXPECT_EQ(copy->main.maxParticles, 77);
  EXPECT_EQ(copy->main.simulationSpace, engine::ParticleSystemSimulationSpace::World);
  EXPECT_EQ(copy->emission.rateOverTime, 3.0f);
}

// The panel's anchors lie apart on both axes, spanning 400 by 150 of the 400 by 300 canvas, and
// its size delta is a negative inset from that span.
TEST_P(RoundTrip, RectTransformsKeepTheirGeometryAndPlace) {
  SceneObject* canvas = SceneObject::Create("Canvas");
  auto* canvasRect = canvas->AddComponent<engine::RectTransform>();
  canvasRect->sizeDelta(engine::Vector2(400, 300));
  canvasRect->position(Vector3(10, 20, 0));
  SceneObject* panel = SceneObject::Create("Panel", canvas->transform());
  auto* rect = panel->AddComponent<engine::RectTransform>();
  rect->anchorMin(engine::Vector2(0, 0));
  rect->anchorMax(engine::Vector2(1, 0.5f));
  rect->pivot(engine::Vector2(0, 1));
  rect->sizeDelta(engine::Vector2(-20, -10));
  rect->anchoredPosition(engine::Vector2(5, -5));
  // The world position depends on the parent, anchors, pivot and anchored position together, so
  // one comparison later covers how they combine.
  const Vector3 position = rect->position();
  const std::string text = WriteActiveScene();
  const Json document = Parse(text);
  const Json& written = document["gameObjects"]["$values"][1]["transform"];
  // Looks for the type name as a part of the string, so the test does not depend on what surrounds
  // it.
  EXPECT_NE(written["type"].get<std::string>().find("RectTransform"), std::string::npos);
  // The written "size" is the size delta, negative values included, not the resulting width and
  // height.
  EXPECT_EQ(written["size"], (Json{{"x", -20.0}, {"y", -10.0}}));

  ReadBack(text);
  // The cast gives null for any other kind of transform, so the next line proves that the panel
  // got a rectangle transform back.
  auto* copy = dynamic_cast<engine::RectTransform*>(Named("Panel")->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), Named("Canvas")->transform());
  EXPECT_EQ(copy->anchorMax().y, 0.5f);
  EXPECT_EQ(copy->pivot().y, 1.0f);
  EXPECT_EQ(copy->sizeDelta().x, -20.0f);
  EXPECT_EQ(copy->sizeDelta().y, -10.0f);
  EXPECT_TRUE(Near(copy->position(), position));
  EXPECT_NEAR(copy->anchoredPosition().x, 5.0f, 1e-4f);
}

// An empty scene must still give a document with an empty object list that both readers accept.
TEST_P(RoundTrip, AnEmptySceneReadsAsNothing) {
  const std::string text = WriteActiveScene();
  EXPECT_EQ(Parse(text)["gameObjects"]["$values"].size(), 0u);
  ReadBack(text);
  // The at-once reader leaves one object of its own, the same extra one that makes 5 out of 4 in
  // the pose test.
  EXPECT_EQ(All<SceneObject>().size(), timeSliced() ? 0u : 1u);
}

// Runs every test above once per reader.
INSTANTIATE_TEST_SUITE_P(Readers, RoundTrip, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // The returned text ends the test's name, as in
                           // Readers/RoundTrip.AnEmptySceneReadsAsNothing/AtOnce; Google Test
                           // would otherwise use the parameter's index.
                           return info.param ? "TimeSliced" : "AtOnce";
                         });

}  // namespace
}  // namespace scenetest

#include "engine/core/ObjectTable.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "tests/engine/core/EngineTest.h"

namespace engine::testing {
namespace {

class ObjectTest : public EngineTest {};

class Marker {
 public:
  virtual ~Marker() = default;
};
class Marked : public Behaviour, public Marker {};

TEST_F(ObjectTest, DestroyImmediateReadsNullAtOnceForEveryHandle) {
  SceneObject* parent = SceneObject::Create("parent");
  SceneObject* child = SceneObject::Create("child", parent->transform());
  auto* marked = child->AddComponent<Marked>();
  Ref<SceneObject> parentRef = parent;
  Ref<SceneObject> childRef = child;
  Ref<Behaviour> asBehaviour = marked;
  Ref<Marker> asInterface = marked;  // a handle through an interface
  Ref<Transform> transformRef = child->transform();
  ASSERT_TRUE(asInterface);

  Object::DestroyImmediate(parent);

  EXPECT_EQ(parentRef, nullptr);
  EXPECT_EQ(childRef, nullptr);
  EXPECT_EQ(asBehaviour, nullptr);
  EXPECT_EQ(asInterface, nullptr);
  EXPECT_EQ(transformRef, nullptr);
  EXPECT_FALSE(asInterface);
  EXPECT_EQ(asBehaviour.get(), nullptr);
  // The memory is still there until the end of the frame: the raw pointer may be asked.
  EXPECT_FALSE(child->alive());
}

TEST_F(ObjectTest, RefsCompareByObjectAndConvertAlongTheHierarchy) {
  auto* marked = SceneObject::Create("a")->AddComponent<Marked>();
  auto* other = SceneObject::Create("b")->AddComponent<Marked>();
  Ref<Marked> ref = marked;
  Ref<Behaviour> asBase = ref;  // derived to base
  Ref<Component> asComponent = marked;
  EXPECT_TRUE(asBase == ref);
  EXPECT_TRUE(asComponent == asBase);
  EXPECT_TRUE(ref == marked);
  EXPECT_FALSE(ref == other);
  EXPECT_EQ(asComponent.As<Marked>().get(), marked);
  EXPECT_EQ(asComponent.As<Transform>(), nullptr);
  Ref<Marked> empty;
  EXPECT_TRUE(empty == nullptr);
  Object::DestroyImmediate(other);
  Ref<Marked> dead = other;  // a handle made from a destroyed object reads null too
  EXPECT_TRUE(dead == empty);
}

TEST_F(ObjectTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  Ref<SceneObject> a = SceneObject::Create("a");
  Object::Destroy(a.get());
  EXPECT_TRUE(a);  // still alive within the frame
  Player::Frame();
  EXPECT_FALSE(a);
}

TEST_F(ObjectTest, DelayedDestroyWaitsForScaledTime) {
  Ref<SceneObject> a = SceneObject::Create("a");
  Object::Destroy(a.get(), 0.5f);
  // 0.5 s at 1/60 s per frame: alive through frame 29, gone at the end of frame 30.
  Player::Run(29);
  EXPECT_TRUE(a);
  Player::Frame();
  EXPECT_FALSE(a);
}

// A behaviour that destroys its own object from Update and goes on touching itself.
class SelfDestroyer : public Behaviour {
 public:
  void Update() override {
    Object::DestroyImmediate(sceneObject());
    touched = name().size() + static_cast<size_t>(enabled());
  }
  size_t touched = 0;
};

TEST_F(ObjectTest, ObjectDestroyingItselfMayFinishItsCall) {
  Ref<SelfDestroyer> s = SceneObject::Create("self")->AddComponent<SelfDestroyer>();
  Player::Frame();  // under the address sanitizer, a use after free would fail here
  EXPECT_FALSE(s);
}

TEST_F(ObjectTest, TransformCannotBeDestroyedAlone) {
  SceneObject* a = SceneObject::Create("a");
  Object::DestroyImmediate(a->transform());
  EXPECT_TRUE(a->transform()->alive());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "transform cannot be destroyed"));
}

TEST_F(ObjectTest, InstanceIdsAreUniqueAndFoundUntilDestroyed) {
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b");
  EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
  EXPECT_NE(a->GetInstanceID(), a->transform()->GetInstanceID());
  EXPECT_EQ(ObjectTable::Current().Find(a->GetInstanceID()), a);
  const int32_t id = a->GetInstanceID();
  Object::DestroyImmediate(a);
  EXPECT_EQ(ObjectTable::Current().Find(id), nullptr);
}

TEST_F(ObjectTest, ResetDestroysEveryObjectAndRestartsTheWorld) {
  Ref<SceneObject> a = SceneObject::Create("a");
  Ref<Recorder> r = a->AddComponent<QuietRecorder>();
  Player::Run(3);
  Engine::Reset();
  EXPECT_FALSE(a);
  EXPECT_FALSE(r);
  EXPECT_EQ(Journal().back(), "a.OnDestroy");
  EXPECT_EQ(ObjectTable::Current().liveCount(), 0u);
  EXPECT_EQ(Time::frameCount(), 0);
}

TEST_F(ObjectTest, ComponentNameIsItsObjectName) {
  SceneObject* a = SceneObject::Create("first");
  auto* r = a->AddComponent<QuietRecorder>();
  r->name("second");
  EXPECT_EQ(a->name(), "second");
  EXPECT_EQ(a->transform()->name(), "second");
}

}  // namespace
}  // namespace engine::testing

/*
 * Checks small helpers for arrays, strings, callbacks, vectors and scene objects, mostly at their
 * edges. The array helpers accept a reference or a pointer, and a null pointer stands for a
 * missing array. The first tests need no engine and use plain values. The later ones build small
 * trees of scene objects in an engine fixture and place markers, colliders or canvases on them, so
 * that each check shows which object a search or a change has reached.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ActionExtension.h"
#include "core/ArrayExtensions.h"
#include "core/Extensions.h"
#include "core/GenericHierarchy.h"
#include "core/SceneObjectExtension.h"
#include "core/StringExtensions.h"
#include "core/TransformExtension.h"
#include "engine/core/Layers.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/canvas/Canvas.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

using engine::SceneObject;
using engine::Vector3;
using Ints = std::vector<int>;

// The error text of an argument error, or "" when none is thrown.
template <class F>
std::string ArgumentErrorOf(F&& f) {
  // Catches nothing but ArgumentError; an exception of another type passes through and fails the
  // calling test. An empty result therefore means that no argument error came, not that some other
  // error was hidden.
  try {
    f();
  } catch (const ArgumentError& e) {
    return e.what();
  }
  return {};
}

TEST(ArrayExtensionsTest, ChangesReturnNewArraysAndLeaveTheGivenOneAlone) {
  const Ints three = {1, 2, 3};
  struct Case {
    std::string name;
    Ints result;
    Ints expected;
  };
  // The calls run while the table is being built, so all results exist before the first
  // comparison. Calls given a bare nullptr have to name <int>, since the element type cannot be
  // deduced from it. Remove takes out just the first equal item: {5, 6, 5} without 5 is {6, 5}.
  const std::vector<Case> cases = {
      {"Add item", ArrayExtensions::Add(three, 4), {1, 2, 3, 4}},
      {"Add to missing", ArrayExtensions::Add<int>(nullptr, 4), {4}},
      {"Add items", ArrayExtensions::Add(three, Ints{7, 8}), {1, 2, 3, 7, 8}},
      {"Add items to missing",
       ArrayExtensions::Add(static_cast<const Ints*>(nullptr), &three),
       {1, 2, 3}},
      {"RemoveAt", ArrayExtensions::RemoveAt(three, 1), {1, 3}},
      {"Remove first equal", ArrayExtensions::Remove(Ints{5, 6, 5}, 5), {6, 5}},
      {"Remove absent", ArrayExtensions::Remove(three, 9), {1, 2, 3}},
      {"Remove from missing", ArrayExtensions::Remove<int>(nullptr, 1), {}},
      {"Insert at 0", ArrayExtensions::Insert(three, 0, 0), {0, 1, 2, 3}},
      {"Insert at the length appends", ArrayExtensions::Insert(three, 3, 9), {1, 2, 3, 9}},
      {"Insert into missing", ArrayExtensions::Insert<int>(nullptr, 0, 9), {9}},
      {"Clear", ArrayExtensions::Clear(three), {}},
      {"GetInitializedArray", ArrayExtensions::GetInitializedArray(3, 7), {7, 7, 7}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, c.expected) << c.name;
  }
  // The cases built from this array all read the same object, so a helper that worked in place
  // would show up here.
  EXPECT_EQ(three, (Ints{1, 2, 3}));
}

TEST(ArrayExtensionsTest, EdgesThrowTheNamedErrors) {
  const Ints empty;
  const Ints one = {42};
  EXPECT_EQ(ArrayExtensions::Last(one), 42);
  EXPECT_EQ(ArrayExtensions::First(one), 42);
  EXPECT_EQ(ArgumentErrorOf([&] { ArrayExtensions::Last(empty); }), "Array is null or empty");
  EXPECT_EQ(ArgumentErrorOf([&] { ArrayExtensions::First<int>(nullptr); }),
            "Array is null or empty");
  // The two arguments are treated differently: a missing array to add to counts as empty, but
  // missing items are an error. The cast makes the null a pointer to an array, which selects the
  // overload that adds several items.
  EXPECT_EQ(ArgumentErrorOf([&] { ArrayExtensions::Add(&one, static_cast<const Ints*>(nullptr)); }),
            "Added item is null");
  // Insert accepts 0 up to the length, so for one element index 1 would append and 2 is too far.
  // RemoveAt needs an existing element and stops at length - 1; a missing array has none, so even
  // index 0 throws.
  EXPECT_THROW(ArrayExtensions::Insert(one, 2, 0), std::out_of_range) << "length + 1";
  EXPECT_THROW(ArrayExtensions::Insert(one, -1, 0), std::out_of_range);
  EXPECT_THROW(ArrayExtensions::RemoveAt(one, 1), std::out_of_range);
  EXPECT_THROW(ArrayExtensions::RemoveAt<int>(nullptr, 0), std::out_of_range);
  EXPECT_THROW(ArrayExtensions::GetInitializedArray(-1, 0), std::invalid_argument);

  // The queries do not throw on a missing array: it counts as empty and contains nothing.
  EXPECT_TRUE(ArrayExtensions::IsNullOrEmpty<int>(nullptr));
  EXPECT_TRUE(ArrayExtensions::IsNullOrEmpty(empty));
  EXPECT_FALSE(ArrayExtensions::Contains<int>(nullptr, 1));
  EXPECT_TRUE(ArrayExtensions::Contains(one, 42));
  EXPECT_TRUE(ListExtensions::IsNullOrEmpty<int>(nullptr));
  EXPECT_FALSE(ListExtensions::IsNullOrEmpty(one));
}

TEST(StringExtensionsTest, AllIndicesOfFindsNonOverlappingMatches) {
  struct Case {
    const char* str;
    const char* value;
    std::vector<int32_t> indices;
  };
  // The search goes on after the end of each match. In "aaaa" the match at 0 covers two
  // characters, so the next one is found at 2 and the overlapping one at 1 is skipped. Case
  // matters, so "C" is not found in "abc".
  const std::vector<Case> cases = {
      {"abcabc", "bc", {1, 4}}, {"aaaa", "aa", {0, 2}}, {"abc", "C", {}}, {"", "a", {}},
      {"aaa", "aaa", {0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringExtensions::AllIndicesOf(c.str, c.value), c.indices)
        << c.str << " / " << c.value;
  }
  // Written as try and catch because both the message and the parameter name are checked.
  // ADD_FAILURE is needed, or the test would pass when nothing is thrown.
  try {
    StringExtensions::AllIndicesOf("abc", "");
    ADD_FAILURE() << "an empty value must fail";
  } catch (const ArgumentError& e) {
    EXPECT_STREQ(e.what(), "the string to find may not be empty");
    EXPECT_EQ(e.paramName(), "value");
  }
  const std::string* missing = nullptr;
  EXPECT_TRUE(StringExtensions::IsNullOrEmpty(missing));
  EXPECT_TRUE(StringExtensions::IsNullOrEmpty(""));
}

TEST(CallbackExtensionsTest, MissingCallbacksDoNothingAndMissingFunctionsGiveTheDefault) {
  int calls = 0;
  // The empty delegate is ignored, the second adds 1 and the third passes on its argument 10,
  // which makes 11.
  ActionExtension::InvokeIfNotNull(engine::Delegate<>());
  ActionExtension::InvokeIfNotNull(engine::Delegate<>([&] { ++calls; }));
  ActionExtension::InvokeIfNotNull(engine::Delegate<int>([&](int v) { calls += v; }), 10);
  EXPECT_EQ(calls, 11);
  // Calling an empty std::function directly would throw std::bad_function_call; the helper returns
  // the default value of the result type instead, 0 for int.
  EXPECT_EQ(FuncExtension::InvokeIfNotNull(std::function<int()>()), 0);
  EXPECT_EQ(FuncExtension::InvokeIfNotNull(std::function<std::string()>([] { return "x"; })), "x");
  // To2D drops z, and To3D fills it with 0, so going there and back loses the depth.
  EXPECT_EQ(Extensions::To2D(Vector3(1, 2, 3)), engine::Vector2(1, 2));
  EXPECT_EQ(Extensions::To3D(engine::Vector2(1, 2)), Vector3(1, 2, 0));

  GenericHierarchy<std::string> root("root");
  EXPECT_TRUE(root.children.empty());
}

// A marker component for the lookups.
class Marker : public engine::Behaviour {};

class SceneObjectExtensionTest : public engine::testing::EngineTest {};

TEST_F(SceneObjectExtensionTest, GetChildByNameSearchesInactiveObjectsDepthFirst) {
  // Two objects are called "Target". Depth first, the search goes down through Branch and meets
  // the deeper one before the one directly under Root; a search level by level would return the
  // other. Branch is inactive, so the result also shows that inactive objects are not skipped.
  SceneObject* root = SceneObject::Create("Root");
  SceneObject* branch = SceneObject::Create("Branch", root->transform());
  SceneObject* deep = SceneObject::Create("Target", branch->transform());
  SceneObject* shallow = SceneObject::Create("Target", root->transform());
  deep->AddComponent<Marker>();
  shallow->AddComponent<Marker>();
  branch->SetActive(false);

  EXPECT_EQ(SceneObjectExtension::GetChildByName<Marker>(root, "Target"),
            deep->GetComponent<Marker>())
      << "the first in depth-first order, though under an inactive object";
  // The name is compared with case, so "target" matches neither object.
  EXPECT_EQ(SceneObjectExtension::GetChildByName<Marker>(root, "target"), nullptr);
  EXPECT_EQ(ComponentExtension::GetChildByName<Marker>(root->transform(), "Branch"), nullptr)
      << "Branch carries no Marker";

  // Root has no Marker yet, so the first call adds one. Further calls return that same component,
  // whether they start from the scene object or from a behaviour on it.
  auto* made = SceneObjectExtension::GetAddComponent<Marker>(root);
  EXPECT_EQ(SceneObjectExtension::GetAddComponent<Marker>(root), made);
  EXPECT_EQ(BehaviourExtension::GetAddComponent<Marker>(made), made);
}

TEST_F(SceneObjectExtensionTest, CollidersUnderInactiveObjectsKeepTheirState) {
  SceneObject* root = SceneObject::Create("Root");
  SceneObject* activeChild = SceneObject::Create("Active", root->transform());
  SceneObject* inactiveChild = SceneObject::Create("Inactive", root->transform());
  auto* own = root->AddComponent<engine::BoxCollider>();
  auto* active = activeChild->AddComponent<engine::BoxCollider>();
  auto* inactive = inactiveChild->AddComponent<engine::BoxCollider>();
  // Switching the object off does not change the collider's own enabled flag, so the flag can
  // still show below whether a helper has touched it.
  inactiveChild->SetActive(false);

  SceneObjectExtensions::SetAllColliders(root, false);
  EXPECT_FALSE(own->enabled());
  EXPECT_TRUE(active->enabled()) << "descendants untouched";

  // The search for child colliders passes over inactive objects. A collider below one keeps its
  // old setting and will have it when the object is switched on again.
  SceneObjectExtensions::SetAllCollidersAndChildColliders(root, false);
  EXPECT_FALSE(active->enabled());
  EXPECT_TRUE(inactive->enabled());
}

TEST_F(SceneObjectExtensionTest, SetLayerRecursivelyReachesInactiveDescendants) {
  // The layer is looked up by name, so the name has to be registered before SetLayerRecursively is
  // called.
  engine::Layers::SetLayerName(9, "ProbeTools");
  SceneObject* root = SceneObject::Create("Root");
  SceneObject* child = SceneObject::Create("Child", root->transform());
  child->SetActive(false);
  SceneObjectExtension::SetLayerRecursively(root, "ProbeTools");
  EXPECT_EQ(root->layer(), 9);
  EXPECT_EQ(child->layer(), 9);

  // An unknown name is reported in the log and the layers stay as they were, here 9.
  SceneObjectExtension::SetLayerRecursively(root, "NoSuchLayer");
  EXPECT_EQ(child->layer(), 9);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NoSuchLayer"));
}

TEST_F(SceneObjectExtensionTest, FindGivesNoneForAMissingRoute) {
  SceneObject* root = SceneObject::Create("Root");
  SceneObject* a = SceneObject::Create("A", root->transform());
  SceneObject* b = SceneObject::Create("B", a->transform());
  b->AddComponent<Marker>();

  // Find writes its result into this variable, so it must not be null at the start. Otherwise the
  // first check could not tell a found component from an untouched variable.
  Marker* child = root->AddComponent<Marker>();
  TransformExtensions::Find(root->transform(), child, "A/B");
  EXPECT_EQ(child, b->GetComponent<Marker>());
  // The route breaks at C, which does not exist under A. The Marker found before is overwritten
  // with null, so callers cannot go on using an old result.
  TransformExtensions::Find(root->transform(), child, "A/C/D");
  EXPECT_EQ(child, nullptr);
  TransformExtensions::Find(root->transform(), child, "A");
  EXPECT_EQ(child, nullptr) << "A carries no Marker";
}

TEST_F(SceneObjectExtensionTest, TransferTransformCopiesLocalPositionWorldRotationLocalScale) {
  SceneObject* parentA = SceneObject::Create("ParentA");
  SceneObject* parentB = SceneObject::Create("ParentB");
  // The parents are turned differently, which makes local and world rotation differ. Copying the
  // local rotation would leave the destination tilted by its own parent, and the angle check below
  // would fail.
  parentA->transform()->position(Vector3(10, 0, 0));
  parentA->transform()->rotation(engine::Quaternion::Euler(0, 90, 0));
  parentB->transform()->rotation(engine::Quaternion::Euler(30, 0, 0));
  SceneObject* source = SceneObject::Create("Source", parentA->transform());
  SceneObject* destination = SceneObject::Create("Destination", parentB->transform());
  source->transform()->localPosition(Vector3(1, 2, 3));
  source->transform()->localRotation(engine::Quaternion::Euler(0, 0, 45));
  source->transform()->localScale(Vector3(2, 2, 2));

  TransformExtensions::TransferTransform(destination->transform(), source->transform());

  // Position is copied as local numbers, so the two objects do not end up at the same place in the
  // world: the source's parent stands at x = 10.
  EXPECT_EQ(destination->transform()->localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(destination->transform()->localScale(), Vector3(2, 2, 2));
  // Compares the angle between the rotations, because the destination's world rotation is worked
  // out through its parent and can differ by rounding.
  const float angle = engine::Quaternion::Angle(destination->transform()->rotation(),
                                                source->transform()->rotation());
  EXPECT_NEAR(angle, 0.0f, 1e-3f);
}

TEST_F(SceneObjectExtensionTest, SetParentAndScaleAndTheOutermostActiveCanvas) {
  SceneObject* outer = SceneObject::Create("Outer");
  outer->AddComponent<engine::Canvas>();
  SceneObject* inner = SceneObject::Create("Inner", outer->transform());
  inner->AddComponent<engine::Canvas>();
  SceneObject* leaf = SceneObject::Create("Leaf");
  leaf->transform()->position(Vector3(5, 0, 0));

  TransformExtension::SetParentAndScale(leaf->transform(), inner->transform(), Vector3(3, 3, 3));
  EXPECT_EQ(leaf->transform()->parent(), inner->transform());
  EXPECT_EQ(leaf->transform()->localPosition(), Vector3(5, 0, 0)) << "the local pose is kept";
  EXPECT_EQ(leaf->transform()->localScale(), Vector3(3, 3, 3));
  // Both Inner and Outer carry a canvas above the leaf; the search does not stop at the nearer
  // one.
  EXPECT_EQ(TransformExtension::GetRootCanvas(leaf->transform()),
            outer->GetComponent<engine::Canvas>());

  // A null parent moves the leaf to the top level, where no canvas is above it.
  TransformExtension::SetParentAndScale(leaf->transform(), nullptr, Vector3(1, 1, 1));
  EXPECT_EQ(leaf->transform()->parent(), nullptr);
  EXPECT_EQ(TransformExtension::GetRootCanvas(leaf->transform()), nullptr);
}

}  // namespace
}  // namespace Quorvanta::Tests

/*
 * Builds small object trees, records one as a JsonPrefab and applies it to another, or takes the
 * longer way through template text with WriteTemplate and LoadPrefabFromJson. Trees with equal
 * object counts are paired by position, others through their JsonObjectIdentifier texts. A hard
 * apply overwrites components the target already has; a soft one keeps their values and adds what
 * is missing. Part, Extra and DerivedPart are registered for reflection and supply the fields to
 * be copied. A record is made from the source as it stands, so each test completes its source tree
 * before constructing the JsonPrefab.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SystemModule.h"
#include "core/format/JsonPrefab.h"
#include "core/format/JsonPrefabReference.h"
#include "core/format/JsonPrefabSerializer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Player.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

using namespace Json::Prefabs;

// A template component with values and references of every kind resolution handles.
class Part : public engine::Behaviour {
 public:
  QV_CLONEABLE(Part)
  int32_t value = 0;
  std::string label;
  engine::Ref<Part> partner;
  engine::Ref<engine::SceneObject> target;
  std::vector<engine::Ref<Part>> parts;
};
class Extra : public engine::Behaviour {
 public:
  QV_CLONEABLE(Extra)
  int32_t amount = 0;
};
// Adds no field, so it differs from Part in nothing but its type, which is what the exact-type
// test needs.
class DerivedPart : public Part {
 public:
  QV_CLONEABLE(DerivedPart)
};

QV_REGISTER_TYPES(PrefabTestTypes) {
  engine::RegisterClass<Part>("PrefabTests.Part", "Tests", registry)
      .Base<engine::Behaviour>()
      .Field("value", &Part::value)
      .Field("label", &Part::label)
      .Field("partner", &Part::partner)
      .Field("target", &Part::target)
      .Field("parts", &Part::parts);
  engine::RegisterClass<Extra>("PrefabTests.Extra", "Tests", registry)
      .Base<engine::Behaviour>()
      .Field("amount", &Extra::amount);
  engine::RegisterClass<DerivedPart>("PrefabTests.DerivedPart", "Tests", registry).Base<Part>();
}

class JsonPrefabTest : public engine::testing::EngineTest {
 protected:
  // An object with an identifier text (none when empty) under `parent`.
  static engine::SceneObject* Object(const std::string& name, const std::string& id,
                                     engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = parent ? engine::SceneObject::Create(name, parent->transform())
                                    : engine::SceneObject::Create(name);
    if (!id.empty()) o->AddComponent<JsonObjectIdentifier>()->uniqueIdentifier = id;
    return o;
  }
  static Part* AddPart(engine::SceneObject* o, int32_t value) {
    auto* p = o->AddComponent<Part>();
    p->value = value;
    return p;
  }
  // A source template root: a reference, an identifier "root" and a Part.
  static engine::SceneObject* SourceRoot(int32_t value) {
    engine::SceneObject* root = Object("Template", "root");
    root->AddComponent<JsonPrefabReference>()->Name = "Fixture";
    AddPart(root, value);
    return root;
  }
};

TEST_F(JsonPrefabTest, EqualObjectCountsPairByPositionWhateverTheIdentifiers) {
  engine::SceneObject* source = SourceRoot(5);
  AddPart(Object("Child", "child", source), 7);
  JsonPrefab record(source);

  // Both trees have two objects, so Template pairs with Target and Child with Other, although none
  // of the identifiers agree.
  engine::SceneObject* target = Object("Target", "x");
  AddPart(target, 0);
  engine::SceneObject* targetChild = Object("Other", "y", target);
  AddPart(targetChild, 0);

  ASSERT_TRUE(record.ApplyToRoot(target, /*hard=*/true));
  EXPECT_EQ(target->GetComponent<Part>()->value, 5);
  EXPECT_EQ(targetChild->GetComponent<Part>()->value, 7);
  EXPECT_EQ(target->transform()->childCount(), 1);
  // The root takes over the template's identifier, while a child that was paired by position keeps
  // its own.
  EXPECT_EQ(targetChild->GetComponent<JsonObjectIdentifier>()->uniqueIdentifier, "y");
  EXPECT_EQ(target->GetComponent<JsonObjectIdentifier>()->uniqueIdentifier, "root");
  // The source copy goes at the end of the frame.
  engine::Player::Frame();
  EXPECT_EQ(engine::SceneObject::Find("Template"), nullptr);
}

TEST_F(JsonPrefabTest, AnExtraSourceObjectIsCreatedUnderItsParentWithItsLocalPose) {
  engine::SceneObject* source = SourceRoot(1);
  engine::SceneObject* arm = Object("Arm", "arm", source);
  arm->transform()->localPosition(engine::Vector3(1, 2, 3));
  engine::SceneObject* hand = Object("Hand", "hand", arm);
  hand->transform()->localPosition(engine::Vector3(0, 0.5f, 0));
  hand->transform()->localScale(engine::Vector3(2, 2, 2));
  AddPart(hand, 9);
  JsonPrefab record(source);

  // The target root has no identifier, and the apply still succeeds: the two roots belong together
  // without one.
  engine::SceneObject* target = Object("Target", "");
  target->transform()->position(engine::Vector3(10, 0, 0));
  // Three source objects against two here, so pairing goes by identifier: "arm" finds this object,
  // and "hand" has no partner and must be created below it.
  engine::SceneObject* targetArm = Object("Arm", "arm", target);

  // This apply is soft, yet the arm still moves to the template's local position. Keeping what
  // exists holds for component values, not for poses.
  ASSERT_TRUE(record.ApplyToRoot(target, /*hard=*/false));
  ASSERT_EQ(targetArm->transform()->childCount(), 1);
  engine::SceneObject* made = targetArm->transform()->GetChild(0)->sceneObject();
  EXPECT_EQ(made->name(), "Hand");
  // In the template the hand stands at (1, 2.5, 3) in the world, and below the moved target at
  // (11, 2.5, 3). Only its local position is the same in both, so copying a world position would
  // fail here.
  EXPECT_EQ(made->transform()->localPosition(), engine::Vector3(0, 0.5f, 0));
  EXPECT_EQ(made->transform()->localScale(), engine::Vector3(2, 2, 2));
  // The existing arm is placed like the template's, under the target.
  EXPECT_EQ(targetArm->transform()->localPosition(), engine::Vector3(1, 2, 3));
  ASSERT_NE(made->GetComponent<Part>(), nullptr);
  EXPECT_EQ(made->GetComponent<Part>()->value, 9);
}

TEST_F(JsonPrefabTest, ReferencesIntoTheTemplateAreRetargetedAndOthersCleared) {
  engine::SceneObject* outside = engine::SceneObject::Create("Outside");
  Part* outsidePart = AddPart(outside, 0);
  engine::SceneObject* source = SourceRoot(1);
  engine::SceneObject* child = Object("Child", "child", source);
  Part* childPart = AddPart(child, 2);
  Part* rootPart = source->GetComponent<Part>();
  rootPart->partner = childPart;
  rootPart->target = child;
  // The list mixes a component from inside the template with one from outside, to check that
  // entries are resolved one by one.
  rootPart->parts = {childPart, outsidePart};
  childPart->partner = outsidePart;
  childPart->target = outside;
  JsonPrefab record(source);

  engine::SceneObject* target = Object("Target", "");
  engine::SceneObject* targetChild = Object("Child", "child", target);
  Part* keptTarget = AddPart(targetChild, 0);
  // Gives the field a value of its own before the apply, so the last check can tell this value
  // from the one in the template.
  keptTarget->target = targetChild;

  ASSERT_TRUE(record.ApplyToRoot(target, /*hard=*/true));
  Part* newRootPart = target->GetComponent<Part>();
  ASSERT_NE(newRootPart, nullptr);
  // The target root had no Part and got a new one. Its partner is the very component that was on
  // the child before: a hard apply fills an existing component and does not replace it, so
  // pointers to it stay good.
  EXPECT_EQ(newRootPart->partner.get(), keptTarget);
  EXPECT_EQ(newRootPart->target.get(), targetChild);
  ASSERT_EQ(newRootPart->parts.size(), 2u);
  EXPECT_EQ(newRootPart->parts[0].get(), keptTarget);
  // An entry that cannot be resolved stays in the list as an empty reference, so the size and the
  // positions of the others do not change.
  EXPECT_EQ(newRootPart->parts[1].get(), nullptr);
  // A component outside the template becomes none; a scene object outside it keeps the
  // value the field had.
  EXPECT_EQ(keptTarget->partner.get(), nullptr);
  // The value kept is the template's, the outside object, and not the targetChild that was set
  // before the apply.
  EXPECT_EQ(keptTarget->target.get(), outside);
}

TEST_F(JsonPrefabTest, SoftApplyKeepsExistingValuesAndCreatesMissingComponents) {
  engine::SceneObject* source = SourceRoot(5);
  source->GetComponent<Part>()->label = "template";
  source->AddComponent<Extra>()->amount = 9;
  JsonPrefab record(source);

  engine::SceneObject* target = Object("Target", "");
  Part* existing = AddPart(target, 1);
  existing->label = "mine";

  ASSERT_TRUE(record.ApplyToRoot(target, /*hard=*/false));
  // The component is the same one, with its 1 and "mine" untouched by the template's 5 and
  // "template".
  EXPECT_EQ(target->GetComponent<Part>(), existing);
  EXPECT_EQ(existing->value, 1);
  EXPECT_EQ(existing->label, "mine");
  // The target had no Extra, so even a soft apply creates one, and it takes the template's 9
  // because there was no earlier value to keep. The count below guards against adding it twice.
  ASSERT_NE(target->GetComponent<Extra>(), nullptr);
  EXPECT_EQ(target->GetComponent<Extra>()->amount, 9);
  EXPECT_EQ(target->GetComponents<Extra>().size(), 1u);
}

TEST_F(JsonPrefabTest, AMissingIdentifierEndsTheApplyWithItsText) {
  engine::SceneObject* source = SourceRoot(1);
  Object("Child", "child", source);
  JsonPrefab record(source);
  engine::SceneObject* target = Object("Target", "");
  // Three target objects against two source objects force pairing by identifier. Neither stray has
  // a partner, and the error names the first of them: the apply stops there and does not collect
  // further failures.
  Object("Stray", "stray", target);
  Object("Stray2", "stray2", target);

  std::string error;
  EXPECT_FALSE(record.ApplyToRoot(target, true, &error));
  EXPECT_EQ(error, "No identifier found with id stray");
}

TEST_F(JsonPrefabTest, RecordListsRootFirstAndRegistersIdentifiers) {
  engine::SceneObject* source = SourceRoot(1);
  engine::SceneObject* child = Object("Child", "", source);
  // An inactive object is left out of the record, which is why two objects are listed below
  // although the source tree has three.
  Object("Hidden", "", source)->SetActive(false);
  // Set before the record is made, because the constructor takes the id over from the reference.
  source->GetComponent<JsonPrefabReference>()->PrefabId = "abc";
  JsonPrefab record(source);
  EXPECT_EQ(record.prefabId, "abc");
  ASSERT_EQ(record.gos.size(), 2u);
  EXPECT_EQ(record.gos[1].get(), child);
  // Recording changes the source: the child was made without an identifier component and now has
  // one, with 32 lowercase hexadecimal digits.
  const std::string& id = child->GetComponent<JsonObjectIdentifier>()->uniqueIdentifier;
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  ASSERT_FALSE(record.components.empty());
  // The reference comes first in the list. Identifier components are left out altogether, as the
  // loop below checks.
  EXPECT_NE(dynamic_cast<JsonPrefabReference*>(record.components[0].get()), nullptr);
  for (const auto& c : record.components)
    EXPECT_EQ(dynamic_cast<JsonObjectIdentifier*>(c.get()), nullptr);
}

TEST_F(JsonPrefabTest, GetCopyOfNeedsTheSameExactType) {
  engine::SceneObject* o = engine::SceneObject::Create("O");
  Part* a = AddPart(o, 1);
  Part* b = AddPart(o, 2);
  auto* derived = o->AddComponent<DerivedPart>();
  derived->value = 3;
  // A DerivedPart converts to a Part pointer, but the copy goes by the object's actual type: it
  // returns null and leaves the destination at 1. On a match it returns the destination itself,
  // now filled.
  EXPECT_EQ(JsonComponentExtensions::GetCopyOf<Part>(a, derived), nullptr);
  EXPECT_EQ(a->value, 1);
  EXPECT_EQ(JsonComponentExtensions::GetCopyOf<Part>(a, b), a);
  EXPECT_EQ(a->value, 2);
}

// Through the document: the template's text is read and applied or kept.
TEST_F(JsonPrefabTest, LoadingADocumentAppliesOrKeepsTheCopyByShouldCopy) {
  struct Case {
    const char* name;
    bool shouldCopy;
    // Misspells the member in the text, so the reader does not find it whatever the object said.
    bool dropMember;
    bool applied;
  };
  // The third case writes shouldCopy as true and then hides it. It must end like the second:
  // without the member the template is kept, not applied.
  for (const Case& c : {Case{"copy", true, false, true}, Case{"keep", false, false, false},
                        Case{"no member", true, true, false}}) {
    SCOPED_TRACE(c.name);
    engine::SceneObject* source = SourceRoot(4);
    source->GetComponent<JsonPrefabReference>()->shouldCopy = c.shouldCopy;
    std::string text = JsonPrefabSerializer::WriteTemplate(source);
    ASSERT_FALSE(text.empty());
    // The source must be gone before loading, or the search for "Template" below could find it
    // instead of a leftover copy.
    engine::Object::DestroyImmediate(source);
    if (c.dropMember) {
      const size_t at = text.find("\"shouldCopy\"");
      ASSERT_NE(at, std::string::npos);
      // The name with its two quotes is 10 + 2 = 12 characters, and the replacement is just as
      // long, so the rest of the text stays valid JSON.
      text.replace(at, 12, "\"shouldCoqy\"");
    }
    engine::SceneObject* placeholder = Object("Placeholder", "");
    // Becomes empty when the object is destroyed, so the test can ask about the placeholder even
    // where the plain pointer may no longer be used.
    engine::Ref<engine::SceneObject> held(placeholder);
    int finished = 0;
    std::string error;
    engine::SceneObject* result = JsonPrefabSerializer::LoadPrefabFromJson(
        text, placeholder, [&](JsonPrefabReference*) { ++finished; }, true, &error);
    EXPECT_EQ(error, "");
    ASSERT_NE(result, nullptr);
    engine::Player::Frame();
    // When applied, the placeholder itself comes back filled, the callback runs once and the
    // loaded copy is gone after the frame. When kept, the loaded object takes the placeholder's
    // place: the placeholder is destroyed, the loaded object is returned and the callback does not
    // run.
    if (c.applied) {
      EXPECT_EQ(result, placeholder);
      EXPECT_EQ(placeholder->GetComponent<Part>()->value, 4);
      EXPECT_EQ(finished, 1);
      EXPECT_EQ(engine::SceneObject::Find("Template"), nullptr);
    } else {
      EXPECT_FALSE(held);
      EXPECT_EQ(result->name(), "Template");
      EXPECT_EQ(result->GetComponent<Part>()->value, 4);
      EXPECT_EQ(finished, 0);
      engine::Object::DestroyImmediate(result);
    }
    // The cases share one world, so each removes its objects before the next begins. In the kept
    // cases the reference is already empty.
    if (held) engine::Object::DestroyImmediate(held.get());
  }
}

}  // namespace
}  // namespace Quorvanta::Tests

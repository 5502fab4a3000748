/*
 * Checks how property entries are looked up, replaced, removed, cloned and narrated. A bag is an
 * ordered list that may hold several entries with one key and of mixed kinds, so the bag tests
 * arrange duplicates on purpose to show which entry is taken. The clone tests change a copy and
 * look at the original to find out whether the two share storage. Bags and clones are tested
 * without the engine; narration runs in an engine fixture that puts the shared language back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeindex>

#include "core/scenario/ActivityController.h"
#include "resource_ui/PropertyDataKinds.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

// The runtime kind of the object a pointer holds.
template <class T>
std::type_index KindOf(const std::shared_ptr<T>& pointer) {
  // Binding a reference first hands typeid a plain lvalue, which for a polymorphic T gives the
  // dynamic type. The pointer must not be null.
  const T& value = *pointer;
  return typeid(value);
}

using namespace UI::ResourceUI;
namespace Ext = PropertyDataExtensions;

// Adds nothing to its base: it exists to tell a match by inheritance from a match of the exact
// kind.
class LabelledString : public StringPropertyData {
  using StringPropertyData::StringPropertyData;
};

TEST(PropertyDataTest, KeyLookupTakesTheFirstEntryAndThenChecksTheKind) {
  PropertyBag bag{std::make_shared<IntPropertyData>("k", 1),
                  std::make_shared<StringPropertyData>("k", "text"),
                  std::make_shared<LabelledString>("d", "derived")};
  // The key picks the integer entry first and the kind is checked after that, so the string stored
  // later under the same key is not found.
  EXPECT_FALSE(Ext::GetPropertyData<StringPropertyData>(bag, "k"));
  EXPECT_TRUE(Ext::GetPropertyData<StringPropertyData>(bag, "d"));
  // Getting accepts a derived kind, as the line above shows, but asking whether one is there wants
  // the exact kind.
  EXPECT_FALSE(Ext::HasPropertyData<StringPropertyData>(bag, "d"));
  EXPECT_TRUE(Ext::HasPropertyData<LabelledString>(bag));
  // Without a key the first entry of a fitting kind is taken, here the second in the bag.
  EXPECT_EQ(Ext::GetPropertyData<StringPropertyData>(bag)->key, "k");
}

TEST(PropertyDataTest, SetReplacesTheFirstInPlaceAndDeleteRemovesAll) {
  PropertyBag bag{std::make_shared<IntPropertyData>("a", 1),
                  std::make_shared<IntPropertyData>("b", 2),
                  std::make_shared<IntPropertyData>("a", 3)};
  auto replacement = std::make_shared<BoolPropertyData>("a", true);
  // The key alone decides: a bool takes the place of the integer at index 0, and the later "a"
  // keeps its 3.
  Ext::SetPropertyData(bag, replacement);
  ASSERT_EQ(bag.size(), 3u);
  EXPECT_EQ(bag[0], replacement);
  EXPECT_EQ(std::static_pointer_cast<IntPropertyData>(bag[2])->data, 3);
  Ext::SetPropertyData(bag, std::make_shared<IntPropertyData>("c", 4));
  EXPECT_EQ(bag.back()->key, "c");
  Ext::SetPropertyData(bag, nullptr);
  EXPECT_EQ(bag.size(), 4u) << "a null has no key: nothing replaced or added";
  // Index 0 now holds a bool, so the first integer is "b" at index 1. It is replaced whatever its
  // key.
  Ext::SetPropertyDataOfType(bag, std::make_shared<IntPropertyData>("z", 9));
  EXPECT_EQ(bag[1]->key, "z");
  // Both entries with key "a" go, at index 0 and 2, leaving "z" and "c". These are both integers,
  // so the removal by kind empties the bag.
  EXPECT_EQ(&Ext::DeletePropertyData(bag, "a"), &bag);
  ASSERT_EQ(bag.size(), 2u);
  Ext::DeletePropertyDataOfType(bag, typeid(IntPropertyData));
  EXPECT_TRUE(bag.empty());
}

TEST(PropertyDataTest, FloatArrayClonesAreIndependentVector2ArrayClonesShareTheArray) {
  FloatArrayPropertyData floats("f", std::make_shared<std::vector<float>>(std::vector<float>{1.f}));
  auto floatClone = std::static_pointer_cast<FloatArrayPropertyData>(floats.Clone());
  (*floatClone->data)[0] = 5.f;
  EXPECT_EQ((*floats.data)[0], 1.f);

  Vector2ArrayPropertyData points("p", std::make_shared<std::vector<engine::Vector2>>(
                                           std::vector<engine::Vector2>{{1.f, 1.f}}));
  auto pointClone = std::static_pointer_cast<Vector2ArrayPropertyData>(points.Clone());
  (*pointClone->data)[0].x = 5.f;
  EXPECT_EQ((*points.data)[0].x, 5.f);

  auto list = std::make_shared<StringListPropertyData::List>();
  StringListPropertyData shared("s", list);
  // The entry keeps the list it was given, so the addition shows in the caller's list; its clone
  // gets a list of its own.
  shared.Add("one");
  EXPECT_EQ(list->size(), 1u);
  auto listClone = std::static_pointer_cast<StringListPropertyData>(shared.Clone());
  listClone->Add("two");
  EXPECT_EQ(list->size(), 1u);
  EXPECT_EQ(KindOf(IconPropertyData("i", "F", "e001", 12).Clone()), typeid(IconPropertyData));
}

class PropertyDataEngineTest : public engine::testing::EngineTest {
 protected:
  void TearDown() override {
    // The language is static and would carry over into later tests.
    ActivityController::language_str() = "en_us";
    EngineTest::TearDown();
  }
};

TEST_F(PropertyDataEngineTest, NarrationWithoutTranslationUsesTheStoredTextInEnglish) {
  // The language is Spanish but the label has no translation, so the request has to change its
  // language together with the text; otherwise English words would be read as Spanish.
  ActivityController::language_str() = "es_mx";
  StringPropertyData label("label", "Open the panel");
  auto request = label.InitializeTTS("record-1");
  EXPECT_EQ(request.language, "en_us");
  EXPECT_EQ(request.text, "Open the panel");
  EXPECT_EQ(label.GetTranslation("record-1"), "Open the panel");
}

}  // namespace
}  // namespace Quorvanta::Tests

/*
 * Checks the in-memory UI record tree: parent and child lookups, labels, the stored and override
 * property bags, answer-driven visibility and cached question lists. Records name their children
 * by id, so a tree exists once its records are in the loader's sceneData; the fixture creates that
 * loader and Add puts records there. Records built on the stack stay outside that list and serve
 * checks that need no lookup. Edit mode and the loader's saveDataToOverride flag together decide
 * which bag a read uses.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "platform/AdminController.h"
#include "resource_ui/IUIDataGroup.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/AnswerDependentPropertyData.h"
#include "resource_ui/elements/IAssessable.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

using namespace UI::ResourceUI;

class UIDataTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    loader = engine::SceneObject::Create("Canvas")->AddComponent<UIRootLoader>();
  }
  void TearDown() override {
    // ReadWriteAndDeleteRules leaves edit mode on, and the mode belongs to a shared controller;
    // left set, it would change which bag the next test reads from.
    AdminController::Instance()->adminEditMode(false);
    EngineTest::TearDown();
  }
  // Children may be named before their records exist, as the ids are resolved at lookup. Records
  // are appended, so the order of Add calls decides between parents that list the same id.
  UIDataPtr Add(const std::string& id, std::vector<std::string> children = {}) {
    auto record = std::make_shared<UIData>();
    record->id = id;
    record->childrenIDs = std::move(children);
    loader->sceneData.push_back(record);
    return record;
  }
  static std::vector<std::string> Ids(const std::vector<UIDataPtr>& records) {
    std::vector<std::string> ids;
    for (const auto& r : records)
      ids.push_back(r->id);
    return ids;
  }
  UIRootLoader* loader = nullptr;
};

TEST_F(UIDataTest, ConstructorsGiveFreshOrCopiedIds) {
  UIData fresh;
  EXPECT_EQ(fresh.id.size(), 36u);
  EXPECT_EQ(fresh.id[8], '-');
  EXPECT_NE(UIData().id, fresh.id);
  fresh.propertyData.push_back(std::make_shared<IntPropertyData>("n", 1));
  fresh.overridePropertyData.push_back(std::make_shared<IntPropertyData>("n", 2));
  UIData copy(fresh);
  EXPECT_EQ(copy.id, fresh.id);
  // Pointers are compared: the copy shares the property object with its source, so a change made
  // through one shows in the other. The override bag is not copied.
  EXPECT_EQ(copy.propertyData[0], fresh.propertyData[0]);
  EXPECT_TRUE(copy.overridePropertyData.empty());
}

TEST_F(UIDataTest, TreeNavigation) {
  auto a = Add("A", {"B", "C", "missing", "C"});
  auto b = Add("B", {"D"});
  Add("C");
  auto d = Add("D");
  // An id without a record is skipped and a repeated id yields its record again: four ids give
  // three records.
  EXPECT_EQ(Ids(a->children()), (std::vector<std::string>{"B", "C", "C"}));
  a->childrenIDs = {"B", "C"};
  EXPECT_EQ(Ids(a->GetChildren(true)), (std::vector<std::string>{"D", "B", "C"}));
  EXPECT_EQ(d->parentId(), "B");
  EXPECT_EQ(a->parentId(), "");
  EXPECT_EQ(a->FindDescendentById("D"), d);
  EXPECT_EQ(a->GetDescendantCountOfType(typeid(UIData)), 4);

  std::vector<std::string> path;
  // The start itself is left out, so A to D gives B, D. With D as both start and target the path
  // runs from the root instead.
  EXPECT_EQ(UIDataExtensions::FindPathToObject(a.get(), d, path),
            (std::vector<std::string>{"B", "D"}));
  std::vector<std::string> whole;
  EXPECT_EQ(UIDataExtensions::FindPathToObject(d.get(), d, whole),
            (std::vector<std::string>{"A", "B", "D"}));
  std::vector<std::string> defaultPath;
  EXPECT_EQ(UIDataExtensions::FindDefaultPath(a, defaultPath),
            (std::vector<std::string>{"A", "B", "D"}));
  EXPECT_EQ(UIDataExtensions::FindLastChildOfDefaultPath(a), "D");

  UIData extra;
  // Ids may repeat: three insertions of one id take the list from 2 to 5. DeleteChild then removes
  // one occurrence, the one at the front, which leaves B first and 4 ids.
  a->AddChild(extra, -1);
  a->AddChild(extra, static_cast<int>(a->childrenIDs.size()));
  a->AddChild(extra, 0);
  EXPECT_EQ(a->childrenIDs.front(), extra.id);
  EXPECT_EQ(a->childrenIDs.size(), 5u);
  a->DeleteChild(extra);
  EXPECT_EQ(a->childrenIDs.size(), 4u);
  EXPECT_EQ(a->childrenIDs[0], "B");
}

// Parents and records are looked up through an index of the loader's list; it follows moves
// through AddChild and DeleteChild, records added or removed, and reorders made by hand.
TEST_F(UIDataTest, LookupsFollowTheTreeAsItChanges) {
  auto first = Add("P1", {"C", "E"});
  auto second = Add("P2");
  auto child = Add("C");
  Add("E");
  EXPECT_EQ(loader->GetDataParent("C"), first);
  EXPECT_EQ(loader->GetSceneData("C"), child);
  // The old link goes first: with C listed by both, P1 would stay its parent as the earlier
  // record.
  first->DeleteChild(*child);
  second->AddChild(*child);
  EXPECT_EQ(loader->GetDataParent("C"), second) << "moved through AddChild";
  first->childrenIDs = {"E", "X"};
  EXPECT_EQ(loader->GetDataParent("E"), first) << "the id moved within its list";
  auto late = Add("L", {"E"});
  EXPECT_EQ(loader->GetDataParent("E"), first) << "the first record listing it stays the parent";
  loader->sceneData.erase(loader->sceneData.begin());
  EXPECT_EQ(loader->GetDataParent("E"), late) << "its parent left the list";
  EXPECT_EQ(loader->GetSceneData("P1"), nullptr);
  // A wide record: every child finds it.
  std::vector<std::string> ids;
  for (int i = 0; i < 3000; ++i)
    ids.push_back("w" + std::to_string(i));
  auto wide = Add("W", ids);
  for (const auto& id : ids)
    Add(id);
  for (const auto& id : ids)
    ASSERT_EQ(loader->GetSceneData(id)->parent(), wide) << id;
}

TEST_F(UIDataTest, ChildIdsFormingACycleEndTheWalks) {
  auto a = Add("A", {"B"});
  auto b = Add("B", {"A"});
  b->hidden(true);
  EXPECT_TRUE(a->isHidden());
  // No exact size is asked for: the bound shows that the walk ended, where following the ids
  // blindly would go round A and B forever.
  EXPECT_LE(a->GetChildren(true).size(), 8u);
  EXPECT_FALSE(a->FindDescendentById("none"));
  EXPECT_GT(a->GetDescendantCountOfType(typeid(UIData)), 0);
  a->Initialize();
  EXPECT_EQ(a->uiDataGroup(), nullptr);
  std::vector<std::string> path;
  EXPECT_LE(UIDataExtensions::FindPathToObject(nullptr, a, path).size(), 3u);
}

TEST_F(UIDataTest, Labels) {
  // Outer blanks are trimmed and a tab turns into three spaces; an empty text falls back to
  // "Label".
  const std::pair<const char*, const char*> cases[] = {{"  Main\tpanel ", "Main   panel"},
                                                       {"", "Label"}};
  for (const auto& [stored, shown] : cases) {
    UIData record(stored);
    EXPECT_EQ(record.label(), shown) << stored;
  }
  EXPECT_EQ(UIData().label(), "Label");
  UIData overrideOnly;
  overrideOnly.overridePropertyData.push_back(std::make_shared<StringPropertyData>("label", "X"));
  EXPECT_EQ(overrideOnly.label(), "Label");
}

TEST_F(UIDataTest, ReadWriteAndDeleteRules) {
  auto record = Add("r");
  record->propertyData.push_back(std::make_shared<BoolPropertyData>("hidden", false));
  record->overridePropertyData.push_back(std::make_shared<BoolPropertyData>("hidden", true));
  // Stored false, override true: normal reading gives the override, edit mode the stored value,
  // and edit mode while saving to override gives the override again.
  EXPECT_TRUE(record->hidden());
  AdminController::Instance()->adminEditMode(true);
  EXPECT_FALSE(record->hidden());
  loader->saveDataToOverride = true;
  EXPECT_TRUE(record->hidden());

  // Writes go to the override bag while saving to override, in place.
  record->propertyData.push_back(std::make_shared<StringPropertyData>("width", "wide"));
  record->SetPropertyData(std::make_shared<IntPropertyData>("width", 3));
  EXPECT_EQ(record->overridePropertyData.back()->key, "width");
  // The bag is chosen by key before the kind is tested.
  EXPECT_FALSE(record->GetPropertyData<StringPropertyData>("width"));
  // Each call removes one layer: the first takes the override 3 and leaves the stored "wide", the
  // second finds no override and takes the stored entry.
  record->DeletePropertyData("width");
  EXPECT_TRUE(record->HasPropertyData("width"));
  EXPECT_FALSE(record->HasOverridePropertyData("width"));
  record->DeletePropertyData("width");
  EXPECT_FALSE(record->HasPropertyData("width"));

  loader->saveDataToOverride = false;
  record->hidden(true);
  EXPECT_EQ(record->propertyData.size(), 1u);
  EXPECT_TRUE(std::static_pointer_cast<BoolPropertyData>(record->propertyData[0])->data);
  auto overrides = record->GetOverrideUIData();
  EXPECT_EQ(overrides->id, "r");
  EXPECT_EQ(overrides->propertyData, record->overridePropertyData);
}

TEST_F(UIDataTest, AnswerDependentHiddenAndLocked) {
  // An answer in this list releases the record. The update for q2 changes nothing, as the record
  // depends on q1; for q1, 1 hides it and 240 shows it again.
  auto answers = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"240"});
  UIData hidden;
  hidden.propertyData.push_back(std::make_shared<AnswerDependentPropertyData>(
      "q1", answers, AnswerDependentPropertyData::Mode::Hidden));
  hidden.OnAnswerDependentElementUpdated("q2", "1");
  EXPECT_TRUE(hidden.isAnswerDependentVisible);
  hidden.OnAnswerDependentElementUpdated("q1", "1");
  EXPECT_FALSE(hidden.isAnswerDependentVisible);
  hidden.OnAnswerDependentElementUpdated("q1", "240");
  EXPECT_TRUE(hidden.isAnswerDependentVisible);

  UIData locked;
  locked.propertyData.push_back(std::make_shared<AnswerDependentPropertyData>(
      "q1", answers, AnswerDependentPropertyData::Mode::Locked));
  locked.OnAnswerDependentElementUpdated("q1", "1");
  EXPECT_TRUE(locked.isAnswerDependentLocked);
  EXPECT_FALSE(locked.isHidden());
}

class Question : public UIData, public IAssessable {};
class Group : public UIData, public IUIDataGroup {
 public:
  std::string AnswerPageSuffix() const override { return ""; }
  void OnAnswerDependentElementUpdated(const std::string&, const std::string&) override {}
};

TEST_F(UIDataTest, AssessablesAreCachedUntilTheChildrenChange) {
  auto group = std::make_shared<Group>();
  group->id = "group";
  loader->sceneData.push_back(group);
  auto first = std::make_shared<Question>();
  loader->sceneData.push_back(first);
  group->AddChild(*first);
  auto inner = Add("inner");
  group->AddChild(*inner);
  auto deep = std::make_shared<Question>();
  loader->sceneData.push_back(deep);
  inner->AddChild(*deep);

  EXPECT_EQ(group->GetChildAssesables(true).size(), 2u);
  // Later calls return the first call's list whatever `recursive` is.
  EXPECT_EQ(group->GetChildAssesables(false).size(), 2u);
  // The group is found through inner, two levels up. The cast gives the address of the
  // IUIDataGroup base, which can differ from that of the Group object.
  EXPECT_EQ(deep->uiDataGroup(), static_cast<IUIDataGroup*>(group.get()));
  // Removing inner takes deep out of reach too, so a fresh count gives 1; a list kept from before
  // would still give 2.
  group->DeleteChild(*inner);
  EXPECT_EQ(group->GetChildAssesables(true).size(), 1u);
  auto added = std::make_shared<Question>();
  loader->sceneData.push_back(added);
  group->AddChild(*added, 0);
  EXPECT_EQ(group->GetChildAssesables(true).size(), 2u);

  EXPECT_EQ(group->uiDataGroup(), nullptr);
  EXPECT_EQ(UIDataExtensions::FindParentOfType<Group>(*first), group);
  EXPECT_EQ(group->GetChildrenOfType<Question>(false).size(), 2u);
}

TEST_F(UIDataTest, LoaderLookups) {
  auto first = Add("same");
  Add("same");
  auto root = std::make_shared<UIDataRoot>();
  loader->sceneData.push_back(root);
  EXPECT_EQ(loader->GetSceneData("same"), first);
  EXPECT_FALSE(loader->GetSceneData("none"));
  EXPECT_EQ(loader->rootElem(), root);
  // The type match is exact: the root is a UIData as well but is not counted with the two plain
  // records.
  EXPECT_EQ(loader->ListDataOfType(typeid(UIData)).size(), 2u);
  EXPECT_EQ(loader->ListDataOfType(typeid(UIDataRoot)).size(), 1u);
  loader->ToggleResourceButtonByID("same");
  EXPECT_EQ(loader->sceneData.size(), 3u);
}

}  // namespace
}  // namespace Quorvanta::Tests

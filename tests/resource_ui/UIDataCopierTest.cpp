// The record clipboard: copy, cut, paste and duplicate of record subtrees.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "platform/ResourceData.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIDataCopier.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/UIViewCopier.h"
#include "resource_ui/views/UIView.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::UIData;
using UI::ResourceUI::UIDataCopier;
using UI::ResourceUI::UIDataPtr;
using UI::ResourceUI::UIDataRoot;
using UI::ResourceUI::UIRootLoader;
using UI::ResourceUI::UIView;
using UI::ResourceUI::UIViewCopier;

// The clipboard is static state of UIDataCopier and so outlives a test, while the scene tree is
// built anew for each one. Tests count on the four fixture records when they check the size of
// sceneData.
class UIDataCopierTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    loader = engine::SceneObject::Create("Canvas")->AddComponent<UIRootLoader>();
    // Without these two lines an earlier test's copy would still be on the clipboard, and a check
    // such as CanPaste() on an empty clipboard would depend on test order.
    UIDataCopier::copied().clear();
    UIDataCopier::primaryId().clear();
    // bar > window > {a, b}
    bar = Add("bar", "Bar");
    window = Add("window", "Window", bar);
    Add("a", "A", window);
    Add("b", "B", window);
  }
  // Puts a record into the scene and links it under its parent. A caller that needs another kind,
  // such as UIDataRoot, passes its own record; the label argument is then left unused.
  UIDataPtr Add(const std::string& id, const std::string& label, const UIDataPtr& parent = nullptr,
                UIDataPtr record = nullptr) {
    if (!record) record = std::make_shared<UIData>(label);
    // The id is set before AddChild, because parents refer to their children by id in childrenIDs.
    record->id = id;
    loader->sceneData.push_back(record);
    if (parent) parent->AddChild(*record);
    return record;
  }
  // Links both ways: Draw hands the record to the view, and resourceElement leads from the record
  // back to the view. A test calls this for the parent as well when the parent has to count as
  // drawn.
  UIView* ViewOf(const UIDataPtr& record) {
    auto* view = engine::SceneObject::Create(record->id)->AddComponent<UIView>();
    view->Draw(record);
    record->resourceElement = view;
    return view;
  }
  // The labels of a record's children.
  std::vector<std::string> ChildLabels(const UIDataPtr& record) const {
    std::vector<std::string> labels;
    for (const auto& child : record->children())
      labels.push_back(child->label());
    return labels;
  }
  std::set<std::string> SubtreeIds(const UIDataPtr& record) const {
    std::set<std::string> ids{record->id};
    for (const auto& child : record->GetChildren(true))
      ids.insert(child->id);
    return ids;
  }
  UIRootLoader* loader = nullptr;
  UIDataPtr bar;
  UIDataPtr window;
};

TEST_F(UIDataCopierTest, TheClipboardHoldsTheSubtreeChildrenFirstAndTheTopLast) {
  UIDataCopier::CopyToClipboard(window);
  ASSERT_EQ(UIDataCopier::copied().size(), 3u);
  EXPECT_EQ(UIDataCopier::copied()[0]->id, "a");
  EXPECT_EQ(UIDataCopier::copied()[1]->id, "b");
  EXPECT_EQ(UIDataCopier::copied()[2]->id, "window");
  EXPECT_EQ(UIDataCopier::primaryCopied(), UIDataCopier::copied()[2]);
  // The clones keep the source ids, so the links between them still match inside the clipboard;
  // fresh ids are a matter for the paste.
  EXPECT_EQ(UIDataCopier::primaryCopied()->childrenIDs, (std::vector<std::string>{"a", "b"}));
  // Clones, not shared entries: editing the source leaves the clipboard.
  window->label("Renamed");
  EXPECT_EQ(UIDataCopier::primaryCopied()->label(), "Window");
}

TEST_F(UIDataCopierTest, TwoPastesOfACopyMakeWindowsWithFreshIdsEachListingItsOwnElements) {
  UIDataCopier::CopyToClipboard(window);
  UIDataPtr first = UIDataCopier::PasteAsNew(bar, true);
  ASSERT_TRUE(first);
  // Copied by value, so that a change made to first by the second paste would show.
  const std::vector<std::string> firstChildren = first->childrenIDs;
  UIDataPtr second = UIDataCopier::PasteAsNew(bar, true);
  ASSERT_TRUE(second);
  EXPECT_EQ(first->childrenIDs, firstChildren) << "the second paste leaves the first alone";
  // One set spans all three windows: an insert fails as soon as an id turns up twice, so passing
  // means nine different ids.
  std::set<std::string> all;
  for (const auto& top : {window, first, second}) {
    EXPECT_EQ(ChildLabels(top), (std::vector<std::string>{"A", "B"}));
    for (const auto& id : SubtreeIds(top))
      EXPECT_TRUE(all.insert(id).second) << "id " << id << " used twice";
  }
  EXPECT_EQ(bar->childrenIDs.size(), 3u);
  // Four fixture records plus three for each paste: 4 + 3 + 3 = 10.
  EXPECT_EQ(loader->sceneData.size(), 10u);
}

// A cut takes the records out of the scene, which frees their ids for the first paste. Once that
// paste has put them back, a second one would clash and has to hand out new ids.
TEST_F(UIDataCopierTest, CutAndPasteMovesTheSubtreeWithItsIdsAndASecondPasteRenewsThem) {
  auto target = Add("target", "Target");
  UIView* view = ViewOf(window);
  UIViewCopier::Cut(view);
  EXPECT_EQ(loader->GetSceneData("window"), nullptr);
  EXPECT_EQ(loader->GetSceneData("a"), nullptr);
  UIDataPtr moved = UIDataCopier::PasteAsNew(target, true);
  ASSERT_TRUE(moved);
  EXPECT_EQ(SubtreeIds(moved), (std::set<std::string>{"window", "a", "b"}));
  UIDataPtr again = UIDataCopier::PasteAsNew(target, true);
  ASSERT_TRUE(again);
  for (const auto& id : SubtreeIds(again))
    EXPECT_EQ(std::set<std::string>({"window", "a", "b"}).count(id), 0u) << id;
  EXPECT_EQ(ChildLabels(again), (std::vector<std::string>{"A", "B"}));
}

TEST_F(UIDataCopierTest, OverridesAreNotCopiedAndAPasteOverKeepsTheTargetsOwn) {
  window->overridePropertyData = {std::make_shared<UI::ResourceUI::PropertyData>("note")};
  UIDataCopier::CopyToClipboard(window);
  UIDataPtr pasted = UIDataCopier::PasteAsNew(bar, false);
  ASSERT_TRUE(pasted);
  EXPECT_TRUE(pasted->overridePropertyData.empty());
  EXPECT_TRUE(pasted->childrenIDs.empty()) << "without children only the top is pasted";

  auto other = Add("other", "Other", bar);
  other->overridePropertyData = {std::make_shared<UI::ResourceUI::PropertyData>("mine")};
  UIViewCopier::PasteOverwrite(ViewOf(other));
  EXPECT_EQ(other->id, "other");
  EXPECT_EQ(other->label(), "Window");
  ASSERT_EQ(other->overridePropertyData.size(), 1u);
  EXPECT_EQ(other->overridePropertyData[0]->key, "mine");
  // Compares the pointers, not the values: a shared entry would let an edit of one record change
  // the other.
  EXPECT_NE(other->propertyData[0], window->propertyData[0]) << "the entries are clones";
}

// A UIDataPtr can hold a UIDataRoot, yet the match goes by exact type in both directions: a copied
// UIData does not fit a root, nor a copied root a UIData.
TEST_F(UIDataCopierTest, PasteIsOfferedOnlyForExactlyTheClipboardKind) {
  EXPECT_FALSE(UIDataCopier::CanPaste());
  auto root = Add("root", "Root", nullptr, std::make_shared<UIDataRoot>());
  UIDataCopier::CopyToClipboard(window);
  EXPECT_TRUE(UIDataCopier::CanPaste(typeid(UIData)));
  EXPECT_FALSE(UIDataCopier::CanPaste(typeid(UIDataRoot)));
  UIDataCopier::CopyToClipboard(root);
  EXPECT_TRUE(UIDataCopier::CanPaste(typeid(UIDataRoot)));
  EXPECT_FALSE(UIDataCopier::CanPaste(typeid(UIData))) << "a base kind does not match";
}

TEST_F(UIDataCopierTest, DuplicateReplacesTheClipboardAndTakesTheParentsDocument) {
  auto document = std::make_shared<WebPlatform::ResourceData>("UIData", "");
  for (const auto& record : loader->sceneData)
    record->parentResourceData = document;
  // Puts another record on the clipboard first, so that finding "window" in primaryId later proves
  // the duplicate replaced it.
  UIDataCopier::CopyToClipboard(bar);
  // Duplicate needs the parent's view; without this call it would return null, as the refusal test
  // below shows.
  ViewOf(bar);
  UIDataPtr copy = UIViewCopier::Duplicate(ViewOf(window), true);
  ASSERT_TRUE(copy);
  EXPECT_EQ(UIDataCopier::primaryId(), "window");
  EXPECT_EQ(bar->childrenIDs.back(), copy->id);
  for (const auto& record : copy->GetChildren(true))
    EXPECT_EQ(record->parentResourceData, document);
  EXPECT_EQ(copy->parentResourceData, document);
  EXPECT_FALSE(copy->isDrawn()) << "a parent view without content node draws nothing";
  // Saved with the document: every pasted record is in its text.
  const std::string text = UIRootLoader::ConvertUIDataListToJson(loader->sceneData, document);
  for (const auto& id : SubtreeIds(copy))
    EXPECT_NE(text.find(id), std::string::npos) << id;
}

TEST_F(UIDataCopierTest, PasteOrDuplicateWithoutParentRecordOrDrawnViewIsRefused) {
  UIDataCopier::CopyToClipboard(window);
  const size_t records = loader->sceneData.size();
  // bar has no parent at all. Record a has one, window, but no view was made for window in this
  // test.
  struct Case {
    const char* name;
    UIView* view;
  } cases[] = {
      {"no parent record", ViewOf(bar)},
      {"parent not drawn", ViewOf(loader->GetSceneData("a"))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UIViewCopier::Duplicate(c.view, true), nullptr) << c.name;
    EXPECT_EQ(UIDataCopier::primaryId(), "window") << c.name << ": the clipboard stays";
  }
  EXPECT_EQ(UIViewCopier::PasteAsNew(nullptr, nullptr, true), nullptr);
  auto gone = std::make_shared<UIData>("Gone");
  EXPECT_EQ(UIDataCopier::PasteAsNew(gone, true), nullptr) << "a target not in the scene";
  EXPECT_EQ(loader->sceneData.size(), records);
}

TEST_F(UIDataCopierTest, ALoopOfRecordsIsCopiedOnceAndPastedWithoutLooping) {
  // Closes the loop window > a > window through the ids alone.
  loader->GetSceneData("a")->childrenIDs.push_back("window");
  UIDataCopier::CopyToClipboard(window);
  EXPECT_EQ(UIDataCopier::copied().size(), 3u);
  UIDataPtr pasted = UIDataCopier::PasteAsNew(bar, true);
  ASSERT_TRUE(pasted);
  // Four records before plus three pasted: the link back to window adds no further copy.
  EXPECT_EQ(loader->sceneData.size(), 7u);
}

}  // namespace
}  // namespace Quorvanta::Tests

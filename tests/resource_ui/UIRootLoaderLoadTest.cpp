// The loader's load of the scenario's authored UI: scene documents, overrides, the answer
// key and the authoring data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Workers.h"
#include "platform/LearningResource.h"
#include "platform/ResourceData.h"
#include "platform/Scene.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/ResourceBar.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarData.h"
#include "tests/core/PlatformFixture.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::UIData;
using UI::ResourceUI::UIDataFormat;
using UI::ResourceUI::UIRootLoader;
using WebPlatform::ResourceData;

std::shared_ptr<UIData> Record(const std::string& id, const std::string& label) {
  auto record = std::make_shared<UIData>(label);
  record->id = id;
  return record;
}

// A document of that type; `received` false leaves its text to a fetch, which the scripted
// platform here fails.
std::shared_ptr<ResourceData> Document(const std::string& id, const std::string& type,
                                       const std::string& text, bool received = true) {
  auto document = std::make_shared<ResourceData>(type, text);
  document->id = id;
  document->jsonDataReceived = received;
  return document;
}

// The load draws on two places: the scene, held by a JsonLoaderObject, supplies record and
// authoring documents, and the current learning resource supplies overrides and the answer key. A
// test fills their resource_data lists first and then calls Load().
class UIRootLoaderLoadTest : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    scene = std::make_shared<WebPlatform::Scene>();
    engine::SceneObject::Create("SceneLoader")->AddComponent<Json::JsonLoaderObject>()->scene =
        scene;
    resource = std::make_shared<WebPlatform::LearningResource>();
    ActivityController::currentLearningResource() = resource;
    loader = engine::SceneObject::Create("Canvas")->AddComponent<UIRootLoader>();
  }
  void TearDown() override {
    // The slot is static state reached by reference; clearing it keeps this test's resource from
    // the next one.
    ActivityController::currentLearningResource() = nullptr;
    PlatformFixture::TearDown();
  }
  // Loads and runs frames until the loader is ready (at most 120).
  bool Load() {
    // OnLevelLoad starts the load and the frames carry it on; the cap turns a load that never gets
    // ready into a false result rather than a hang.
    loader->OnLevelLoad();
    for (int i = 0; i < 120 && !loader->init; ++i)
      engine::Player::Frame();
    return loader->init;
  }
  std::shared_ptr<WebPlatform::Scene> scene;
  std::shared_ptr<WebPlatform::LearningResource> resource;
  UIRootLoader* loader = nullptr;
};

TEST_F(UIRootLoaderLoadTest, DocumentsLoadInOrderAndTheOverridesMergeIntoTheirRecords) {
  auto first =
      Document("d1", "UIData", UIDataFormat::WriteList({Record("r1", "One"), Record("r2", "Two")}));
  auto second = Document("d2", "UIData", UIDataFormat::WriteList({Record("r3", "Three")}));
  auto unreadable = Document("d3", "UIData", "not a record list");
  // d3 is not a record list: it adds no records and does not stop the others, so the load ends
  // with the three records of d1 and d2.
  scene->resource_data = {first, second, unreadable};
  // Overrides: a record of the later document, an unknown record, and one id twice.
  resource->resource_data = {
      Document("o1", "UIData",
               UIDataFormat::WriteList({Record("r3", "Three (override)"), Record("gone", "X"),
                                        Record("r1", "One early"), Record("r1", "One late")})),
      Document("k1", "AnswerKey", R"({"answers":[{"id":"q1","answer":"A"}]})")};
  scene->resource_data.push_back(Document(
      "a1", "ActionObjectAdminData",
      UIDataFormat::WriteActionObjectAdminData({UI::ResourceUI::ActionObjectAdminData("door")})));

  ASSERT_TRUE(Load());
  ASSERT_EQ(loader->sceneData.size(), 3u);
  // List order is document order, then the order within each document, and every record points
  // back to the document it came from.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"r1", "d1"}, {"r2", "d1"}, {"r3", "d2"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(loader->sceneData[i]->id, expected[i].first);
    ASSERT_TRUE(loader->sceneData[i]->parentResourceData);
    EXPECT_EQ(loader->sceneData[i]->parentResourceData->id, expected[i].second);
  }
  // label() shows the override over the stored label. r1 is overridden twice and the later entry
  // wins; an override for "gone", an id with no record, creates none.
  EXPECT_EQ(loader->GetSceneData("r3")->label(), "Three (override)");
  EXPECT_EQ(loader->GetSceneData("r1")->label(), "One late");
  EXPECT_TRUE(loader->GetSceneData("r2")->overridePropertyData.empty());
  EXPECT_EQ(loader->GetSceneData("gone"), nullptr);
  EXPECT_EQ(loader->answers, (std::vector<UI::ResourceUI::AnswerKey>{{"q1", "A"}}));
  ASSERT_EQ(loader->actionObjectAdminDatas.size(), 1u);
  EXPECT_EQ(loader->actionObjectAdminDatas[0].actionID, "door");
  EXPECT_TRUE(loader->overrideUIDataLoaded);
}

TEST_F(UIRootLoaderLoadTest, FailedFetchesOfOverridesAnswersAndAuthoringDataDoNotHoldTheLoad) {
  scene->resource_data = {Document("d1", "UIData", UIDataFormat::WriteList({Record("r1", "One")})),
                          Document("a1", "ActionObjectAdminData", "", false),
                          Document("t1", "InspectionTargetAdminData", "", false)};
  resource->resource_data = {Document("o1", "UIData", "", false),
                             Document("k1", "AnswerKey", "", false)};
  // Set before the load so that a failed answer key can be told from an empty one: the earlier
  // answers stay.
  loader->answers = {{"kept", "B"}};
  ASSERT_TRUE(Load()) << "a document that cannot be fetched counts as none";
  ASSERT_EQ(loader->sceneData.size(), 1u);
  EXPECT_TRUE(loader->sceneData[0]->overridePropertyData.empty());
  EXPECT_EQ(loader->answers, (std::vector<UI::ResourceUI::AnswerKey>{{"kept", "B"}}));
  EXPECT_TRUE(loader->actionObjectAdminDatas.empty());
  EXPECT_TRUE(loader->inspectionTargetAdminDatas.empty());
  // Of the five documents, d1 came with its text; a1, t1, o1 and k1 did not, hence at least four
  // requests.
  EXPECT_GE(script->requests().size(), 4u) << "each document was asked for";
}

// VR builds parse the documents on a worker: the load waits for it, and the records are
// those the main thread reads from the same texts, in document order.
TEST_F(UIRootLoaderLoadTest, TheVRWorkerParseGivesTheSameRecords) {
  using UI::ResourceUI::ResourceBarButtonData;
  auto button = std::make_shared<ResourceBarButtonData>("Manual");
  button->id = "b1";
  button->childrenIDs = {"r2"};
  const std::string firstText = UIDataFormat::WriteList({Record("r1", "One"), button});
  const std::string secondText = UIDataFormat::WriteList({Record("r2", "Two")});
  // The unreadable document sits between the two good ones, so its lack of records must not tie r2
  // to the wrong document.
  scene->resource_data = {Document("d1", "UIData", firstText),
                          Document("d3", "UIData", "not a record list"),
                          Document("d2", "UIData", secondText)};
  // Work given to this executor waits until RunAll, so the frames before it show the loader with
  // its parse still outstanding.
  auto worker = std::make_shared<engine::ManualExecutor>();
  engine::Workers::SetExecutor(worker);
  engine::Application::isVR(true);
  loader->OnLevelLoad();
  for (int i = 0; i < 5; ++i)
    engine::Player::Frame();
  // Results are kept in locals and checked after the VR flag and the executor are put back: a
  // failing ASSERT returns at once and would leave both set for later tests.
  const size_t queued = worker->pending();
  const bool readyBeforeParse = loader->init;
  worker->RunAll();
  const bool loaded = Load();
  engine::Application::isVR(false);
  engine::Workers::SetExecutor(nullptr);

  EXPECT_EQ(queued, 3u) << "every text goes to the worker";
  EXPECT_FALSE(readyBeforeParse) << "the load waits for the worker";
  ASSERT_TRUE(loaded);
  std::vector<std::shared_ptr<UIData>> expected;
  // d3 is left out, as it gives no records; the expected list is r1, b1, r2, which matches the
  // documents d1, d1, d2 below.
  for (const std::string& text : {firstText, secondText}) {
    auto read = UIRootLoader::LoadUIDataFromJson(text, "");
    ASSERT_TRUE(read);
    expected.insert(expected.end(), read->begin(), read->end());
  }
  ASSERT_EQ(loader->sceneData.size(), expected.size());
  const std::vector<std::string> documents = {"d1", "d1", "d2"};
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& record = loader->sceneData[i];
    EXPECT_EQ(record->id, expected[i]->id);
    EXPECT_EQ(UIDataFormat::KindName(*record), UIDataFormat::KindName(*expected[i]));
    // The qualified call skips any override of label() in a derived kind, so the same base rule is
    // applied to both sides.
    EXPECT_EQ(record->UIData::label(), expected[i]->UIData::label());
    EXPECT_EQ(record->childrenIDs, expected[i]->childrenIDs);
    ASSERT_TRUE(record->parentResourceData);
    EXPECT_EQ(record->parentResourceData->id, documents[i]);
  }
}

TEST_F(UIRootLoaderLoadTest, TheBarHoldsTheStoredBarsButtonsThenEveryOtherButtonOnce) {
  using UI::ResourceUI::ResourceBar;
  using UI::ResourceUI::ResourceBarButtonData;
  using UI::ResourceUI::ResourceBarData;
  // Even a load with no documents gives the bar a record, with an empty child list.
  ASSERT_TRUE(Load());
  ASSERT_TRUE(ResourceBar::Instance()->barData());
  EXPECT_TRUE(ResourceBar::Instance()->barData()->childrenIDs.empty())
      << "no documents: no buttons";

  auto stored = std::make_shared<ResourceBarData>("Stored bar");
  stored->id = "bar";
  // The result takes "wiring" from this list, drops "missing" because no record has that id, then
  // adds "manual" and "home" in document order without repeating "wiring".
  stored->childrenIDs = {"wiring", "missing"};
  const auto button = [](const std::string& id) {
    auto made = std::make_shared<ResourceBarButtonData>(id);
    made->id = id;
    return made;
  };
  scene->resource_data = {Document(
      "d1", "UIData",
      UIDataFormat::WriteList({button("manual"), stored, button("wiring"), button("home")}))};
  ASSERT_TRUE(Load());
  const auto& bar = ResourceBar::Instance()->barData();
  ASSERT_TRUE(bar);
  // The label is not the stored "Stored bar": the load gives the bar a record of its own and takes
  // the button order from the stored one.
  EXPECT_EQ(bar->label(), "Resource Bar");
  EXPECT_EQ(bar->childrenIDs, (std::vector<std::string>{"wiring", "manual", "home"}));
  EXPECT_EQ(loader->GetSceneData(bar->id), nullptr) << "the bar record is not stored";
}

}  // namespace
}  // namespace Quorvanta::Tests

namespace Quorvanta::Tests {
namespace {

// A record that counts its initialisations.
class InitCountingData : public UI::ResourceUI::UIData {
 public:
  using UIData::UIData;
  void Initialize() override {
    ++initialized;
    UIData::Initialize();
  }
  int initialized = 0;
};

// Runs during static initialisation, before the tests. The name lets the format write this type
// into a document and build it again on reading; without it the casts to InitCountingData below
// could not succeed.
const bool kCountingRegistered = [] {
  UIDataFormat::RegisterRecordKind<InitCountingData>("InitCountingData");
  return true;
}();

TEST_F(UIRootLoaderLoadTest, EveryRecordTreeIsInitialisedOnceAfterTheLoad) {
  ASSERT_TRUE(kCountingRegistered);
  // These objects are just the source of the text. The load builds new ones from it, so the counts
  // are read from the loader's records, not from these.
  auto top = std::make_shared<InitCountingData>("Top");
  top->id = "top";
  auto child = std::make_shared<InitCountingData>("Child");
  child->id = "child";
  // "child" can be reached twice, as an entry of the list and under "top"; "windowed" hangs from a
  // button that the load also puts on the bar. A count of 1 rules out a second start as well as a
  // missed one.
  top->childrenIDs = {"child"};
  auto button = std::make_shared<UI::ResourceUI::ResourceBarButtonData>("Manual");
  button->id = "button";
  auto windowed = std::make_shared<InitCountingData>("Under the button");
  windowed->id = "windowed";
  button->childrenIDs = {"windowed"};
  scene->resource_data = {
      Document("d1", "UIData", UIDataFormat::WriteList({top, child, button, windowed}))};
  ASSERT_TRUE(Load());
  for (const char* id : {"top", "child", "windowed"}) {
    auto record = std::dynamic_pointer_cast<InitCountingData>(loader->GetSceneData(id));
    ASSERT_NE(record, nullptr) << id;
    EXPECT_EQ(record->initialized, 1) << id;
  }
}

// A kind that starts its own subtree (as the guides do) counts its starts.
class SelfStartingData : public InitCountingData {
 public:
  using InitCountingData::InitCountingData;
  // This answer makes the load leave a record outside the bar alone, together with what hangs
  // below it.
  bool InitializesOwnSubtree() const override { return true; }
};

const bool kSelfStartingRegistered = [] {
  UIDataFormat::RegisterRecordKind<SelfStartingData>("SelfStartingData");
  return true;
}();

// Such a record starts at load from the resource bar only: one outside the bar waits for
// its starter, so that a procedure-guide input can start it later.
TEST_F(UIRootLoaderLoadTest, ARecordStartingItsOwnSubtreeStartsAtLoadOnlyUnderABarButton) {
  ASSERT_TRUE(kSelfStartingRegistered);
  auto button = std::make_shared<UI::ResourceUI::ResourceBarButtonData>("Guide");
  button->id = "button";
  auto barGuide = std::make_shared<SelfStartingData>("Bar guide");
  barGuide->id = "bar-guide";
  button->childrenIDs = {"bar-guide"};
  auto looseGuide = std::make_shared<SelfStartingData>("Practice guide");
  looseGuide->id = "loose-guide";
  auto looseCard = std::make_shared<InitCountingData>("Its card");
  looseCard->id = "loose-card";
  looseGuide->childrenIDs = {"loose-card"};
  scene->resource_data = {
      Document("d1", "UIData", UIDataFormat::WriteList({button, barGuide, looseGuide, looseCard}))};
  ASSERT_TRUE(Load());
  // A result of -1 marks a record that was not loaded or has another type, so 0 means it is there
  // but was not started.
  const auto count = [this](const char* id) {
    auto record = std::dynamic_pointer_cast<InitCountingData>(loader->GetSceneData(id));
    return record ? record->initialized : -1;
  };
  EXPECT_EQ(count("bar-guide"), 1);
  EXPECT_EQ(count("loose-guide"), 0);
  // "loose-card" is an ordinary counting record, yet it stays at 0: the load does not pass through
  // a waiting guide to its children.
  EXPECT_EQ(count("loose-card"), 0);
}

}  // namespace
}  // namespace Quorvanta::Tests

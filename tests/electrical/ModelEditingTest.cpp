/*
 * Checks that edits to a circuit model's node list carry through to whatever refers to a node by
 * its position: wires, property links, the ground terminal, board records, UI data and a
 * scenario's initial actions. Most tests change Definition().locales themselves, call ModelEditing
 * to renumber the references, and then read those back. The fixtures build on one another, from a
 * model in memory, through a template merge, to a local server with stored documents. Without a
 * scene the outcome is there when the call returns; with one it arrives over later frames, so
 * those tests wait through Pump.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "electrical/SystemController.h"
#include "electrical/definition/ControllerRecords.h"
#include "electrical/definition/DefinitionFormat.h"
#include "electrical/definition/EMSPrefabInstance.h"
#include "electrical/definition/SystemDefinition.h"
#include "electrical/editing/ModelEditing.h"
#include "electrical/editing/SystemControllerEditmodeInitializer.h"
#include "electrical/model/Locale.h"
#include "electrical/model/State.h"
#include "electrical/model/Terminal.h"
#include "engine/core/SceneObject.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "platform/ActivityBridge.h"
#include "platform/ResourceData.h"
#include "platform/Scene.h"
#include "platform/UserBridge.h"
#include "platform/local/LocalPlatformServer.h"
#include "tests/core/PlatformFixture.h"

namespace Quorvanta::Electrical::testing {
namespace {

using WebPlatform::Scene;

// Three resistors and a source; wires and a property link refer to positions 0 to 3.
constexpr const char* kModel = R"({"locales":[
  {"type":"Source","name":"V","propertyValues":[{"name":"pd","value":12,"type":0}]},
  {"type":"ElectricalComponent","name":"A"},{"type":"ElectricalComponent","name":"B"},
  {"type":"ElectricalComponent","name":"C"}],
  "localeConnections":[{"start":[0,0],"finish":[1,0]},{"start":[1,1],"finish":[2,0]},
    {"start":[2,1],"finish":[3,0]},{"start":[3,1],"finish":[0,1]}],
  "propertyConnections":[{"sourceLocale":[3],"sourceName":"current","sinkLocale":[2],"sinkName":"pd"}],
  "groundTerminal":[3,1]})";

// Holds a controller with the four-node model already built. No scene is set here, so the edits in
// these tests touch the definition and the built model and upload nothing.
class ModelEditingTest : public Tests::PlatformFixture {
 protected:
  // The base fixture has to be set up before the scene object is created. The reader's error text
  // is printed by the assertion, so a mistake in the JSON above shows up here and not as a null
  // access in a test.
  void SetUp() override {
    PlatformFixture::SetUp();
    controller = engine::SceneObject::Create("EMS")->AddComponent<SystemController>();
    std::string error;
    controller->systemDefinition = DefinitionFormat::ReadSystemDefinition(kModel, &error);
    ASSERT_NE(controller->systemDefinition, nullptr) << error;
    controller->BuildSystem();
  }
  // Looks the definition up on each call, because ModelMergeTest::SetUp puts another one in its
  // place. A reference taken before such a change must not be used after it.
  SystemDefinition& Definition() { return *controller->systemDefinition; }

  // Not owned by the fixture: the component belongs to the "EMS" scene object.
  SystemController* controller = nullptr;
};

// The pairs need insertions and deletions as well as replacements. "flaw" becomes "lawn" by
// dropping f and adding n, which is 2, although all four letters differ when compared place by
// place. "kitten" to "sitting" takes two replacements and one added letter, which is 3. An empty
// side costs the length of the other.
TEST_F(ModelEditingTest, LevenshteinDistance) {
  EXPECT_EQ(ModelEditing::LevenshteinDistance("flaw", "lawn"), 2);
  EXPECT_EQ(ModelEditing::LevenshteinDistance("", "abc"), 3);
  EXPECT_EQ(ModelEditing::LevenshteinDistance("abc", ""), 3);
  EXPECT_EQ(ModelEditing::LevenshteinDistance("kitten", "sitting"), 3);
  EXPECT_EQ(ModelEditing::LevenshteinDistance("same", "same"), 0);
}

TEST_F(ModelEditingTest, ShiftMovesOnlyPositionsAboveTheIndex) {
  // The editor inserts a node at position 1, then moves every reference from 1 on.
  auto inserted = std::make_shared<LocaleDatum>();
  inserted->type = "ElectricalComponent";
  inserted->name = "New";
  // The record goes in first, because the shift below only renumbers references. A, B and C now
  // stand at 2, 3 and 4 while the wires still name them as 1, 2 and 3.
  Definition().locales.insert(Definition().locales.begin() + 1, inserted);
  bool done = false;
  // The index is the last position that stays, so inserting at 1 passes 0. Passing 1 would leave
  // the references to A at 1, where they would name the new node.
  ModelEditing::ShiftLinkIndices(*controller, 0, 1,
                                 [&](const std::string& e) { done = e.empty(); });
  EXPECT_TRUE(done);  // no scene: the model side only
  const auto& wires = Definition().localeConnections;
  // Position 0 is not above the index, so the source's end of the wire keeps its number while the
  // other end goes from 1 to 2.
  EXPECT_EQ(wires[0].start, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(wires[0].finish, (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(wires[1].finish, (std::vector<int32_t>{3, 0}));
  EXPECT_EQ(wires[3].start, (std::vector<int32_t>{4, 1}));
  EXPECT_EQ(Definition().groundTerminal, (std::vector<int32_t>{4, 1}));
  EXPECT_EQ(Definition().propertyConnections[0].sourceLocale, (std::vector<int32_t>{4}));
  // Looks in the built model and not in the definition. Before the edit there was no node 4, so
  // this also shows that the model was built again with the new record.
  EXPECT_EQ(controller->GetLocale(std::vector<int32_t>{4})->name, "C");
}

// Two passes, first 1 to 3 and then 3 to 1, would put both nodes' references on 1. Mapping each
// reference once from its old value keeps them apart: wire 0 ends on 3 and wire 2 ends on 1.
// Terminal numbers, the second entry, do not change.
TEST_F(ModelEditingTest, SwapRenumbersBothDirectionsInOnePass) {
  ModelEditing::SwapLinkIndices(*controller, 1, 3);
  const auto& wires = Definition().localeConnections;
  EXPECT_EQ(wires[0].finish, (std::vector<int32_t>{3, 0}));
  EXPECT_EQ(wires[1].start, (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(wires[2].finish, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(wires[3].start, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(Definition().propertyConnections[0].sourceLocale, (std::vector<int32_t>{1}));
}

// The ground terminal and the board's records on a deleted node are unbound: kept at the old
// position they would fall back onto the node that moved into it.
TEST_F(ModelEditingTest, ADeletionUnbindsTheGroundTerminalAndBoardRecordsOnTheNode) {
  const std::shared_ptr<Locale> bTerminal = controller->GetLocale(std::vector<int32_t>{2, 1});
  const std::shared_ptr<Locale> cTerminal = controller->GetLocale(std::vector<int32_t>{3, 1});
  ASSERT_TRUE(bTerminal && cTerminal);
  // The ground is bound both by position and by guid, so a deletion has to clear both. If one
  // stayed, the terminal could still be found through it.
  Definition().groundTerminal = {2, 1};
  Definition().GroundTerminalGuid(bTerminal->guid);
  auto board = std::make_shared<ControllerDatum>();
  ControllerStateDatum state("RUN", {});
  ControllerStateTransitionDatum onB;
  onB.localeIndex = {2};
  onB.LocaleGuid(controller->GetLocale(std::vector<int32_t>{2})->guid);
  // This record has no guid, so its position alone has to carry it from 3 to 2 when C moves down.
  ControllerStateTransitionDatum onC;
  onC.localeIndex = {3};
  state.transitions = {onB, onC};
  ControllerStateEntryAction actB;
  actB.locale.indices = {2, 0};
  actB.locale.guid(controller->GetLocale(std::vector<int32_t>{2, 0})->guid);
  // Node 1 lies below the deleted position, so this action is the control that must come through
  // unchanged.
  ControllerStateEntryAction actA;
  actA.locale.indices = {1};
  state.actions = {actB, actA};
  board->states.push_back(state);
  Definition().controller = board;

  // The caller removes the record itself, and does so before RemoveLinkIndex renumbers what
  // pointed at position 2 and above.
  Definition().locales.erase(Definition().locales.begin() + 2);  // B
  bool done = false;
  ModelEditing::RemoveLinkIndex(*controller, 2, [&](const std::string& e) { done = e.empty(); });
  EXPECT_TRUE(done);

  const SystemDefinition& d = Definition();
  EXPECT_NE(static_cast<Locale*>(controller->FindGroundTerminal().get()), cTerminal.get())
      << "the ground moved onto C";
  // After the deletion C stands at position 2, so {2, 1} would be a valid index again but would
  // name C's terminal.
  EXPECT_NE(d.groundTerminal, (std::vector<int32_t>{2, 1}));
  // RUN was pushed last, so back() finds it whatever else the list holds.
  const auto& run = d.controller->states.back();
  // A cleared binding is an empty index together with a default guid. The transition itself stays
  // in the list, so the records after it keep their places.
  EXPECT_TRUE(run.transitions[0].localeIndex.empty());
  EXPECT_EQ(run.transitions[0].LocaleGuid(), engine::Guid());
  EXPECT_EQ(run.transitions[1].localeIndex, (std::vector<int32_t>{2})) << "C moved down";
  EXPECT_TRUE(run.actions[0].locale.indices.empty());
  EXPECT_EQ(run.actions[0].locale.locale(), nullptr);
  EXPECT_EQ(run.actions[1].locale.indices, (std::vector<int32_t>{1}));
  // Connections with an end on B went with it; the rest moved down.
  ASSERT_EQ(d.localeConnections.size(), 2u);
  // Wires 1 and 2 touched B and are gone, so the former wire 3 is now at index 1. Its start moved
  // with C from {3, 1} to {2, 1}. The only property link ended on B, which leaves that list empty.
  EXPECT_EQ(d.localeConnections[1].start, (std::vector<int32_t>{2, 1}));
  EXPECT_TRUE(d.propertyConnections.empty());
}

TEST_F(ModelEditingTest, UIDataReferencesMoveByTheirFirstPosition) {
  std::string ui = R"([{"$type":"Quorvanta.UI.LocaleIconOverlayElementData","locale":[3,1]},
    {"$type":"Quorvanta.UI.PropertyOverlayElementData","properties":[{"name":"locale","value":[5,0]}]},
    {"$type":"Quorvanta.UI.DiagramElementData","wires":[{"$type":"WirePropertyData",
      "startLocInd":[3],"endLocInd":[2,4]}]},
    {"$type":"Quorvanta.UI.TextElementData","locale":[3]}])";
  // The mapping sees only the first number of a reference, the node position, and the text is
  // rewritten in place. Here 3 becomes 5 and the rest stays.
  ASSERT_TRUE(ModelEditing::RenumberUIData(ui, [](int32_t a) { return a == 3 ? 5 : a; }));
  const auto j = nlohmann::json::parse(ui);
  EXPECT_EQ(j[0]["locale"], nlohmann::json::parse("[5,1]"));
  // This reference was already 5 and the mapping leaves 5 alone, so it must not change. The same
  // check covers a position stored as a named property and not as a direct field.
  EXPECT_EQ(j[1]["properties"][0]["value"], nlohmann::json::parse("[5,0]"));
  EXPECT_EQ(j[2]["wires"][0]["startLocInd"], nlohmann::json::parse("[5]"));
  EXPECT_EQ(j[2]["wires"][0]["endLocInd"], nlohmann::json::parse("[2,4]"));
  EXPECT_EQ(j[3]["locale"], nlohmann::json::parse("[3]"));  // not an overlay kind
  std::string bad = "[{";
  // Text that does not parse is reported by the return value, not by an exception.
  EXPECT_FALSE(ModelEditing::RenumberUIData(bad, [](int32_t a) { return a; }));
}

TEST_F(ModelEditingTest, RenameAndStateLookup) {
  // Takes a node of the built model, yet the new name has to reach the definition record, since
  // that is what gets saved and rebuilt from.
  ModelEditing::RenameLocale(*controller, controller->GetLocale(std::vector<int32_t>{2}), "Blower");
  EXPECT_EQ(Definition().locales[2]->name, "Blower");
  EXPECT_NE(ModelEditing::GetLocaleState(*controller, {1}, "active"), nullptr);
  // A state the node does not have and a position with no node, as in the next check, both give
  // null, so callers need only one test.
  EXPECT_EQ(ModelEditing::GetLocaleState(*controller, {1}, "unsealed"), nullptr);
  EXPECT_EQ(ModelEditing::GetLocaleState(*controller, {9}, "normal"), nullptr);
}

// Three plain and two parametric nodes; connections reach the parametric ones at 3 and 4.
constexpr const char* kMergeModel = R"({"locales":[
  {"type":"Source","name":"V","propertyValues":[{"name":"pd","value":12,"type":0}]},
  {"type":"ElectricalComponent","name":"A"},{"type":"ElectricalComponent","name":"B"}],
  "parametricLocales":[
    {"name":"P","outputs":[{"name":"y","propertyType":13,"equation":"1"}]},
    {"name":"Q","outputs":[{"name":"y","propertyType":13,"equation":"2"}]}],
  "localeConnections":[{"start":[0,0],"finish":[1,0]},{"start":[1,1],"finish":[2,0]}],
  "propertyConnections":[{"sourceLocale":[3],"sourceName":"y","sinkLocale":[4],"sinkName":"y"},
    {"sourceLocale":[4],"sourceName":"y","sinkLocale":[1],"sinkName":"pd"}]})";

// A template of two plain nodes and one parametric node.
constexpr const char* kFragment = R"({"locales":[
  {"type":"ElectricalComponent","name":"F1"},{"type":"ElectricalComponent","name":"F2"}],
  "parametricLocales":[{"name":"FP","outputs":[{"name":"y","propertyType":13,"equation":"3"}]}],
  "localeConnections":[{"start":[0,1],"finish":[1,0]}],
  "propertyConnections":[{"sourceLocale":[2],"sourceName":"y","sinkLocale":[1],"sinkName":"pd"}]})";

// Swaps in a model with parametric nodes after the base has created the controller, then builds
// again so that the controller's nodes match the new definition.
class ModelMergeTest : public ModelEditingTest {
 protected:
  void SetUp() override {
    ModelEditingTest::SetUp();
    controller->systemDefinition = DefinitionFormat::ReadSystemDefinition(kMergeModel);
    ASSERT_NE(controller->systemDefinition, nullptr);
    controller->BuildSystem();
  }
  // Places the template and answers its fetch at once.
  std::shared_ptr<EMSPrefabInstance> Place(const char* fragment) {
    // The fetch function calls its answer before it returns, so the merge is complete when Place
    // returns and the tests can read the definition without pumping frames.
    return ModelEditing::InstantiatePrefab(
        *controller, "tpl-1",
        [fragment](const std::string&, engine::Delegate<std::shared_ptr<SystemDefinition>> answer) {
          answer(DefinitionFormat::ReadSystemDefinition(fragment));
        });
  }
};

// Positions count the plain nodes first and the parametric ones after them. The model starts as V
// 0, A 1, B 2, P 3, Q 4, and the template as F1 0, F2 1, FP 2. Merged, the order is V 0, A 1, B 2,
// F1 3, F2 4, P 5, Q 6, FP 7, so both the model's and the template's references need new numbers.
TEST_F(ModelMergeTest, MergePlacesTheTemplateAfterEachKindOfNodeAndMovesEveryReferenceOnce) {
  const auto instance = Place(kFragment);
  ASSERT_NE(instance, nullptr);
  // One start for each list: the model had three plain nodes and two parametric ones, so the
  // template's begin at locales[3] and parametricLocales[2].
  EXPECT_EQ(instance->startIndices, (std::vector<int32_t>{3, 2}));
  const SystemDefinition& d = Definition();
  ASSERT_EQ(d.locales.size(), 5u);
  ASSERT_EQ(d.parametricLocales.size(), 3u);
  EXPECT_EQ(d.locales[3]->name, "F1");
  EXPECT_EQ(d.parametricLocales[2]->name, "FP");

  const auto& wires = d.localeConnections;
  ASSERT_EQ(wires.size(), 3u);
  EXPECT_EQ(wires[0].finish, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(wires[2].start, (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(wires[2].finish, (std::vector<int32_t>{4, 0}));
  const auto& links = d.propertyConnections;
  ASSERT_EQ(links.size(), 3u);
  // P moves up by the two plain nodes put in before it, from 3 to 5. Moving it a second time would
  // give 7, which is FP.
  EXPECT_EQ(links[0].sourceLocale, (std::vector<int32_t>{5}));
  EXPECT_EQ(links[0].sinkLocale, (std::vector<int32_t>{6}));
  EXPECT_EQ(links[1].sourceLocale, (std::vector<int32_t>{6}));
  EXPECT_EQ(links[1].sinkLocale, (std::vector<int32_t>{1}));
  // The template's parametric node was its position 2. It is now third among the parametric nodes,
  // after five plain ones, which makes 5 + 2 = 7. The link's other end, F2, goes from 1 to 3 + 1 =
  // 4.
  EXPECT_EQ(links[2].sourceLocale, (std::vector<int32_t>{7}));
  EXPECT_EQ(links[2].sinkLocale, (std::vector<int32_t>{4}));
  // Every reference names a node of the built model.
  EXPECT_EQ(controller->GetLocale(std::vector<int32_t>{7})->name, "FP");
  EXPECT_EQ(controller->GetLocale(std::vector<int32_t>{5})->name, "P");
}

TEST_F(ModelMergeTest, AMergeOutsidePlayMarksTheDefinitionForSaving) {
  // The component sits on an object of its own and is not passed to Place, so the merge has to
  // find it by itself.
  auto* initializer =
      engine::SceneObject::Create("EMS tools")->AddComponent<SystemControllerEditmodeInitializer>();
  // The same merge runs twice, and only the play flag differs. The playing case comes first,
  // because the dirty flag must still be clear when it is checked.
  engine::Application::isPlaying(true);
  ASSERT_NE(Place(kFragment), nullptr);
  EXPECT_FALSE(initializer->isJsonDirty()) << "a learner's scenario saves nothing";
  engine::Application::isPlaying(false);
  ASSERT_NE(Place(kFragment), nullptr);
  EXPECT_TRUE(initializer->isJsonDirty());
  const engine::TypeInfo* type =
      engine::Registry::Instance().Find<SystemControllerEditmodeInitializer>();
  ASSERT_NE(type, nullptr);
  EXPECT_TRUE(type->HasAttribute(engine::attributes::kSceneSaverIgnore)) << "never saved";
}

TEST_F(ModelMergeTest, RebuildReplacesTheTemplatesNodesAndConnectionsAndKeepsTheRest) {
  const auto instance = Place(kFragment);
  ASSERT_NE(instance, nullptr);
  // The newer template: renamed nodes, its wire moved, its property link unchanged.
  const auto newer = DefinitionFormat::ReadSystemDefinition(R"({"locales":[
    {"type":"ElectricalComponent","name":"G1"},{"type":"ElectricalComponent","name":"G2"}],
    "parametricLocales":[{"name":"GP","outputs":[{"name":"y","propertyType":13,"equation":"4"}]}],
    "localeConnections":[{"start":[1,1],"finish":[0,0]}],
    "propertyConnections":[{"sourceLocale":[2],"sourceName":"y","sinkLocale":[1],"sinkName":"pd"}]})");
  ASSERT_NE(newer, nullptr);
  // The newer template still uses its own numbering from 0. The instance's start indices say which
  // nodes of the model it replaces.
  ModelEditing::RebuildPrefab(*controller, *instance, *newer);

  const SystemDefinition& d = Definition();
  ASSERT_EQ(d.locales.size(), 5u);
  EXPECT_EQ(d.locales[3]->name, "G1");
  EXPECT_EQ(d.locales[4]->name, "G2");
  EXPECT_EQ(d.parametricLocales[2]->name, "GP");
  const auto& wires = d.localeConnections;
  ASSERT_EQ(wires.size(), 3u);  // the model's two, and the template's new wire only
  EXPECT_EQ(wires[0].start, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(wires[1].start, (std::vector<int32_t>{1, 1}));
  // The new wire {1, 1} to {0, 0} becomes {4, 1} to {3, 0}. The template's earlier wire, {3, 1} to
  // {4, 0}, must be gone, or there would be four wires.
  EXPECT_EQ(wires[2].start, (std::vector<int32_t>{4, 1}));
  EXPECT_EQ(wires[2].finish, (std::vector<int32_t>{3, 0}));
  const auto& links = d.propertyConnections;
  ASSERT_EQ(links.size(), 3u);  // the template's link was equal and is kept once
  EXPECT_EQ(links[2].sourceLocale, (std::vector<int32_t>{7}));
  EXPECT_EQ(links[2].sinkLocale, (std::vector<int32_t>{4}));
  EXPECT_EQ(links[0].sourceLocale, (std::vector<int32_t>{5}));
}

// Against the local platform over loopback.
class ModelEditingPlatformTest : public ModelEditingTest {
 protected:
  void SetUp() override {
    ModelEditingTest::SetUp();
    // GTEST_SKIP returns from this SetUp only. A derived SetUp has to check IsSkipped() before it
    // goes on.
    if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
    const auto store = folder.path() / "store";
    // The server works on a copy in the test's own folder, so saves and uploads never change the
    // checked-in data.
    std::filesystem::copy(std::filesystem::path(QV_TEST_DATA_DIR) / "platform/store", store,
                          std::filesystem::copy_options::recursive);
    std::ofstream(store / "scenes/scene-2.json")
        << R"({"id":"scene-2","app_id":"app-furnaces","name":"Bench","resource_data_ids":[]})";
    server = std::make_unique<WebPlatform::Local::LocalPlatformServer>(store);
    std::string error;
    ASSERT_TRUE(server->Start(0, &error)) << error;
    // The root is read only after the server has started, and requests from here on go to it
    // through the real HTTP transport set below.
    WebPlatform::PlatformBridge::productionEndpointRoot() = server->root();
    engine::HttpClient::Main().SetTransport(std::make_unique<engine::CurlTransport>());
    // This in-memory scene stands for the scene-2 record written above. ModelEditing keeps hold of
    // it, and it is what makes the edits upload.
    scene = std::make_shared<Scene>();
    scene->id = "scene-2";
    scene->app_id = "app-furnaces";
    ModelEditing::SetScene(scene);
  }
  void TearDown() override {
    ModelEditingTest::TearDown();
    // The server is null when SetUp was skipped or failed before creating it, and TearDown still
    // runs then.
    if (server) server->Stop();
  }
  // Drives requests and frames until the condition holds, for at most 500 rounds of up to 10 ms
  // waiting, about five seconds. The condition is evaluated once more for the return value, so one
  // that counts its calls sees an extra call.
  static bool Pump(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) {
      engine::HttpClient::Main().Wait(std::chrono::milliseconds(10));
      engine::Player::Frame();
    }
    return done();
  }
  bool LogIn() {
    std::shared_ptr<WebPlatform::User> user;
    WebPlatform::UserBridge::LogIn("learner", "learner-pass", "email",
                                   [&](std::shared_ptr<WebPlatform::User> u) { user = u; }, {}, {});
    // A refused login leaves the user null, so the wait runs out and the result is false.
    return Pump([&] { return user != nullptr; });
  }

  std::unique_ptr<WebPlatform::Local::LocalPlatformServer> server;
  std::shared_ptr<Scene> scene;
};

TEST_F(ModelEditingPlatformTest, SaveJsonCreatesTheDocumentThenOverwritesIt) {
  ASSERT_TRUE(LogIn());
  std::shared_ptr<WebPlatform::ResourceData> created;
  // The two callbacks tell the cases apart. The scene has no definition document yet, so the
  // second one, for a created document, is the one that must be called.
  ModelEditing::SaveJson(*controller, {},
                         [&](std::shared_ptr<WebPlatform::ResourceData> d) { created = d; });
  ASSERT_TRUE(Pump([&] { return created != nullptr; }));
  EXPECT_EQ(created->resource_type, "SystemDefinition");
  EXPECT_EQ(created->author, "Lee Learner");
  ASSERT_EQ(scene->resource_data_ids.size(), 1u);
  EXPECT_EQ(scene->resource_data_ids[0], created->id);

  ModelEditing::RenameLocale(*controller, controller->GetLocale(std::vector<int32_t>{1}),
                             "Igniter");
  bool overwritten = false;
  // The scene now lists the document, so this save takes the other path. The count of one below
  // shows that no second document was made.
  ModelEditing::SaveJson(*controller, [&] { overwritten = true; });
  ASSERT_TRUE(Pump([&] { return overwritten; }));
  ASSERT_EQ(scene->GetResourceDataOfType("SystemDefinition").size(), 1u);

  // What the platform holds now reads back as the renamed model.
  auto fetched = std::make_shared<WebPlatform::ResourceData>();
  // A new object carrying only the ids makes sure the text compared below came from the platform
  // and not from the object used for saving.
  fetched->id = created->id;
  fetched->app_id = "app-furnaces";
  std::shared_ptr<WebPlatform::ResourceData> stored;
  WebPlatform::ActivityBridge::GetResourceData<WebPlatform::ResourceData>(
      fetched, [&](std::shared_ptr<WebPlatform::ResourceData> d) { stored = d; });
  ASSERT_TRUE(Pump([&] { return stored != nullptr; }));
  const auto definition = DefinitionFormat::ReadSystemDefinition(stored->json_text);
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->locales[1]->name, "Igniter");
}

TEST_F(ModelEditingPlatformTest, ARenumberingWhoseUploadFailsReportsTheError) {
  // The definition document exists, but without a session every write is refused.
  auto existing = std::make_shared<WebPlatform::ResourceData>();
  existing->id = "rd-system";
  existing->app_id = "app-furnaces";
  existing->resource_type = "SystemDefinition";
  scene->resource_data = {existing};
  // An empty string means success, so the optional is needed to tell "not reported yet" from
  // "reported without an error".
  std::optional<std::string> outcome;
  ModelEditing::ShiftLinkIndices(*controller, 1, -1,
                                 [&](const std::string& error) { outcome = error; });
  ASSERT_TRUE(Pump([&] { return outcome.has_value(); }));
  EXPECT_NE(outcome->find("saving the definition failed"), std::string::npos) << *outcome;
  // Reported once, even though other parts end later.
  int calls = 0;
  ModelEditing::ShiftLinkIndices(*controller, 1, 1, [&](const std::string&) { ++calls; });
  int frames = 0;
  // The condition is false for its first 30 calls, so this runs 30 full rounds. Stopping at the
  // first report would miss a second one that came later.
  Pump([&] { return ++frames > 30; });
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing

namespace Quorvanta::Electrical::testing {
namespace {

// Works on text alone, so it needs neither a controller nor a fixture.
TEST(ModelEditingUnbindTest, ADeletedNodesOverlaysLoseTheirBindingAndWireEndsBecomeNull) {
  std::string ui = R"([{"$type":"Quorvanta.UI.LocaleIconOverlayElementData","locale":[2,1],
      "localeGuid":"g-2","size":3},
    {"$type":"Quorvanta.UI.PropertyOverlayElementData","properties":[{"name":"locale","value":[2]},
      {"name":"localeGuid","value":"g-2"},{"name":"colour","value":1}]},
    {"$type":"Quorvanta.UI.ProbeIconOverlayElementData","locale":[3]},
    {"$type":"Quorvanta.UI.DiagramElementData","wires":[{"$type":"WirePropertyData",
      "startLocInd":[2,0],"endLocInd":[1,4]},{"startLocInd":[3],"endLocInd":[2]}]}])";
  // Counts what deleting node 2 would unbind without changing the text. It has to come before the
  // renumbering, after which position 2 names the former node 3.
  const ModelEditing::Unbound counted = ModelEditing::CountUIBindings(ui, 2);
  EXPECT_EQ(counted.overlays, 2);
  EXPECT_EQ(counted.wireEnds, 2);

  ModelEditing::Unbound counts;
  // Describes deleting node 2: 2 itself becomes unbound, 3 becomes 2, and 1 stays.
  const auto deleted = [](int32_t a) {
    return a == 2 ? ModelEditing::kUnbound : (a > 2 ? a - 1 : a);
  };
  ASSERT_TRUE(ModelEditing::RenumberUIData(ui, deleted, &counts));
  const auto j = nlohmann::json::parse(ui);
  // Position and guid go together. With only the position removed, the guid would still tie the
  // overlay to the deleted node.
  EXPECT_FALSE(j[0].contains("locale"));
  EXPECT_FALSE(j[0].contains("localeGuid"));
  EXPECT_EQ(j[0]["size"], 3) << "the rest of the record stays";
  ASSERT_EQ(j[1]["properties"].size(), 1u);
  EXPECT_EQ(j[1]["properties"][0]["name"], "colour");
  EXPECT_EQ(j[2]["locale"], nlohmann::json::parse("[2]")) << "the next node moves down";
  const auto& wires = j[3]["wires"];
  // A wire end keeps its key and holds null, unlike an overlay, whose keys are removed. The wire
  // and its other end stay as they are.
  EXPECT_TRUE(wires[0]["startLocInd"].is_null());
  EXPECT_EQ(wires[0]["endLocInd"], nlohmann::json::parse("[1,4]"));
  EXPECT_EQ(wires[1]["startLocInd"], nlohmann::json::parse("[2]"));
  EXPECT_TRUE(wires[1]["endLocInd"].is_null());
  // Two overlays and two wire ends, the same as CountUIBindings gave beforehand.
  EXPECT_EQ(counts.Total(), 4);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing

namespace Quorvanta::Electrical::testing {
namespace {

// A scenario of scene-2 whose initial actions act on nodes 1 and 2, and the scene's UI data
// with an icon on node 1 and a wire from 1 to 3.
class ModelDeletionPlatformTest : public ModelEditingPlatformTest {
 protected:
  // Adds the stored documents to the running server's folder, so they must be in place before a
  // test sends its first request for them.
  void SetUp() override {
    ModelEditingPlatformTest::SetUp();
    if (IsSkipped()) return;
    const auto store = folder.path() / "store";
    // The initial actions are stored as objects separated by commas with no brackets around them,
    // whereas the UI data below is a proper JSON array.
    nlohmann::json init = {{"id", "rd-init-2"},
                           {"app_id", "app-furnaces"},
                           {"name", "Initial"},
                           {"resource_type", "EMSInitialization"},
                           {"json_text", R"({"type":0,"locale1":[1],"state":1},)"
                                         R"({"type":0,"locale1":[2],"state":2},)"
                                         R"({"type":1,"locale1":[3],"locale2":[1]})"}};
    std::ofstream(store / "resource_data/rd-init-2.json") << init.dump();
    nlohmann::json ui = {
        {"id", "rd-ui-2"},
        {"app_id", "app-furnaces"},
        {"name", "UI"},
        {"resource_type", "UIData"},
        {"json_text", R"([{"$type":"Quorvanta.UI.LocaleIconOverlayElementData","locale":[1]},)"
                      R"({"$type":"Quorvanta.UI.DiagramElementData","wires":[)"
                      R"({"startLocInd":[1,0],"endLocInd":[3,0]}]}])"}};
    std::ofstream(store / "resource_data/rd-ui-2.json") << ui.dump();
    // nlohmann reads a braced list as an object only if each element is a pair starting with a
    // string. So {"rd-init-2"} becomes an array of one id, and the extra braces around
    // resource_data make an array of one object. That entry has no json_text, so the actions have
    // to be fetched separately.
    nlohmann::json scenario = {{"id", "lr-2"},
                               {"name", "Bench run"},
                               {"scene_id", "scene-2"},
                               {"level_mode", "training"},
                               {"resource_data_ids", {"rd-init-2"}},
                               {"resource_data",
                                {{{"id", "rd-init-2"},
                                  {"app_id", "app-furnaces"},
                                  {"resource_type", "EMSInitialization"},
                                  {"name", "Initial"}}}}};
    std::ofstream(store / "learning_resources/lr-2.json") << scenario.dump();
    // Only the ids and the type are filled in. The UI text has to be fetched before it can be
    // renumbered.
    auto document = std::make_shared<WebPlatform::ResourceData>();
    document->id = "rd-ui-2";
    document->app_id = "app-furnaces";
    document->resource_type = "UIData";
    scene->resource_data = {document};
  }
  // Reads a document back from the platform through a new object. It uses EXPECT because ASSERT
  // needs a function returning void, so a failed fetch gives an empty string.
  std::string Stored(const std::string& id) {
    auto document = std::make_shared<WebPlatform::ResourceData>();
    document->id = id;
    document->app_id = "app-furnaces";
    std::shared_ptr<WebPlatform::ResourceData> stored;
    WebPlatform::ActivityBridge::GetResourceData<WebPlatform::ResourceData>(
        document, [&](std::shared_ptr<WebPlatform::ResourceData> d) { stored = d; });
    EXPECT_TRUE(Pump([&] { return stored != nullptr; }));
    return stored ? stored->json_text : std::string();
  }
};

TEST_F(ModelDeletionPlatformTest, ADeletedNodesReferencesAreUnboundInTheSameSave) {
  ASSERT_TRUE(LogIn());
  Definition().locales.erase(Definition().locales.begin() + 1);
  // Shared, because the counts are filled in while requests finish over later frames. They are
  // read only after the outcome has been reported.
  auto counts = std::make_shared<ModelEditing::Unbound>();
  std::optional<std::string> outcome;
  ModelEditing::RemoveLinkIndex(
      *controller, 1, [&](const std::string& error) { outcome = error; }, counts);
  ASSERT_TRUE(Pump([&] { return outcome.has_value(); }));
  EXPECT_EQ(*outcome, "");
  EXPECT_EQ(counts->overlays, 1);
  EXPECT_EQ(counts->wireEnds, 1);
  EXPECT_EQ(counts->initialActions, 2) << "the set-state and the connection on node 1";

  const auto init = DefinitionFormat::ReadEMSInit(Stored("rd-init-2"));
  ASSERT_TRUE(init.has_value());
  // Of the three actions, the first sets node 1 and the third connects 3 with 1, so both are
  // dropped. Only the one on node 2 is left, now at position 1.
  ASSERT_EQ(init->actions.size(), 1u);
  EXPECT_EQ(init->actions[0].locale1, (std::vector<int32_t>{1})) << "node 2 moved down";
  const auto ui = nlohmann::json::parse(Stored("rd-ui-2"));
  EXPECT_FALSE(ui[0].contains("locale"));
  EXPECT_TRUE(ui[1]["wires"][0]["startLocInd"].is_null());
  // Node 3 moved down to 2, while the wire's other end, on the deleted node, is null.
  EXPECT_EQ(ui[1]["wires"][0]["endLocInd"], nlohmann::json::parse("[2,0]"));
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing

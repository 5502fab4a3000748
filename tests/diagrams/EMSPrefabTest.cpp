/*
 * Follows a reusable template of electrical nodes from its text form, through the merging of local
 * changes, to pulling and pushing it through a platform server. The merge tests apply a delta to a
 * freshly parsed template and need no server. The text tests check what reading keeps, empties and
 * refuses. The library tests start a local server on a copied store, log in, build a model that
 * holds a copy of the template, and pump frames until the answers arrive. The last test reads the
 * sample template kept in the source tree.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "diagrams/authoring/EMSPrefab.h"
#include "diagrams/authoring/EMSPrefabMerge.h"
#include "electrical/SystemController.h"
#include "electrical/definition/DefinitionFormat.h"
#include "electrical/definition/EMSPrefabInstance.h"
#include "electrical/definition/SystemDefinition.h"
#include "electrical/model/LocaleParameter.h"
#include "engine/core/SceneObject.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Player.h"
#include "platform/PlatformBridge.h"
#include "platform/PlatformSettings.h"
#include "platform/User.h"
#include "platform/UserBridge.h"
#include "platform/local/LocalPlatformServer.h"
#include "tests/core/PlatformFixture.h"

namespace Quorvanta::Electrical::testing {
namespace {

// Two plain nodes and one parametric node (template-local index 2) with a constant, an
// input, an output and an "active" state overriding that output.
constexpr const char* kTemplate = R"({"locales":[
  {"type":"Source","name":"V","_guid":"0f3c2d1e-aaaa-bbbb-cccc-0123456789ab",
   "propertyValues":[{"name":"pd","value":12,"type":0}],
   "stateTransitions":[{"frm":"normal","to":"active","condition":"greaterThan","metric":1,"property":"pd"}]},
  {"type":"ElectricalComponent","name":"Relay 11111111-2222-3333-4444-555555555555",
   "_childGuids":["1f3c2d1e-aaaa-bbbb-cccc-0123456789ab","2f3c2d1e-aaaa-bbbb-cccc-0123456789ab"]}],
  "parametricLocales":[{"type":"ParametricLocale","name":"P",
   "constants":[{"name":"k","value":2}],"inputs":[{"name":"x","propertyType":0}],
   "outputs":[{"name":"y","propertyType":0,"equation":"k*x"}],
   "states":[{"stateName":1,"equationOverrides":[{"outputName":"y","equation":"0"}]}]}],
  "localeConnections":[{"start":[0,0],"_startGuid":"3f3c2d1e-aaaa-bbbb-cccc-0123456789ab","finish":[1,0]}],
  "propertyConnections":[],
  "_groundTerminalGuid":"4f3c2d1e-aaaa-bbbb-cccc-0123456789ab"})";

// Parses a new copy on each call, so a test can change it in place without affecting the next. A
// failed read is reported here but still returns null, so callers check before they use it.
std::shared_ptr<SystemDefinition> Template() {
  std::string error;
  auto d = DefinitionFormat::ReadSystemDefinition(kTemplate, &error);
  EXPECT_NE(d, nullptr) << error;
  return d;
}

// Wraps the template in a named prefab and writes it as text, the form in which the library record
// stores it. The name is a parameter so that a test can put guid-like text in it.
std::string TemplateText(const std::string& name = "Pressure switch loop") {
  EMSPrefab prefab(name, "A switch in series");
  prefab.definition = Template();
  return EMSPrefab::Write(prefab);
}

// Makes a delta of type T for one template node and runs the given functions on it to fill in the
// rest. They are expanded inside a braced list, which fixes their order from left to right; with
// none given, just the index is set.
template <class T, class... A>
std::shared_ptr<T> Make(int32_t localIndex, A... args) {
  auto delta = std::make_shared<T>();
  delta->localIndex = localIndex;
  (void)std::initializer_list<int>{(args(*delta), 0)...};
  return delta;
}

TEST(EMSPrefabMergeTest, LocalChangesApplyInOrderOverTheTemplate) {
  // One row of the merge table: change fills an empty delta, check looks at the definition after
  // the merge, and what names the row when it fails.
  struct Case {
    const char* what;
    std::function<void(SystemDelta&)> change;
    std::function<void(const SystemDefinition&)> check;
  };
  // Local indices count the plain nodes first and the parametric ones after them. The template has
  // two plain nodes, so a delta with local index 2 lands on parametricLocales[0], which this
  // returns.
  const auto& P = [](const SystemDefinition& d) -> const ParametricLocaleDatum& {
    return *d.parametricLocales[0];
  };
  const Case cases[] = {
      {"an addition equal to a stored wire adds nothing",
       [](SystemDelta& c) {
         // These are the ends of the wire the template already has, so the count stays at one.
         c.localeConnectionAdditions.push_back({{0, 0}, {1, 0}});
       },
       [](const SystemDefinition& d) { EXPECT_EQ(d.localeConnections.size(), 1u); }},
      {"deleting a wire the template lacks changes nothing",
       [](SystemDelta& c) {
         c.localeConnectionDeletions.push_back({{0, 1}, {1, 1}});
       },
       [](const SystemDefinition& d) { EXPECT_EQ(d.localeConnections.size(), 1u); }},
      {"deletion then addition of one wire leaves it present",
       [](SystemDelta& c) {
         // Deletions are applied before additions: the stored wire goes and then comes back. In
         // the other order the addition would find its equal already there and the deletion would
         // then leave no wire.
         c.localeConnectionDeletions.push_back({{0, 0}, {1, 0}});
         c.localeConnectionAdditions.push_back({{0, 0}, {1, 0}});
       },
       [](const SystemDefinition& d) {
         ASSERT_EQ(d.localeConnections.size(), 1u);
         EXPECT_EQ(d.localeConnections[0].finish, (std::vector<int32_t>{1, 0}));
       }},
      {"a property delta for a new name is appended, one for a stored name changes value and type",
       [](SystemDelta& c) {
         // Node 1 starts without properties, so its delta is appended. Node 0 already has pd with
         // value 12 and type 0, so the second delta turns that entry into 24 and type 2 and the
         // list does not grow.
         PropertyDatumDelta fresh;
         fresh.localIndex = 1;
         fresh.name = "resistance";
         fresh.value = 50;
         c.propertyDeltas.push_back(fresh);
         PropertyDatumDelta stored;
         stored.localIndex = 0;
         stored.name = "pd";
         stored.value = 24;
         stored.type = 2;
         c.propertyDeltas.push_back(stored);
       },
       [](const SystemDefinition& d) {
         ASSERT_EQ(d.locales[1]->propertyValues.size(), 1u);
         EXPECT_EQ(d.locales[1]->propertyValues[0].value, 50.0f);
         ASSERT_EQ(d.locales[0]->propertyValues.size(), 1u);
         EXPECT_EQ(d.locales[0]->propertyValues[0].value, 24.0f);
         EXPECT_EQ(d.locales[0]->propertyValues[0].type, 2);
       }},
      {"a renamed constant is found by its stored name and takes the new one",
       [](SystemDelta& c) {
         c.constantDeltas.push_back(Make<LocaleParameterDelta>(2, [](LocaleParameterDelta& k) {
           // The stored entry is looked up by originalName; name is what it is called afterwards.
           // Here k with value 2 becomes gain with value 3, and the count stays at one.
           k.originalName = "k";
           k.name = "gain";
           k.value = 3;
         }));
       },
       [P](const SystemDefinition& d) {
         ASSERT_EQ(P(d).constants.size(), 1u);
         EXPECT_EQ(P(d).constants[0]->name, "gain");
         EXPECT_EQ(P(d).constants[0]->value, 3.0f);
       }},
      {"a renamed constant whose stored name is gone is added under the new name",
       [](SystemDelta& c) {
         c.constantDeltas.push_back(Make<LocaleParameterDelta>(2, [](LocaleParameterDelta& k) {
           // No constant has this name, so nothing is renamed: k stays first and gain is added
           // behind it.
           k.originalName = "gone";
           k.name = "gain";
         }));
       },
       [P](const SystemDefinition& d) {
         ASSERT_EQ(P(d).constants.size(), 2u);
         EXPECT_EQ(P(d).constants[1]->name, "gain");
       }},
      {"an override for an output that has one in that state keeps the stored one",
       [](SystemDelta& c) {
         // Property and constant deltas update an entry they find, but an override is added only
         // where the state has none for that output. The template's active state already sets y to
         // "0", so "x" is dropped.
         LocaleEquationOverrideDelta o;
         o.localIndex = 2;
         o.state = StateName::active;
         o.outputName = "y";
         o.equation = "x";
         c.equationOverrideDeltas.push_back(o);
       },
       [P](const SystemDefinition& d) {
         ASSERT_EQ(P(d).states[0].equationOverrides.size(), 1u);
         EXPECT_EQ(P(d).states[0].equationOverrides[0].equation, "0");
       }},
      {"two state deltas of one state both append, state deletions are not applied",
       [](SystemDelta& c) {
         // Node 0 starts with no states. State deltas are not matched against what is there, so
         // two equal ones give two entries, and the deletion of the same state takes neither away.
         LocaleStateDatumDelta s;
         s.localIndex = 0;
         s.stateName = StateName::active;
         c.stateDeltas = {s, s};
         c.stateDeletions = {s};
       },
       [](const SystemDefinition& d) { EXPECT_EQ(d.locales[0]->states.size(), 2u); }},
      {"a transition delta updates the stored one, keeping reciprocal; a deletion removes it",
       [](SystemDelta& c) {
         // The stored transition goes from normal to active as well, so it is updated in place:
         // greaterThan 1 becomes lessThan 5.
         StateTransitionDatumDelta t;
         t.localIndex = 0;
         t.frm = "normal";
         t.to = "active";
         t.condition = "lessThan";
         t.metric = 5;
         c.stateTransitionDeltas.push_back(t);
         // The list above holds its own copy of t, so this changes the deletion alone. It aims at
         // node 1, and the transition on node 0 must survive it.
         t.localIndex = 1;
         c.stateTransitionDeletions.push_back(t);
       },
       [](const SystemDefinition& d) {
         ASSERT_EQ(d.locales[0]->stateTransitions.size(), 1u);
         EXPECT_EQ(d.locales[0]->stateTransitions[0].condition, "lessThan");
         EXPECT_EQ(d.locales[0]->stateTransitions[0].metric, 5.0f);
       }},
      {"inputs and outputs change by stored name, deletions remove by name",
       [](SystemDelta& c) {
         c.inputDeltas.push_back(Make<LocaleInputDelta>(2, [](LocaleInputDelta& i) {
           i.originalName = "x";
           i.name = "u";
           i.propertyType = Measurable::current;
         }));
         // The output keeps its name, so originalName and name are equal and only the equation
         // changes.
         LocaleOutputDelta o;
         o.localIndex = 2;
         o.originalName = "y";
         o.name = "y";
         o.equation = "k*u";
         c.outputDeltas.push_back(o);
         // The merge does not look inside equations: k is removed although the new equation still
         // names it.
         c.constantDeletions.push_back(
             Make<LocaleParameterDelta>(2, [](LocaleParameterDelta& k) { k.name = "k"; }));
       },
       [P](const SystemDefinition& d) {
         ASSERT_EQ(P(d).inputs.size(), 1u);
         EXPECT_EQ(P(d).inputs[0]->name, "u");
         EXPECT_EQ(P(d).inputs[0]->propertyType, Measurable::current);
         EXPECT_EQ(P(d).outputs[0].equation, "k*u");
         EXPECT_TRUE(P(d).constants.empty());
       }},
      {"a change naming no node is skipped",
       [](SystemDelta& c) {
         // The template has nodes 0 to 2, so 9 names none. The constant delta below names node 0,
         // a plain node, which has no constants to change. Both are passed over without stopping
         // the merge.
         PropertyDatumDelta p;
         p.localIndex = 9;
         p.name = "pd";
         c.propertyDeltas.push_back(p);
         c.constantDeltas.push_back(Make<LocaleParameterDelta>(0, [](LocaleParameterDelta&) {}));
       },
       [](const SystemDefinition& d) { EXPECT_EQ(d.locales[0]->propertyValues[0].value, 12.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Apply changes the definition in place, so each case needs its own template, or earlier cases
    // would show up in later ones.
    std::shared_ptr<SystemDefinition> d = Template();
    ASSERT_NE(d, nullptr);
    SystemDelta delta;
    c.change(delta);
    EMSPrefabMerge::Apply(delta, *d);
    c.check(*d);
  }
}

TEST(EMSPrefabTextTest, ReadingEmptiesGuidMembersOnly) {
  std::string error;
  // The prefab's name looks like it holds a guid and must still come back whole: reading picks
  // what to empty by member, not by the look of the text.
  std::shared_ptr<EMSPrefab> prefab =
      EMSPrefab::Read(TemplateText("Loop 99999999-8888-7777-6666-555555555555"), &error);
  ASSERT_NE(prefab, nullptr) << error;
  EXPECT_EQ(prefab->name, "Loop 99999999-8888-7777-6666-555555555555");
  const SystemDefinition& d = *prefab->definition;
  EXPECT_EQ(d.locales[0]->_guid, "");
  EXPECT_EQ(d.locales[1]->name, "Relay 11111111-2222-3333-4444-555555555555");
  // The entries are emptied but not removed, so the list keeps its length of two.
  EXPECT_EQ(d.locales[1]->_childGuids, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(d.localeConnections[0]._startGuid, "");
  EXPECT_EQ(d._groundTerminalGuid, "");
  EXPECT_EQ(d.parametricLocales[0]->outputs[0].equation, "k*x");
  EXPECT_EQ(nlohmann::json::parse(TemplateText())["$type"],
            "Quorvanta.Electrical.EMSPrefab, Quorvanta");
}

TEST(EMSPrefabTextTest, ForeignOrMalformedTextsAreRefused) {
  // This text is well-formed JSON, but its name holds arrays nested 200 deep. It has to be refused
  // with an error like the other cases.
  std::string deep = R"({"$type":"Quorvanta.Electrical.EMSPrefab, Quorvanta","name":)";
  deep += std::string(200, '[') + std::string(200, ']') + "}";
  // The texts fail at different stages: not JSON at all, JSON that is not an object, an object of
  // another type, a name that is not text, and the deeply nested one.
  const std::string cases[] = {
      "not json",
      "[1,2]",
      R"({"$type":"Quorvanta.Electrical.Unknown, Elsewhere","name":"x"})",
      R"({"$type":"Quorvanta.Electrical.EMSPrefab, Quorvanta","name":{"a":1}})",
      deep,
  };
  for (const std::string& text : cases) {
    std::string error;
    // Only the first 60 characters are printed, which keeps the nested case from flooding the
    // output.
    EXPECT_EQ(EMSPrefab::Read(text, &error), nullptr) << text.substr(0, 60);
    EXPECT_FALSE(error.empty()) << text.substr(0, 60);
  }
}

// The library against the local platform over loopback, with one template record.
class EMSPrefabLibraryTest : public Tests::PlatformFixture {
 protected:
  // The steps depend on each other: the record must be on disk before the server starts, the
  // server must run before its root can be handed to the bridge, and logging in needs both the
  // root and the transport. The model is built last.
  void SetUp() override {
    PlatformFixture::SetUp();
    // Skipping here leaves the server pointer null, which TearDown has to allow for.
    if (!WebPlatform::Local::LocalPlatformServer::available())
      GTEST_SKIP() << "this build carries no HTTP server";
    // The tests push to the store, so they work on a copy in the test's own folder and leave the
    // test data unchanged.
    const auto store = folder.path() / "store";
    std::filesystem::copy(std::filesystem::path(QV_TEST_DATA_DIR) / "platform/store", store,
                          std::filesystem::copy_options::recursive);
    const nlohmann::json record = {{"id", "rd-prefab-1"},
                                   {"app_id", "ems-prefab-library"},
                                   {"name", "Pressure switch loop"},
                                   {"resource_type", "EMSPrefab"},
                                   {"json_text", TemplateText()},
                                   {"version", 5}};
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the server opens the store.
    std::ofstream(store / "resource_data/rd-prefab-1.json") << record.dump();
    server = std::make_unique<WebPlatform::Local::LocalPlatformServer>(store);
    std::string error;
    ASSERT_TRUE(server->Start(0, &error)) << error;
    // Production and staging both point at the local server, so the choice between them does not
    // matter to the tests.
    WebPlatform::PlatformBridge::productionEndpointRoot() = server->root();
    WebPlatform::PlatformBridge::stagingEndpointRoot() = server->root();
    // Must equal the app_id written into the record above, which is how the record is tied to the
    // prefab library.
    WebPlatform::PlatformSettings::current().prefab_library_app_id = "ems-prefab-library";
    engine::HttpClient::Main().SetTransport(std::make_unique<engine::CurlTransport>());
    bool in = false;
    WebPlatform::UserBridge::LogIn("learner", "learner-pass", "email",
                                   [&](std::shared_ptr<WebPlatform::User>) { in = true; }, {}, {});
    ASSERT_TRUE(Pump([&] { return in; }));

    // A model of one node, then the template placed after it.
    controller = engine::SceneObject::Create("EMS")->AddComponent<SystemController>();
    controller->systemDefinition = DefinitionFormat::ReadSystemDefinition(
        R"({"locales":[{"type":"ElectricalComponent","name":"Before"}]})");
    ASSERT_NE(controller->systemDefinition, nullptr);
    instance = std::make_shared<EMSPrefabInstance>("rd-prefab-1");
    // The copy's plain nodes begin at index 1, behind "Before", and its parametric nodes at index
    // 0. Template node 0 is therefore node 1 of the model.
    instance->startIndices = {1, 0};
    SystemDefinition& d = *controller->systemDefinition;
    std::shared_ptr<SystemDefinition> t = Template();
    // The definition shares ownership of these nodes, so they stay alive when t goes out of scope.
    d.locales.insert(d.locales.end(), t->locales.begin(), t->locales.end());
    d.parametricLocales = t->parametricLocales;
    d.prefabs.push_back(instance);
    // Built after the copy and its instance are in the definition, so that the live nodes include
    // those of the template.
    controller->BuildSystem();
  }
  void TearDown() override {
    PlatformFixture::TearDown();
    // The server is null when SetUp skipped the test, and it is stopped after the base fixture has
    // been torn down.
    if (server) server->Stop();
  }
  // Alternates between waiting for HTTP and running a frame until done gives true, for at most 500
  // rounds with a wait of 10 ms each, so the waiting adds up to about five seconds. The condition
  // is asked again for the result, so it must give the same answer when called twice.
  static bool Pump(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) {
      engine::HttpClient::Main().Wait(std::chrono::milliseconds(10));
      engine::Player::Frame();
    }
    return done();
  }
  // Reads the record from disk instead of asking the server, so a test sees what a push really
  // stored.
  std::string StoredText() {
    std::ifstream in(folder.path() / "store/resource_data/rd-prefab-1.json");
    return nlohmann::json::parse(in).value("json_text", "");
  }

  std::unique_ptr<WebPlatform::Local::LocalPlatformServer> server;
  // Held as a plain pointer and not deleted here; the component belongs to the scene object it was
  // added to.
  SystemController* controller = nullptr;
  std::shared_ptr<EMSPrefabInstance> instance;
};

TEST_F(EMSPrefabLibraryTest, PullMergesPushStoresAndStartsTheChangesAfresh) {
  PropertyDatumDelta delta;
  delta.localIndex = 0;
  delta.name = "pd";
  delta.value = 24;
  // The change lives in the instance alone; the library record still says 12 until the push below.
  instance->localChanges.propertyDeltas.push_back(delta);

  std::shared_ptr<SystemDefinition> pulled;
  bool answered = false;
  // The callback writes to locals by reference, so the test must pump until it has run before
  // reading them.
  instance->Pull([&](std::shared_ptr<SystemDefinition> d) {
    pulled = d;
    answered = true;
  });
  ASSERT_TRUE(Pump([&] { return answered; }));
  ASSERT_NE(pulled, nullptr);
  // The instance was made from an id alone; the pull fills in the name from the record.
  EXPECT_EQ(instance->name, "Pressure switch loop");
  // The library's 12 with the local change laid over it.
  EXPECT_EQ(pulled->locales[0]->propertyValues[0].value, 24.0f);
  EXPECT_EQ(pulled->locales[0]->_guid, "");

  // Outcomes are collected in a list, so comparing the whole list also shows that the push
  // reported just once by then.
  std::vector<std::string> outcomes;
  instance->Push([&](const std::string& e) { outcomes.push_back(e); });
  ASSERT_TRUE(Pump([&] { return !outcomes.empty(); }));
  EXPECT_EQ(outcomes, std::vector<std::string>{""});
  // The stored template now contains the change, so keeping the delta would apply it a second time
  // on the next pull.
  EXPECT_TRUE(instance->localChanges.propertyDeltas.empty());
  std::shared_ptr<EMSPrefab> stored = EMSPrefab::Read(StoredText());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->definition->locales[0]->propertyValues[0].value, 24.0f);
  EXPECT_EQ(stored->definition->locales[1]->name, "Relay 11111111-2222-3333-4444-555555555555");
  EXPECT_EQ(stored->name, "Pressure switch loop");
}

TEST_F(EMSPrefabLibraryTest, RevertDropsChangesAndRebuildsFromTheLibrary) {
  // This edits the model directly and is not recorded in localChanges. Reverting must still undo
  // it, because the copy's nodes are rebuilt from the library.
  controller->systemDefinition->locales[1]->name = "Edited";
  PropertyDatumDelta delta;
  delta.localIndex = 0;
  delta.name = "pd";
  delta.value = 99;
  instance->localChanges.propertyDeltas.push_back(delta);
  std::vector<std::string> outcomes;
  instance->Revert([&](const std::string& e) { outcomes.push_back(e); });
  ASSERT_TRUE(Pump([&] { return !outcomes.empty(); }));
  EXPECT_EQ(outcomes, std::vector<std::string>{""});
  EXPECT_TRUE(instance->localChanges.propertyDeltas.empty());
  const SystemDefinition& d = *controller->systemDefinition;
  // "Before" and the template's two plain nodes. The count shows that the old copy was replaced
  // and not joined by a second one.
  ASSERT_EQ(d.locales.size(), 3u);
  EXPECT_EQ(d.locales[0]->name, "Before");
  EXPECT_EQ(d.locales[1]->name, "V");
  EXPECT_EQ(d.locales[1]->propertyValues[0].value, 12.0f);
}

TEST_F(EMSPrefabLibraryTest, MissingRecordOrBadTextRebuildsNothingAndSaysWhy) {
  // This copies the pointers, not the nodes, so the comparison in the loop passes only if the very
  // same node objects are still in place.
  const auto before = controller->systemDefinition->locales;
  for (const char* origin : {"rd-none", "rd-params"}) {
    SCOPED_TRACE(origin);
    instance->originId = origin;
    std::vector<std::string> outcomes;
    instance->PullAndRebuild([&](const std::string& e) { outcomes.push_back(e); });
    ASSERT_TRUE(Pump([&] { return !outcomes.empty(); }));
    // A failure must be reported once, with a reason, and not once for each step that could not go
    // on.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].empty());
    EXPECT_EQ(controller->systemDefinition->locales, before);
  }
  // Pushing with no record writes nothing and keeps the changes.
  instance->originId = "rd-none";
  instance->localChanges.propertyDeltas.emplace_back();
  std::vector<std::string> outcomes;
  instance->Push([&](const std::string& e) { outcomes.push_back(e); });
  ASSERT_TRUE(Pump([&] { return !outcomes.empty(); }));
  EXPECT_FALSE(outcomes[0].empty());
  // A failed push keeps the change, so it can be tried again later; a successful one clears the
  // list.
  EXPECT_EQ(instance->localChanges.propertyDeltas.size(), 1u);
}

// The list follows the template's order, plain nodes first and the parametric one last. "Before"
// is live node 0, so the copy takes 1 to 3. Comparing pointers shows that these are the model's
// own nodes and not copies.
TEST_F(EMSPrefabLibraryTest, GetLocalesGivesTheCopysLiveNodes) {
  std::shared_ptr<std::vector<std::shared_ptr<Locale>>> nodes;
  bool answered = false;
  instance->GetLocales([&](std::shared_ptr<std::vector<std::shared_ptr<Locale>>> found) {
    nodes = found;
    answered = true;
  });
  ASSERT_TRUE(Pump([&] { return answered; }));
  ASSERT_NE(nodes, nullptr);
  ASSERT_EQ(nodes->size(), 3u);
  EXPECT_EQ(nodes->at(0), controller->locales[1]);
  EXPECT_EQ(nodes->at(2), controller->locales[3]);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
namespace Quorvanta::Electrical::testing {
namespace {

TEST(EMSPrefabSampleTest, TheSampleLibraryTemplateReads) {
  std::ifstream in(std::string(QV_SOURCE_DIR) +
                   "/scenarios/store/resource_data/rd-ems-prefab-1.json");
  // Parsing throws when the file is missing or empty, which fails the test at this line.
  const nlohmann::json record = nlohmann::json::parse(in);
  // The sample has to carry the app id that the local settings use for the library, or a local run
  // would look for templates under a different id.
  EXPECT_EQ(record.value("app_id", ""),
            WebPlatform::PlatformSettings::Local().prefab_library_app_id);
  std::string error;
  std::shared_ptr<EMSPrefab> prefab = EMSPrefab::Read(record.value("json_text", ""), &error);
  ASSERT_NE(prefab, nullptr) << error;
  EXPECT_EQ(prefab->definition->locales.size(), 2u);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing

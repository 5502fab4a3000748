/*
 * Checks the ways a node is referred to: by GUID, by index path, by name path and through the two
 * selector types. The fixture puts a small hand-made tree straight into the controller, so lookups
 * run without loading a definition. The tests also cover state selectors, which must move or drop
 * their listeners with the node they point at, and the handing out of GUIDs, which writes the
 * result back to the records of the system definition.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "electrical/definition/SystemDefinition.h"
#include "electrical/model/LocaleSelector.h"
#include "electrical/model/LocaleStateSelector.h"
#include "engine/runtime/Application.h"
#include "tests/electrical/ElectricalTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

// Parse gives a result that has to be dereferenced, so both texts must be well-formed GUIDs.
const engine::Guid kGuidA = *engine::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
const engine::Guid kGuidB = *engine::Guid::Parse("7c9e6679-7425-40de-944b-e07fc1f90ae7");

// Top level: "first", "second" (children "inner" and "deep" -> "leaf").
class LocaleReferenceTest : public ElectricalTest {
 protected:
  void SetUp() override {
    ElectricalTest::SetUp();
    first = Locale::New();
    first->name = "first";
    second = Locale::New();
    second->name = "second";
    inner = second->AddIsolatedChild<Locale>("inner");
    auto deep = second->AddIsolatedChild<Locale>("deep");
    leaf = deep->AddIsolatedChild<Locale>("leaf");
    // The leaf gets a GUID here and no other node does, so a lookup for kGuidB fails until a test
    // assigns it.
    leaf->guid = kGuidA;
    controller->locales = {first, second};
  }

  std::shared_ptr<Locale> first, second, inner, leaf;
};

TEST_F(LocaleReferenceTest, AFreshSelectorNamesTheFirstTopLevelNode) {
  LocaleSelector selector;
  EXPECT_EQ(selector.indices, std::vector<int32_t>{0});
  EXPECT_EQ(selector.selectedLocaleType, "Locale");
  EXPECT_EQ(selector.guid(), engine::Guid::Empty);
  EXPECT_EQ(selector.locale(), first);
}

TEST_F(LocaleReferenceTest, TheGuidWinsAndAVanishedGuidFallsBackToThePath) {
  LocaleSelector selector;
  // Path {1, 0} leads to "inner" while kGuidA belongs to "leaf", so the node returned shows which
  // of the two was used.
  selector.indices = {1, 0};
  selector.guid(kGuidA);
  EXPECT_EQ(selector._guid, "0f8fad5b-d9cb-469f-a165-70867728950e");
  EXPECT_EQ(selector.guid(), kGuidA);
  EXPECT_EQ(selector.locale(), leaf);
  // No node holds kGuidB at this point, so the selector falls back to the path and gives "inner".
  selector.guid(kGuidB);
  EXPECT_EQ(selector.locale(), inner);
  leaf->guid = kGuidB;  // resolved afresh at every read
  EXPECT_EQ(selector.locale(), leaf);
}

TEST_F(LocaleReferenceTest, GetLocaleReportsWhyItFoundNothing) {
  // withPath tells a missing path, passed as a null pointer, from a path that is there but empty;
  // the two give different messages.
  struct Case {
    bool withPath;
    std::vector<int32_t> indices;
    engine::Guid guid;
    std::string found;
    std::string error;
  };
  const std::string missing = "Could not find locale from GUID " + kGuidB.ToString();
  // A GUID that is not found does not end the search. Its message is put in front of whatever the
  // path then reports, and the two arrive as one error. If the path has no entry either, the
  // joined text names both. Index 2 with two top-level nodes is already out of range, since the
  // last valid index is 1.
  const std::vector<Case> cases = {
      {true, {1, 1, 0}, engine::Guid::Empty, "leaf", ""},
      {false, {}, kGuidA, "leaf", ""},
      {false, {}, engine::Guid::Empty, "", "GUID and indices array are both null"},
      {false, {}, kGuidB, "", missing + "GUID and indices array are both null"},
      {true, {}, engine::Guid::Empty, "", "Indices array has a length of 0"},
      {true,
       {2},
       engine::Guid::Empty,
       "",
       "Indices (length 1) first index 2 is greater than system's locales array length 2"},
      {true,
       {5, 0},
       kGuidB,
       "",
       missing + "Indices first index 5 is greater than system's locales array length 2"},
      {true,
       {1, 3},
       engine::Guid::Empty,
       "",
       "Child index 3 at depth 1 out of bounds for locale second"},
  };
  for (const auto& c : cases) {
    errors.clear();
    const auto found = controller->GetLocale(c.withPath ? &c.indices : nullptr, c.guid, Sink());
    // A null result is compared as an empty name, so one table serves hits and misses.
    EXPECT_EQ(found ? found->name : std::string(), c.found);
    EXPECT_EQ(errors, c.error.empty() ? std::vector<std::string>{} : std::vector{c.error});
  }
}

TEST_F(LocaleReferenceTest, NamesAndIndexPaths) {
  EXPECT_EQ(controller->GetLocale(std::vector<std::string>{"second", "deep", "leaf"}), leaf);
  EXPECT_EQ(controller->GetLocale(std::vector<std::string>{"second", "nope"}), nullptr);
  EXPECT_EQ(controller->GetLocale(std::vector<std::string>{"third"}), nullptr);
  // The leaf's path reads {1, 1, 0}: "second" is top-level node 1, "deep" is its child 1 and
  // "leaf" is the first child there.
  EXPECT_EQ(controller->GetLocaleIndices(leaf.get()), (std::vector<int32_t>{1, 1, 0}));
  EXPECT_EQ(controller->GetLocaleIndices(second.get()), std::vector<int32_t>{1});
  EXPECT_EQ(controller->GetLocaleIndices(kGuidA), (std::vector<int32_t>{1, 1, 0}));
  // Nodes without a GUID hold the empty one, yet asking for it finds none of them.
  EXPECT_EQ(controller->GetLocaleIndices(engine::Guid::Empty), std::nullopt);
  auto stranger = Locale::New();
  EXPECT_EQ(controller->GetLocaleIndices(stranger.get()), std::nullopt);
}

TEST_F(LocaleReferenceTest, AStateSelectorListensOnlyToItsLatestNode) {
  auto other = Locale::New();
  for (const auto& node : {first, other})
    node->AddState(StateName::active);
  LocaleStateSelector selector;
  // The state is chosen before SetLocale, which hooks the listeners to that state on the given
  // node.
  selector.state = StateName::active;
  std::vector<std::string> heard;
  selector.onEnterState.AddListener([&] { heard.push_back("enter"); });
  selector.onExitState.AddListener([&] { heard.push_back("exit"); });

  selector.SetLocale(first);
  // Moving to another node has to take the listeners off the first, or its two transitions below
  // would be heard.
  selector.SetLocale(other);
  first->TransitionToState(StateName::active);
  first->TransitionToState(StateName::normal);
  EXPECT_TRUE(heard.empty());
  other->TransitionToState(StateName::active);
  other->TransitionToState(StateName::normal);
  other->TransitionToState(StateName::active);
  EXPECT_EQ(heard, (std::vector<std::string>{"enter", "exit", "enter"}));

  auto plain = Locale::New();
  selector.SetLocale(plain);  // lacks the state: nothing registered, nothing left behind
  other->TransitionToState(StateName::normal);
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(LocaleReferenceTest, AStateSelectorThatGoesAwayLeavesNoListener) {
  first->AddState(StateName::active);
  auto active = first->GetState(StateName::active);
  // Counted relative to what is there already, since the state may have listeners of its own.
  const size_t before = active->OnEnterState.count();
  {
    LocaleStateSelector selector;
    selector.state = StateName::active;
    selector.SetLocale(first);
    EXPECT_EQ(active->OnEnterState.count(), before + 1);
  }
  // The selector's destructor has run by now. A listener left behind would call into a destroyed
  // object at the transition below.
  EXPECT_EQ(active->OnEnterState.count(), before);
  first->TransitionToState(StateName::active);  // and nothing dangles
}

TEST_F(LocaleReferenceTest, InitializeGuidHandsOutChildGuidsAndWritesThemBack) {
  auto definition = std::make_shared<SystemDefinition>();
  auto plainRecord = std::make_shared<LocaleDatum>();
  auto parametricRecord = std::make_shared<ParametricLocaleDatum>();
  // Two plain records come before the parametric one, so node position 2 maps to parametric record
  // 2 - 2 = 0. The order of controller->locales has to match this.
  definition->locales = {plainRecord, std::make_shared<LocaleDatum>()};
  definition->parametricLocales = {parametricRecord};
  controller->systemDefinition = definition;
  auto parametric = Locale::New();
  parametric->AddIsolatedChild<Locale>("Inputs");
  controller->locales = {second, first, parametric};  // positions 0 and 1 are plain, 2 parametric

  second->guid = kGuidB;
  // The list is one short on purpose. "second" has three descendants in pre-order, inner, deep and
  // leaf, so the two GUIDs go to inner and deep.
  second->childrenGuids = {kGuidA, kGuidB};  // as the build takes them from the record
  // Clears the GUID from SetUp, so that the check below can tell an untouched leaf from one that
  // was given a GUID.
  leaf->guid = engine::Guid::Empty;
  second->InitializeGuid();
  EXPECT_EQ(inner->guid, kGuidA);
  EXPECT_EQ(second->children[1]->guid, kGuidB);
  EXPECT_EQ(leaf->guid, engine::Guid::Empty);  // past the list's end it keeps what it had
  EXPECT_EQ(plainRecord->Guid(), kGuidB);
  EXPECT_EQ(plainRecord->_childGuids,
            (std::vector<std::string>{kGuidA.ToString(), kGuidB.ToString()}));

  // Playing, a node without a GUID keeps it; authoring outside play gives it new ones.
  parametric->InitializeGuid();
  EXPECT_EQ(parametric->guid, engine::Guid::Empty);
  engine::Application::isPlaying(false);
  parametric->InitializeGuid();
  EXPECT_NE(parametric->guid, engine::Guid::Empty);
  // "Inputs" is the one descendant, so a single child GUID is made. It must agree in three places:
  // the child node, the parent's list and the parametric record.
  ASSERT_EQ(parametric->childrenGuids.size(), 1u);
  EXPECT_EQ(parametric->children[0]->guid, parametric->childrenGuids[0]);
  EXPECT_EQ(parametricRecord->Guid(), parametric->guid);
  EXPECT_EQ(parametricRecord->ChildGuids(), parametric->childrenGuids);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing

/*
 * Checks the node tree and the graph of connections laid over it. Parent and child links decide
 * index paths, names, depths and the order of GUIDs, while connections decide what a trace can
 * reach. Changes to connections and states also set flags on the controller, which later frames
 * act on, so several tests set systemReady first because nothing is queued without it. The
 * remaining tests cover the order of state events and the creation of nodes by class name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "electrical/model/Locale.h"
#include "electrical/model/State.h"
#include "engine/runtime/Player.h"
#include "tests/electrical/ElectricalTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

class LocaleTreeTest : public ElectricalTest {};

// Sets the name afterwards, because passing a name to Locale::New also takes a parent.
std::shared_ptr<Locale> Named(const std::string& name) {
  auto node = Locale::New();
  node->name = name;
  return node;
}

TEST_F(LocaleTreeTest, EveryFormStartsInNormalAndLinksAsItSays) {
  auto parent = Named("P");
  auto connected = Locale::New(parent);
  auto named = Locale::New(parent, std::string("N"));
  auto a = Named("a");
  auto b = Named("b");
  // The form that takes children connects the new node to them, but does not make it their parent.
  auto withChildren = Locale::New(parent, std::vector<std::shared_ptr<Locale>>{a, b});

  for (const auto& node : {parent, connected, named, withChildren}) {
    EXPECT_EQ(node->currentState, StateName::normal);
    EXPECT_NE(node->GetState(StateName::normal), nullptr);
  }
  EXPECT_TRUE(connected->IsConnectedTo(parent.get()));
  EXPECT_TRUE(parent->IsConnectedTo(connected.get()));
  EXPECT_EQ(named->name, "N");
  // Giving a name as well as a parent leaves the two unconnected, unlike the form with the parent
  // alone.
  EXPECT_FALSE(named->IsConnectedTo(parent.get()));
  EXPECT_EQ(withChildren->children.size(), 2u);
  EXPECT_TRUE(withChildren->IsConnectedTo(a.get()) && withChildren->IsConnectedTo(b.get()));
  EXPECT_EQ(a->parent.lock(), nullptr);  // the children's own parent fields stay as they were
}

TEST_F(LocaleTreeTest, SelfAndDoubleConnectionsChangeNothing) {
  auto a = Named("a");
  auto b = Named("b");
  a->ConnectTo(a);
  EXPECT_TRUE(a->connectedTo.empty());
  a->ConnectTo(b);
  a->ConnectTo(b);
  b->ConnectTo(a);
  // Comparing the whole list, not just asking IsConnectedTo, would show a second entry left by the
  // repeated calls.
  EXPECT_EQ(a->connections(), std::vector<std::shared_ptr<Locale>>{b});
  EXPECT_EQ(b->connections(), std::vector<std::shared_ptr<Locale>>{a});
}

TEST_F(LocaleTreeTest, DisconnectFromEitherSideRemovesBothLinksAndQueuesOneRebuild) {
  for (bool fromFirst : {true, false}) {
    SCOPED_TRACE(fromFirst ? "from a" : "from b");
    auto a = Named("a");
    auto b = Named("b");
    a->ConnectTo(b);
    controller->systemReady = true;
    // In the second round the controller is still ready when a and b are connected, which queues a
    // rebuild of its own. Clearing the flag here leaves the one below to Disconnect.
    controller->queueUpdateNetworks = false;
    int rebuilds = 0;
    engine::Connection counting = controller->onUpdateNetworks.Connect([&] { ++rebuilds; });

    (fromFirst ? a : b)->Disconnect(fromFirst ? b : a);
    EXPECT_TRUE(a->connectedTo.empty());
    EXPECT_TRUE(b->connectedTo.empty());
    EXPECT_TRUE(controller->queueUpdateNetworks);
    // Two frames are run so that a rebuild wrongly repeated in the second one would be counted.
    engine::Player::Run(2);
    EXPECT_EQ(rebuilds, 1);
  }
}

TEST_F(LocaleTreeTest, OnlyWiresBetweenUnrelatedNodesQueueARebuildAndOnlyWhenReady) {
  auto parent = Named("P");
  auto child = parent->AddIsolatedChild<Locale>("C");
  auto other = Named("O");

  // Both nodes are unrelated, so readiness is the one thing missing here.
  parent->ConnectTo(other);  // not ready yet
  EXPECT_FALSE(controller->queueUpdateNetworks);

  controller->systemReady = true;
  // Connecting parent and child makes the link but needs no rebuild; child and other, joined next,
  // are not related and do queue one.
  parent->ConnectTo(child);
  EXPECT_TRUE(child->IsConnectedTo(parent.get()));
  EXPECT_FALSE(controller->queueUpdateNetworks);
  child->ConnectTo(other);
  EXPECT_TRUE(controller->queueUpdateNetworks);
}

TEST_F(LocaleTreeTest, ChildrenFollowTheirParentIntoNormalUnlessFaulted) {
  auto parent = Named("P");
  auto wired = parent->AddChild<Locale>();
  auto isolated = parent->AddIsolatedChild<Locale>("I");
  auto broken = parent->AddIsolatedChild<Locale>("B");
  for (const auto& child : {wired, isolated, broken}) {
    child->AddState(StateName::active);
    child->AddState(StateName::faulted);
    // The children are moved out of normal first, otherwise the parent's transition would have
    // nothing visible to change.
    child->TransitionToState(StateName::active);
  }
  broken->TransitionToState(StateName::faulted);

  EXPECT_TRUE(parent->IsConnectedTo(wired.get()));
  EXPECT_FALSE(parent->IsConnectedTo(isolated.get()));
  EXPECT_EQ(wired->parent.lock(), parent);
  EXPECT_EQ(isolated->name, "I");

  // The parent is in normal already. Entering it again still carries the children along: the wired
  // and the isolated one go from active to normal, and the faulted one stays as it is.
  parent->TransitionToState(StateName::normal);
  EXPECT_EQ(wired->currentState, StateName::normal);
  EXPECT_EQ(isolated->currentState, StateName::normal);
  EXPECT_EQ(broken->currentState, StateName::faulted);
}

TEST_F(LocaleTreeTest, TransitionToAMissingStateIsRefused) {
  auto node = Named("n");
  int changes = 0;
  node->OnStateChange.Add([&] { ++changes; });
  // The node was never given an active state. The refusal must leave the current state alone and
  // send no change event.
  EXPECT_FALSE(node->TransitionToState(StateName::active));
  EXPECT_EQ(node->currentState, StateName::normal);
  EXPECT_EQ(changes, 0);
}

TEST_F(LocaleTreeTest, TransitionToTheCurrentStateLeavesAndReentersIt) {
  auto node = Named("n");
  std::vector<std::string> journal;
  auto normal = node->GetState(StateName::normal);
  normal->OnExitState.Add([&] { journal.push_back("exit"); });
  normal->OnEnterState.Add([&] { journal.push_back("enter"); });
  node->OnStateChange.Add([&] { journal.push_back("change"); });
  controller->systemReady = true;

  EXPECT_TRUE(node->TransitionToState(StateName::normal));
  // The change event falls between leaving and entering, so its listeners run before those of the
  // state being entered.
  EXPECT_EQ(journal, (std::vector<std::string>{"exit", "change", "enter"}));
  EXPECT_TRUE(controller->queueUpdateElectricalValues);
}

TEST_F(LocaleTreeTest, AStateEnteredDirectlyKeepsTheCurrentStateRight) {
  auto node = Named("n");
  auto active = node->AddState(StateName::active);
  int changes = 0;
  node->OnStateChange.Add([&] { ++changes; });
  // Entering through the state object skips TransitionToState, yet the node must still follow.
  active->Enter();
  EXPECT_EQ(node->currentState, StateName::active);
  active->Enter();
  // The second Enter finds the state already current and adds no change event. TransitionToState
  // differs here, as it leaves and re-enters the same state.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(node->AddState(StateName::active), active);  // a second add gives the same state
}

// depth is the position in indices at which the walk starts; entries before it are skipped.
struct ChildCase {
  std::vector<int32_t> indices;
  int32_t depth;
  std::string found;  // name of the node found, or "" with `error`
  std::string error;
};

TEST_F(LocaleTreeTest, GetChildFollowsThePathOrReportsWhereItLeft) {
  auto root = Named("P");
  root->AddIsolatedChild<Locale>("C0");
  auto c1 = root->AddIsolatedChild<Locale>("C1");
  c1->AddIsolatedChild<Locale>("G0");
  // With {9, 1, 0} and depth 1 the 9 is never looked at: 1 leads to C1 and 0 to G0. With {1, 5}
  // the walk reaches C1 and then fails, so the error names C1 and depth 1, not the root. With {0}
  // and depth 1 no index is left to follow, which is an error and does not return the root.
  const std::vector<ChildCase> cases = {
      {{1}, 0, "C1", ""},
      {{1, 0}, 0, "G0", ""},
      {{9, 1, 0}, 1, "G0", ""},
      {{2}, 0, "", "Child index 2 at depth 0 out of bounds for locale P"},
      {{-1}, 0, "", "Child index -1 at depth 0 out of bounds for locale P"},
      {{1, 5}, 0, "", "Child index 5 at depth 1 out of bounds for locale C1"},
      {{0},
       1,
       "",
       "Trying to navigate to a child locale that is beyond the depth of the hierarchy. Locale P"},
  };
  for (const auto& c : cases) {
    errors.clear();
    // The walk must report at most one error, and a null result is compared as an empty name.
    const auto found = root->GetChild(c.indices, c.depth, Sink());
    EXPECT_EQ(found ? found->name : std::string(), c.found);
    EXPECT_EQ(errors, c.error.empty() ? std::vector<std::string>{} : std::vector{c.error});
  }
  EXPECT_EQ(root->GetChild({7}, 0), nullptr);  // without a sink it only returns null
}

TEST_F(LocaleTreeTest, PathsNamesCountsAndDepths) {
  auto root = Named("A");
  // B0 goes in first so that B has index 1, which keeps the path {1, 0} to C from being all zeros.
  root->AddIsolatedChild<Locale>("B0");
  auto b = root->AddIsolatedChild<Locale>("B");
  auto c = b->AddIsolatedChild<Locale>("C");
  auto stranger = Named("X");

  EXPECT_EQ(root->GetChildIndex(c.get()), (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(root->GetChildIndex(stranger.get()), std::nullopt);
  EXPECT_EQ(root->GetChildFromName({"B", "C"}), c);
  EXPECT_EQ(root->GetChildFromName({"B", "nope"}), nullptr);
  // Counts descendants at all levels, here B0, B and C, without the root itself. The depth below
  // adds one for each level under the start: A to B to C gives 2.
  EXPECT_EQ(root->GetChildCount(), 3);
  EXPECT_EQ(root->GetChildDepth(0), 2);
  EXPECT_TRUE(root->HasChild(c.get()));
  EXPECT_FALSE(c->HasChild(root.get()));
  // The separator also follows the last name, so a root on its own gives "A->".
  EXPECT_EQ(c->GetFullPathString(""), "A->B->C->");
  EXPECT_EQ(root->GetFullPathString(""), "A->");
  EXPECT_EQ(c->rootLocale(), root);
}

TEST_F(LocaleTreeTest, GuidLookupNeverMatchesTheEmptyGuid) {
  auto root = Named("A");
  auto child = root->AddIsolatedChild<Locale>("B");
  const engine::Guid id = *engine::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
  child->guid = id;
  EXPECT_EQ(root->GetLocaleFromGuid(id), child);
  EXPECT_EQ(root->GetLocaleFromGuid(engine::Guid::Empty),
            nullptr);  // both hold it, neither matches
  EXPECT_EQ(root->GetLocaleFromGuid(std::nullopt), nullptr);
}

TEST_F(LocaleTreeTest, CreateGuidsHandsOutTheListInPreOrder) {
  auto root = Named("R");
  auto x = root->AddIsolatedChild<Locale>("X");
  auto x1 = x->AddIsolatedChild<Locale>("X1");
  auto y = root->AddIsolatedChild<Locale>("Y");
  std::vector<engine::Guid> list;
  // Makes three GUIDs that differ in their last byte, 1 to 3, so the order in which they are
  // handed out can be checked.
  for (int i = 1; i <= 3; ++i) {
    std::array<uint8_t, 16> bytes{};
    bytes[15] = static_cast<uint8_t>(i);
    list.emplace_back(bytes);
  }

  int32_t position = 0;
  // The root gets none itself; the list goes to X, X1 and Y. The position is passed by reference
  // and advances with each GUID taken, ending at 3, so it must be set back to 0 before the next
  // walk.
  root->CreateGuids(list, false, position);
  EXPECT_EQ(x->guid, list[0]);
  EXPECT_EQ(x1->guid, list[1]);
  EXPECT_EQ(y->guid, list[2]);
  EXPECT_EQ(position, 3);

  // A shorter list: the descendants past its end keep what they had.
  std::vector<engine::Guid> shorter{list[2], list[1]};
  position = 0;
  root->CreateGuids(shorter, false, position);
  // The two entries are swapped against the first run, so X and X1 visibly change. Y comes third,
  // past the end, and keeps list[2], which X now holds as well.
  EXPECT_EQ(x->guid, list[2]);
  EXPECT_EQ(x1->guid, list[1]);
  EXPECT_EQ(y->guid, list[2]);

  // New GUIDs are appended in the same order.
  std::vector<engine::Guid> fresh;
  position = 0;
  // With the flag set the walk makes new GUIDs and appends them to the empty list instead of
  // reading from it.
  root->CreateGuids(fresh, true, position);
  ASSERT_EQ(fresh.size(), 3u);
  EXPECT_EQ(x->guid, fresh[0]);
  EXPECT_EQ(x1->guid, fresh[1]);
  EXPECT_EQ(y->guid, fresh[2]);
}

// A square a-b-c-d-a with a tail d-e; e is the target.
TEST_F(LocaleTreeTest, ATraceReportsEverySimplePathOnceAndEnds) {
  auto a = Named("a");
  auto b = Named("b");
  auto c = Named("c");
  auto d = Named("d");
  auto e = Named("e");
  a->ConnectTo(b);
  b->ConnectTo(c);
  c->ConnectTo(d);
  d->ConnectTo(a);
  d->ConnectTo(e);
  std::vector<std::string> paths;
  // The reported path holds the nodes passed on the way and leaves out the target itself. From a
  // there are two ways round the square to d, giving "abcd" and "ad". The square is a loop, so the
  // trace ends only because a path does not visit a node twice.
  e->SetSenseOut([&](const Locale::Path& path) {
    std::string text;
    for (const auto& n : path)
      text += n->name;
    paths.push_back(text);
  });
  a->SenseIn(false);
  // The callback refers to the local list of paths, so it is taken off as soon as the trace is
  // over.
  e->ClearSenseOut();
  // Sorting keeps the test independent of the order in which the trace tries the neighbours.
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"abcd", "ad"}));
  EXPECT_FALSE(e->senseOut);
}

TEST_F(LocaleTreeTest, ATraceNeitherHopsBetweenSiblingsNorGoesBack) {
  // Children of one parent are joined only through the parent; wired siblings are not a path.
  auto parent = Named("P");
  auto left = parent->AddChild<Locale>();
  left->name = "L";
  auto right = parent->AddChild<Locale>();
  right->name = "R";
  // This wire would give the shorter path "OL" if a trace could use it. The expected "OLP" goes
  // from O into L, up to the parent and from there down to R, and nothing else may be reported.
  left->ConnectTo(right);
  auto outside = Named("O");
  outside->ConnectTo(left);
  std::vector<std::string> paths;
  right->SetSenseOut([&](const Locale::Path& path) {
    std::string text;
    for (const auto& n : path)
      text += n->name;
    paths.push_back(text);
  });
  outside->SenseIn(true);
  EXPECT_EQ(paths, (std::vector<std::string>{"OLP"}));
}

TEST_F(LocaleTreeTest, DiagramLookupsFallBackToNormal) {
  auto node = Named("n");
  // The node has no faulted state, so the icon and colour expected here are those of normal.
  EXPECT_EQ(node->DiagramIconForState(StateName::faulted), WiringDiagramIconEnum::CLOSEDSWITCH);
  const engine::Color white(1, 1, 1, 1);
  EXPECT_EQ(node->DiagramColorForState(StateName::faulted), white);
  auto terminal = Locale::New<Terminal>();
  EXPECT_EQ(terminal->DiagramIconForCurrentState(), WiringDiagramIconEnum::TERMINAL_NORMAL);
}

TEST_F(LocaleTreeTest, OnlyRegisteredNodeClassesAreCreatedByName) {
  std::string error;
  auto terminal = Locale::Create("Quorvanta.Electrical.Terminal", &error);
  ASSERT_NE(terminal, nullptr) << error;
  EXPECT_NE(std::dynamic_pointer_cast<Terminal>(terminal), nullptr);
  // Finding the faulted state shows that creation by name also runs the class's set-up and does
  // not just construct the object.
  EXPECT_NE(terminal->GetState(StateName::faulted), nullptr);  // its set-up ran
  EXPECT_EQ(Locale::Create("Quorvanta.Electrical.NoSuchThing", &error), nullptr);
  // A failed creation returns null and explains itself through the error string, which is
  // optional, as the next call leaves it out.
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Locale::Create("Quorvanta.Electrical.LocaleDatum"), nullptr);  // a record, not a node
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing

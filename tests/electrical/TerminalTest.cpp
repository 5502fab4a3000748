#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "electrical/model/DependentPhysicalProperty.h"
#include "electrical/model/Terminal.h"
#include "tests/electrical/ElectricalTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

// Devices A, B, C with one circuit node per terminal: A.T0 0, A.T1 1, B.T0 2, B.T1 3,
// C.T0 4, C.T1 5. The model is ready.
class TerminalTest : public ElectricalTest {
 protected:
  void SetUp() override {
    ElectricalTest::SetUp();
    a = MakeDevice("A");
    b = MakeDevice("B");
    c = MakeDevice("C");
    for (const auto& device : {a, b, c}) {
      for (const auto& terminal : device->allTerminals()) {
        const auto n = static_cast<int32_t>(controller->nodes.size());
        controller->nodes.push_back({{terminal}});
        terminal->TerminalHasNode(terminal, n);
      }
    }
    controller->systemReady = true;
  }

  std::vector<std::vector<int32_t>> NodeNumbers() const {
    std::vector<std::vector<int32_t>> numbers;
    for (const auto& device : {a, b, c})
      numbers.push_back({device->t0->node, device->t1->node});
    return numbers;
  }

  std::shared_ptr<Device> a, b, c;
};

TEST_F(TerminalTest, ConnectingMergesIntoTheLowerNodeAndRenumbersTheRest) {
  b->t0->ConnectTo(a->t1);
  EXPECT_EQ(NodeNumbers(), (std::vector<std::vector<int32_t>>{{0, 1}, {1, 2}, {3, 4}}));
  EXPECT_EQ(b->nodes, (std::vector<int32_t>{1, 2}));  // the component heard of it
  ASSERT_EQ(controller->nodes.size(), 5u);
  EXPECT_EQ(controller->nodes[1].terminals, (std::vector<std::shared_ptr<Terminal>>{a->t1, b->t0}));
  EXPECT_TRUE(controller->queueUpdateElectricalValues);
  EXPECT_FALSE(controller->queueUpdateNetworks);
}

TEST_F(TerminalTest, CuttingTheOnlyWireSplitsOffANewLastNode) {
  a->t1->ConnectTo(b->t0);
  b->t0->ConnectTo(c->t0);
  controller->queueUpdateElectricalValues = false;

  a->t1->Disconnect(b->t0);
  // A.T1 keeps node 1; B.T0 and C.T0, still joined, move to the new last node.
  EXPECT_EQ(NodeNumbers(), (std::vector<std::vector<int32_t>>{{0, 1}, {4, 2}, {4, 3}}));
  EXPECT_EQ(controller->nodes.back().terminals.size(), 2u);
  EXPECT_TRUE(controller->queueUpdateElectricalValues);
}

TEST_F(TerminalTest, CuttingOneOfTwoParallelPathsSplitsNothing) {
  a->t1->ConnectTo(b->t0);
  a->t1->ConnectTo(c->t0);
  c->t0->ConnectTo(b->t0);
  const auto before = NodeNumbers();

  a->t1->Disconnect(b->t0);
  EXPECT_EQ(NodeNumbers(), before);
  ASSERT_EQ(controller->nodes.size(), 5u);
  EXPECT_TRUE(controller->nodes.back().terminals.empty());  // the split-off node is empty
  EXPECT_EQ(controller->nodes[1].terminals.size(), 3u);
}

TEST_F(TerminalTest, CuttingAWireOnTheGroundNodeRenumbersEverything) {
  a->t0->ConnectTo(b->t0);
  controller->queueUpdateNetworks = false;
  a->t0->Disconnect(b->t0);
  EXPECT_TRUE(controller->queueUpdateNetworks);
}

TEST_F(TerminalTest, ATerminalWiresOnlyToTerminalsAndItsOwnParent) {
  auto plain = Locale::New();
  a->t0->ConnectTo(plain);
  EXPECT_FALSE(a->t0->IsConnectedTo(plain.get()));
  EXPECT_TRUE(a->t0->IsConnectedTo(a.get()));  // the link to its component
  a->t0->ConnectTo(b);
  EXPECT_FALSE(a->t0->IsConnectedTo(b.get()));
  // Asked from the other side, the refused link is kept by neither side.
  for (const std::shared_ptr<Locale>& other : {plain, std::shared_ptr<Locale>(b)}) {
    other->ConnectTo(a->t0);
    EXPECT_FALSE(other->IsConnectedTo(a->t0.get()));
    EXPECT_FALSE(a->t0->IsConnectedTo(other.get()));
  }
}

TEST_F(TerminalTest, ABarKeepsEachWireOnceOnBothSidesWhicheverSideMakesIt) {
  // A hub wired to many terminals: its far side of each new wire is taken without a
  // search of its list, which must still never keep a wire twice or on one side only.
  auto hub = Locale::New<Terminal>();
  const size_t hubLinks = hub->connectedTo.size();
  std::vector<std::shared_ptr<Terminal>> bar;
  for (int i = 0; i < 50; ++i) {
    bar.push_back(Locale::New<Terminal>());
    if (i % 2 == 0) {
      hub->ConnectTo(bar.back());
    } else {
      bar.back()->ConnectTo(hub);
    }
    hub->ConnectTo(bar.back());  // asked again, from either side
    bar.back()->ConnectTo(hub);
  }
  EXPECT_EQ(hub->connectedTo.size(), hubLinks + 50);
  for (const auto& t : bar) {
    EXPECT_EQ(std::count_if(t->connectedTo.begin(), t->connectedTo.end(),
                            [&hub](const std::weak_ptr<Locale>& l) { return l.lock() == hub; }),
              1);
  }
  hub->Disconnect(bar[10]);
  bar[11]->Disconnect(hub);
  EXPECT_EQ(hub->connectedTo.size(), hubLinks + 48);
  EXPECT_FALSE(bar[10]->IsConnectedTo(hub.get()));
  EXPECT_FALSE(bar[11]->IsConnectedTo(hub.get()));
  EXPECT_FALSE(hub->IsConnectedTo(bar[11].get()));
}

TEST_F(TerminalTest, AFaultCutsOnlyWiresToOtherDevicesAndRepairRestoresThem) {
  controller->systemReady = false;  // no node bookkeeping here
  a->t0->ConnectTo(b->t0);
  a->t0->ConnectTo(a->t1);  // a jumper inside the device
  a->t0->ConnectTo(c->t1);

  ASSERT_TRUE(a->t0->TransitionToState(StateName::faulted));
  EXPECT_FALSE(a->t0->IsConnectedTo(b->t0.get()));
  EXPECT_FALSE(c->t1->IsConnectedTo(a->t0.get()));
  EXPECT_TRUE(a->t0->IsConnectedTo(a->t1.get()));
  EXPECT_TRUE(a->t0->IsConnectedTo(a.get()));

  ASSERT_TRUE(a->t0->TransitionToState(StateName::normal));
  EXPECT_TRUE(a->t0->IsConnectedTo(b->t0.get()) && b->t0->IsConnectedTo(a->t0.get()));
  EXPECT_TRUE(a->t0->IsConnectedTo(c->t1.get()));
  EXPECT_EQ(a->t0->connectedTo.size(), 4u);  // nothing doubled

  ASSERT_TRUE(a->t0->TransitionToState(StateName::isolated));
  EXPECT_FALSE(a->t0->IsConnectedTo(b->t0.get()));
}

TEST_F(TerminalTest, FindConnectedTerminalsVisitsARingOnce) {
  auto x = Locale::New<Terminal>();
  std::vector<std::shared_ptr<Terminal>> ring = {Locale::New<Terminal>(), Locale::New<Terminal>(),
                                                 Locale::New<Terminal>()};
  ring[0]->ConnectTo(ring[1]);
  ring[1]->ConnectTo(ring[2]);
  ring[2]->ConnectTo(ring[0]);
  x->ConnectTo(ring[0]);

  std::vector<std::shared_ptr<Terminal>> found = x->FindConnectedTerminals();
  EXPECT_EQ(found.size(), 4u);
  for (const auto& t : ring)
    EXPECT_EQ(std::count(found.begin(), found.end(), t), 1);
  EXPECT_EQ(found.front(), x);
}

TEST_F(TerminalTest, FindConnectedTerminalsOfALargeBarKeepsTheWalkOrder) {
  // A hub wired to 40 terminals, each also wired to the next: many paths lead back to
  // terminals found long before, past the length at which the walk keeps a set.
  auto hub = Locale::New<Terminal>();
  std::vector<std::shared_ptr<Terminal>> bar;
  for (int i = 0; i < 40; ++i) {
    bar.push_back(Locale::New<Terminal>());
    hub->ConnectTo(bar.back());
    if (i > 0) bar[bar.size() - 2]->ConnectTo(bar.back());
  }
  bar.back()->ConnectTo(bar.front());

  for (const auto& start : {hub, bar[7]}) {
    std::vector<std::shared_ptr<Terminal>> walked;
    start->FindConnectedTerminals(walked, nullptr, nullptr);
    const std::vector<std::shared_ptr<Terminal>> found = start->FindConnectedTerminals();
    EXPECT_EQ(found.size(), 41u);
    EXPECT_EQ(found, walked);
  }
}

TEST_F(TerminalTest, InNormalATerminalsCurrentFollowsItsComponent) {
  controller->systemReady = false;
  a->properties.insert_or_assign(Measurable::current, PhysicalProperty::New(a, 0.25f));
  a->TransitionToState(StateName::normal);
  a->TransitionToState(StateName::normal);
  const auto current = a->t0->currentProperty();
  ASSERT_EQ(current->dependentOn.size(), 1u);  // added once, however often it re-enters
  EXPECT_FLOAT_EQ(current->GetValue(), 0.25f);
}

// A component that passes a phase on to its other terminal.
class PhaseDevice : public Device {
 public:
  void PropagatePhase(const std::shared_ptr<Locale>& from,
                      const std::shared_ptr<PhysicalProperty>& phase) override {
    for (const auto& t : allTerminals()) {
      if (t != from) t->PropagatePhase(shared_from_this(), phase);
    }
  }
};

class SourceDevice : public Device {
 public:
  bool isSource() const override { return true; }
};

TEST_F(TerminalTest, PhaseSpreadsFirstComeAndStopsAtAnotherSource) {
  controller->systemReady = false;
  auto source = Locale::New<SourceDevice>();
  auto pass = Locale::New<PhaseDevice>();
  auto other = Locale::New<SourceDevice>();
  auto early = Locale::New<Device>();
  auto sourcePhase = PhysicalProperty::New(source, 120.0f);
  source->properties.insert_or_assign(Measurable::phase, sourcePhase);
  source->t0->ConnectTo(pass->t0);
  pass->t1->ConnectTo(early->t0);
  pass->t1->ConnectTo(other->t0);
  auto elsewhere = PhysicalProperty::New(early, 240.0f);
  early->t0->phaseProperty()->AddDependency(elsewhere);

  source->t0->PropagatePhase(nullptr, nullptr);
  EXPECT_FLOAT_EQ(source->t0->phaseProperty()->GetValue(), 120.0f);
  EXPECT_FLOAT_EQ(pass->t0->phaseProperty()->GetValue(), 120.0f);
  EXPECT_FLOAT_EQ(pass->t1->phaseProperty()->GetValue(), 120.0f);
  EXPECT_FLOAT_EQ(early->t0->phaseProperty()->GetValue(), 240.0f);  // it had one already
  EXPECT_TRUE(other->t0->phaseProperty()->dependentOn.empty());     // never into a source
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing

/*
 * Keeps wiring links two-sided and circuit node numbers in step with them. Making or cutting a
 * link changes this side first, then the node numbers if the controller is ready, and then calls
 * the same method on the other side, which sees that it is the second half and stops. Entering the
 * faulted or isolated state cuts links from a remembered list, and leaving it restores them. Phase
 * and reachability spread over the same links, each with its own guard against loops.
 */
#include "electrical/model/Terminal.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "electrical/SystemController.h"
#include "electrical/model/DependentPhysicalProperty.h"
#include "electrical/model/DiagramTheme.h"
#include "electrical/model/ElectricalProperties.h"
#include "electrical/model/LinkInProgress.h"
#include "electrical/model/State.h"

namespace Quorvanta::Electrical {

namespace {

// Gives null until the model is ready, so that ConnectTo and Disconnect then change links but
// leave node numbers alone.
SystemController* ReadyController() {
  SystemController* controller = SystemController::Instance();
  return controller && controller->systemReady ? controller : nullptr;
}

}  // namespace

// Needs an owning shared_ptr: shared_from_this throws without one, so neither this nor Setup can
// run from a constructor.
std::shared_ptr<Terminal> Terminal::self() {
  return std::static_pointer_cast<Terminal>(shared_from_this());
}

void Terminal::Setup() {
  Locale::Setup();
  // Its parent and a wire or few: one allocation instead of one per doubling.
  connectedTo.reserve(4);
  const std::shared_ptr<Locale> me = shared_from_this();
  properties.insert_or_assign(Measurable::potential, PhysicalProperty::New<Potential>(me));
  properties.insert_or_assign(Measurable::phase,
                              PhysicalProperty::New<DependentPhysicalProperty>(me));
  properties.insert_or_assign(Measurable::current,
                              PhysicalProperty::New<DependentPhysicalProperty>(me));

  AddState(StateName::faulted);
  AddState(StateName::isolated);
}

void Terminal::OwnStateEntered(StateName stateName) {
  if (stateName == StateName::faulted || stateName == StateName::isolated) {
    DisconnectAll();
    return;
  }
  if (stateName != StateName::normal) return;
  // In normal a terminal's current follows its component's current.
  const std::shared_ptr<Locale> component = parent.lock();
  const std::shared_ptr<DependentPhysicalProperty> current = currentProperty();
  if (!component || !current) return;
  const std::shared_ptr<PhysicalProperty> source = component->GetProperty(Measurable::current);
  if (!source) return;
  // Normal may be entered repeatedly; the check keeps the source from being added twice.
  if (std::find(current->dependentOn.begin(), current->dependentOn.end(), source) ==
      current->dependentOn.end()) {
    current->AddDependency(source);
  }
}

void Terminal::OwnStateExited(StateName stateName) {
  if (stateName == StateName::faulted || stateName == StateName::isolated) ReconnectAll();
}

std::shared_ptr<DependentPhysicalProperty> Terminal::phaseProperty() const {
  return GetProperty<DependentPhysicalProperty>(Measurable::phase);
}

std::shared_ptr<DependentPhysicalProperty> Terminal::currentProperty() const {
  return GetProperty<DependentPhysicalProperty>(Measurable::current);
}

void Terminal::ConnectTo(const std::shared_ptr<Locale>& connection) {
  if (!connection || connection.get() == this) return;
  // The far half of a link the other side has just appended: this side does not hold it.
  const bool farHalf = LinkInProgress::FarHalf(this, connection.get());
  // In the far half the caller already lists this terminal, so the check for an existing link
  // applies to the first half only.
  if (!farHalf && LinkInProgress::Linked(*this, *connection)) return;
  const std::shared_ptr<Locale> myParent = parent.lock();
  const bool toParent = connection == myParent;
  auto other = std::dynamic_pointer_cast<Terminal>(connection);
  if (!other && !toParent) return;
  const std::shared_ptr<Terminal> me = self();
  connectedTo.push_back(connection);
  NoteWiringChange();
  if (SystemController* controller = ReadyController()) {
    // Terminals on nodes 3 and 5 call MergeNodes(3, 5); equal numbers need no merge. The far half
    // skips this, as the first half has done it.
    if (other && !toParent && other->node != node && !farHalf) {
      controller->MergeNodes(node, other->node);
    }
  }
  if (farHalf) return;  // the other side holds the link already
  // Must live across the call below: it marks the pair, so that the nested ConnectTo takes itself
  // for the far half and returns without calling back.
  const LinkInProgress link(this, connection.get());
  connection->ConnectTo(me);
}

void Terminal::Disconnect(const std::shared_ptr<Locale>& connection) {
  if (!connection) return;
  const std::shared_ptr<Terminal> me = self();
  // Expired links are swept out along with the requested one. This side has to forget first: the
  // nested Disconnect below then finds no link back and returns, which ends the mutual calls.
  std::erase_if(connectedTo, [&](const std::weak_ptr<Locale>& c) {
    const std::shared_ptr<Locale> n = c.lock();
    return !n || n == connection;
  });
  NoteWiringChange();
  if (!connection->IsConnectedTo(this)) return;  // the reverse side is already gone
  auto other = std::dynamic_pointer_cast<Terminal>(connection);
  if (SystemController* controller = ReadyController()) {
    if (other && connection != parent.lock() && other->node == node) {
      controller->SplitNode(me, other);
    }
  }
  connection->Disconnect(me);
}

void Terminal::DisconnectAll() {
  const std::shared_ptr<Terminal> me = self();
  // The loop needs this copy because Disconnect erases from connectedTo. Links under the same root
  // are remembered too but not cut.
  cachedConnections = connectedTo;
  const std::shared_ptr<Locale> myRoot = rootLocale();
  for (const auto& weak : *cachedConnections) {
    const std::shared_ptr<Locale> c = weak.lock();
    if (c && c->rootLocale() != myRoot) Disconnect(c);
  }
}

void Terminal::ReconnectAll() {
  if (!cachedConnections) return;
  const std::shared_ptr<Terminal> me = self();
  const std::vector<std::weak_ptr<Locale>> remembered = *cachedConnections;
  // Links that were not cut are still there, and ConnectTo skips them; expired ones are passed
  // over.
  for (const auto& weak : remembered) {
    if (const std::shared_ptr<Locale> c = weak.lock()) ConnectTo(c);
  }
}

void Terminal::PropagatePhase(const std::shared_ptr<Locale>& source,
                              const std::shared_ptr<PhysicalProperty>& phase) {
  const std::shared_ptr<Locale> myParent = parent.lock();
  const std::shared_ptr<DependentPhysicalProperty> myPhase = phaseProperty();
  // A non-empty dependentOn also ends the walk on a ring of terminals, when it comes back to one
  // already reached.
  if (!myParent || !myPhase || !myPhase->dependentOn.empty()) return;  // the first phase wins
  const std::shared_ptr<PhysicalProperty> from =
      phase ? phase : myParent->GetProperty(Measurable::phase);
  if (!from || !myPhase->AddDependency(from)) return;
  const std::shared_ptr<Terminal> me = self();
  // Neighbours get myPhase, not the phase received, so the dependencies form a chain: with A, B
  // and C in a row, C depends on B's phase and B on A's.
  for (const auto& c : connections()) {
    if (c == source) continue;
    if (auto terminal = std::dynamic_pointer_cast<Terminal>(c)) {
      const std::shared_ptr<Locale> owner = terminal->parent.lock();
      if (!(owner && owner->isSource())) terminal->PropagatePhase(me, myPhase);
    } else {
      c->PropagatePhase(me, myPhase);  // components pass it through to their other terminals
    }
  }
}

// Goes depth first, adding itself before its neighbours. `found` doubles as the visited list, so
// terminals in it on entry are not walked again. With a null root, this terminal becomes the root
// for the deeper calls.
void Terminal::FindConnectedTerminals(std::vector<std::shared_ptr<Terminal>>& found,
                                      const std::shared_ptr<Terminal>& origin,
                                      const std::shared_ptr<Terminal>& root) {
  if (root.get() == this) return;
  if (std::any_of(found.begin(), found.end(),
                  [this](const std::shared_ptr<Terminal>& t) { return t.get() == this; })) {
    return;
  }
  const std::shared_ptr<Terminal> me = self();
  found.push_back(me);
  for (const auto& c : connections()) {
    auto terminal = std::dynamic_pointer_cast<Terminal>(c);
    if (!terminal || terminal == origin) continue;
    terminal->FindConnectedTerminals(found, me, root ? root : me);
  }
}

std::vector<std::shared_ptr<Terminal>> Terminal::FindConnectedTerminals() {
  // The same walk as the form above, in the same order, without recursion. A ground bar
  // joins thousands of terminals: past a few, the terminals found are also kept in a set,
  // as searching the list for each made the walk quadratic.
  constexpr size_t kListed = 32;
  std::vector<std::shared_ptr<Terminal>> found;
  std::unordered_set<const Terminal*> seen;
  const auto known = [&](const Terminal* t) {
    // Up to 32 found, the list is searched; the first query beyond that copies all of them into
    // the set, and from then on `enter` keeps it up to date.
    if (found.size() <= kListed) {
      return std::any_of(found.begin(), found.end(),
                         [t](const std::shared_ptr<Terminal>& f) { return f.get() == t; });
    }
    if (seen.empty()) {
      for (const auto& f : found)
        seen.insert(f.get());
    }
    return seen.count(t) != 0;
  };
  std::vector<std::pair<std::vector<std::shared_ptr<Locale>>, size_t>> stack;
  const auto enter = [&](const std::shared_ptr<Terminal>& t) {
    if (!seen.empty()) seen.insert(t.get());
    found.push_back(t);
    stack.emplace_back(t->connections(), 0);
  };
  enter(self());
  while (!stack.empty()) {
    // These references point into the stack, which `enter` may reallocate, so the index is
    // advanced before it and neither is used afterwards.
    auto& [links, next] = stack.back();
    if (next >= links.size()) {
      stack.pop_back();
      continue;
    }
    auto terminal = std::dynamic_pointer_cast<Terminal>(links[next++]);
    if (!terminal || known(terminal.get())) continue;
    enter(terminal);
  }
  return found;
}

std::vector<std::shared_ptr<Terminal>> Terminal::allTerminals() {
  return {self()};
}

std::vector<std::array<float, 2>> Terminal::terminalPos() {
  return {{0.5f, 0.5f}};
}

void Terminal::TerminalHasNode(const std::shared_ptr<Terminal>&, int32_t nodeIndex) {
  const std::shared_ptr<Locale> owner = parent.lock();
  // The parent is told before the number changes, so while it handles the call this terminal still
  // shows its old node.
  if (auto* component = dynamic_cast<ITerminals*>(owner.get())) {
    component->TerminalHasNode(self(), nodeIndex);
  }
  if (node != nodeIndex) ++numberingChanges_;
  node = nodeIndex;
}

void Terminal::SetUpDiagramIcons() {
  diagramIcons.insert_or_assign(StateName::normal, WiringDiagramIconEnum::TERMINAL_NORMAL);
}

void Terminal::SetUpDiagramColors() {
  Locale::SetUpDiagramColors();
  diagramColors.insert_or_assign(StateName::active, DiagramTheme::Highlight2());
}

}  // namespace Quorvanta::Electrical

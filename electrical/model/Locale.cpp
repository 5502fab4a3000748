/*
 * Builds and runs the nodes of the electrical model: their tree, links, states, GUIDs and traces.
 * Construct sets up the tree and links, then the normal state, then the virtual Setup. Afterwards,
 * state transitions ask the controller for a values re-solve and link changes ask for a network
 * rebuild, both only once the system is ready. Traces run through a PathWalker and come back
 * through the TraceReturn of the node reached. Much of the code calls virtual methods or listeners
 * that may change the model, so it copies lists or holds a shared pointer to itself first.
 */
#include "electrical/model/Locale.h"

#include <algorithm>
#include <utility>

#include "electrical/ElectricalTypes.h"
#include "electrical/SystemController.h"
#include "electrical/definition/SystemDefinition.h"
#include "electrical/model/LinkInProgress.h"
#include "electrical/model/PhysicalProperty.h"
#include "electrical/model/State.h"
#include "electrical/network/PathWalker.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/Application.h"

namespace Quorvanta::Electrical {

Locale::~Locale() = default;

std::shared_ptr<Locale> Locale::Create(std::string_view fullName, std::string* error) {
  EnsureElectricalTypes();
  std::shared_ptr<Locale> node = engine::Registry::Instance().Create<Locale>(fullName, error);
  if (!node) return nullptr;
  // The registry only makes the object; this runs the same steps as New<T>(). It has to follow
  // creation, because linking and adding states need a shared_ptr that already owns the node.
  node->Construct(Form::Plain, nullptr, {}, {});
  return node;
}

void Locale::Construct(Form form, const std::shared_ptr<Locale>& parentNode, std::string nodeName,
                       std::vector<std::shared_ptr<Locale>> childNodes) {
  // A second call changes nothing, so a node never gets its links or its Setup twice.
  if (constructed_) return;
  constructed_ = true;
  switch (form) {
    case Form::Plain:
      break;
    case Form::Parent:
      // Set before ConnectTo, which sees a parent-child link by this field and then asks for no
      // network rebuild.
      parent = parentNode;
      ConnectTo(parentNode);
      break;
    case Form::ParentName:
      parent = parentNode;
      name = std::move(nodeName);
      break;
    case Form::ParentChildren:
      parent = parentNode;
      ConnectTo(parentNode);
      children = std::move(childNodes);
      // Walks a copy, because ConnectTo is virtual and could change children during the loop.
      for (const auto& child : std::vector<std::shared_ptr<Locale>>(children))
        ConnectTo(child);
      break;
  }
  // Added before Setup, so a node type can find the normal state there and attach transitions to
  // it.
  AddState(StateName::normal);
  Setup();
}

// --- Tree

void Locale::AdoptChild(const std::shared_ptr<Locale>& child, bool connect, std::string childName) {
  // The parent must be set before ConnectTo: a terminal accepts its own parent but no other
  // non-terminal, and a parent-child link skips the network rebuild. The child's own Setup has
  // already run by now, without a parent.
  child->parent = weak_from_this();
  children.push_back(child);
  if (connect) ConnectTo(child);
  if (!childName.empty()) child->name = std::move(childName);
  // A flag, not a listener on the normal state: every component has it for each terminal.
  child->followsParentNormal_ = true;
}

std::shared_ptr<Locale> Locale::rootLocale() {
  std::shared_ptr<Locale> node = shared_from_this();
  while (std::shared_ptr<Locale> up = node->parent.lock())
    node = std::move(up);
  return node;
}

// --- States

std::shared_ptr<State> Locale::AddState(StateName stateName) {
  if (std::shared_ptr<State> existing = GetState(stateName)) return existing;
  auto state = std::make_shared<State>();
  state->name = stateName;
  state->locale = weak_from_this();
  state->tellsLocale = true;
  states.insert_or_assign(stateName, state);
  return state;
}

void Locale::StateEntered(StateName stateName) {
  // After TransitionToState has set currentState this test is false, so OnStateChange is not
  // raised twice for one change.
  if (stateName != currentState) {
    currentState = stateName;
    OnStateChange.Raise();
  }
  if (stateName == StateName::normal && !children.empty()) {
    const std::vector<std::shared_ptr<Locale>> list = children;  // a child may change them
    for (const auto& c : list) {
      if (c && c->followsParentNormal_ && c->currentState != StateName::faulted) {
        c->TransitionToState(StateName::normal);
      }
    }
  }
  OwnStateEntered(stateName);
}

bool Locale::TransitionToState(StateName state) {
  // Looked up before anything is touched, so a request for a state the node lacks leaves the
  // current one in force.
  const std::shared_ptr<State> target = GetState(state);
  if (!target) return false;
  const std::shared_ptr<Locale> self = shared_from_this();  // a handler may drop the model
  if (const std::shared_ptr<State> current = GetState(currentState)) current->Exit();
  // Changed between Exit and Raise: listeners of OnStateChange already read the new state, while
  // the new state's entry has not yet run.
  currentState = state;
  OnStateChange.Raise();
  target->Enter();
  UpdateElectrical();
  return true;
}

void Locale::UpdateElectrical() {
  SystemController* controller = SystemController::Instance();
  // A request made before the system is ready is dropped here, not queued, so adding nodes during
  // a build does not start a solve for each.
  if (controller && controller->systemReady) controller->UpdateElectricalProperties();
}

void Locale::UpdateNetworks() {
  SystemController* controller = SystemController::Instance();
  if (controller && controller->systemReady) controller->UpdateNetworks();
}

std::shared_ptr<State> Locale::GetState(StateName stateName) const {
  const auto it = states.find(stateName);
  return it == states.end() ? nullptr : it->second;
}

std::shared_ptr<PhysicalProperty> Locale::GetProperty(Measurable kind) const {
  const auto it = properties.find(kind);
  return it == properties.end() ? nullptr : it->second;
}

PhysicalProperty* Locale::FindProperty(Measurable kind) const {
  const auto it = properties.find(kind);
  return it == properties.end() ? nullptr : it->second.get();
}

// --- Connections

bool Locale::IsParentOf(const Locale& a, const Locale& b) {
  return b.parent.lock().get() == &a;
}

bool Locale::IsConnectedTo(const Locale* other) const {
  if (other == nullptr) return false;
  // Compared by owner, without locking each connection: a node wired to many (a ground
  // bar, a source's return) is asked once per wire made during a build. Searched from the
  // newest link: the far side of a wire being made asks right after appending it.
  const std::weak_ptr<const Locale> target = other->weak_from_this();
  // An empty weak_ptr has the same owner as other empty ones, so without this test a node not held
  // by a shared_ptr could match an empty entry.
  if (target.expired()) return false;
  return std::any_of(connectedTo.rbegin(), connectedTo.rend(),
                     [&target](const std::weak_ptr<Locale>& c) {
                       // Neither ordering before the other means both share one control block,
                       // hence the same node. An expired entry cannot match a live target.
                       return !c.owner_before(target) && !target.owner_before(c);
                     });
}

std::vector<std::shared_ptr<Locale>> Locale::connections() const {
  std::vector<std::shared_ptr<Locale>> live;
  live.reserve(connectedTo.size());
  // Expired entries are skipped but stay in connectedTo, so the result can be shorter than that
  // list.
  for (const auto& c : connectedTo) {
    if (std::shared_ptr<Locale> node = c.lock()) live.push_back(std::move(node));
  }
  return live;
}

// Links A and B in two halves. A appends B, then calls B.ConnectTo(A) inside a LinkInProgress; B
// recognises the far half, appends A and returns at once. A then checks that B really holds the
// link. A completed link therefore counts two wiring changes but asks for at most one network
// rebuild, from the side that started it.
void Locale::ConnectTo(const std::shared_ptr<Locale>& connection) {
  if (!connection || connection.get() == this) return;
  // The far half of a link the other side has just appended: this side does not hold it.
  const bool farHalf = LinkInProgress::FarHalf(this, connection.get());
  // Keeps links free of duplicates. The far half must skip this test: the lists are not symmetric
  // at that moment, and Linked might search the side that already holds the link and report it as
  // complete.
  if (!farHalf && LinkInProgress::Linked(*this, *connection)) return;
  const std::shared_ptr<Locale> self = shared_from_this();
  connectedTo.push_back(connection);
  NoteWiringChange();
  if (farHalf) return;
  {
    // The inner braces end the link record before the check below, restoring the pair that was
    // current, so links made inside one another keep their own records.
    const LinkInProgress link(this, connection.get());
    connection->ConnectTo(self);
  }
  // The other side may refuse the link (a terminal takes only terminals and its own
  // parent): then neither side keeps it.
  if (!connection->IsConnectedTo(this)) {
    std::erase_if(connectedTo,
                  [&](const std::weak_ptr<Locale>& c) { return c.lock() == connection; });
    return;
  }
  // Tree links do not ask for a rebuild; only a link between nodes that are not parent and child
  // does.
  if (!IsParentOf(*this, *connection) && !IsParentOf(*connection, *this)) UpdateNetworks();
}

void Locale::Disconnect(const std::shared_ptr<Locale>& connection) {
  if (!connection) return;
  const std::shared_ptr<Locale> self = shared_from_this();
  // Removed on this side first. When the other side then disconnects in turn, it finds no link
  // back, so the recursion stops after one level and only the outer call asks for a rebuild.
  // Expired entries are swept out in the same pass.
  std::erase_if(connectedTo, [&](const std::weak_ptr<Locale>& c) {
    const std::shared_ptr<Locale> node = c.lock();
    return !node || node == connection;
  });
  NoteWiringChange();
  if (connection->IsConnectedTo(this)) {
    connection->Disconnect(self);
    UpdateNetworks();
  }
}

void Locale::NoteWiringChange() {
  if (SystemController* controller = SystemController::Instance()) ++controller->wiringGeneration;
}

// --- Lookups

std::shared_ptr<Locale> Locale::GetChild(const std::vector<int32_t>& indices, int32_t depth,
                                         const ErrorSink& onError) {
  if (depth < 0 || static_cast<size_t>(depth) >= indices.size()) {
    onError(
        "Trying to navigate to a child locale that is beyond the depth of the hierarchy. "
        "Locale " +
        name);
    return nullptr;
  }
  const int32_t position = indices[static_cast<size_t>(depth)];
  if (position < 0 || static_cast<size_t>(position) >= children.size()) {
    onError("Child index " + std::to_string(position) + " at depth " + std::to_string(depth) +
            " out of bounds for locale " + name);
    return nullptr;
  }
  const std::shared_ptr<Locale>& child = children[static_cast<size_t>(position)];
  // For indices {2, 0} from depth 0, the first call takes children[2] and passes depth 1 on; there
  // children[0] is the last step and is returned.
  if (static_cast<size_t>(depth) == indices.size() - 1 || !child) return child;
  return child->GetChild(indices, depth + 1, onError);
}

std::optional<std::vector<int32_t>> Locale::GetChildIndex(const Locale* search) const {
  for (size_t i = 0; i < children.size(); ++i) {
    const Locale* child = children[i].get();
    if (child == nullptr) continue;
    if (child == search) return std::vector<int32_t>{static_cast<int32_t>(i)};
    if (std::optional<std::vector<int32_t>> below = child->GetChildIndex(search)) {
      // Each level puts its own position in front as the recursion unwinds. A node found as child
      // 0 of child 2 comes back as {0} and becomes {2, 0}, the form GetChild takes from depth 0.
      below->insert(below->begin(), static_cast<int32_t>(i));
      return below;
    }
  }
  return std::nullopt;
}

std::shared_ptr<Locale> Locale::GetChildFromName(const std::vector<std::string>& names) const {
  if (names.empty()) return nullptr;
  std::shared_ptr<Locale> match;
  for (const auto& child : children) {
    if (child && child->name == names.front()) {
      // Only the first child with the name is followed. If its branch lacks the rest of the path
      // the result is null, even if a later child of the same name has it.
      match = child;
      break;
    }
  }
  if (!match || names.size() == 1) return match;
  return match->GetChildFromName(std::vector<std::string>(names.begin() + 1, names.end()));
}

int32_t Locale::GetChildCount() const {
  int32_t count = 0;
  for (const auto& child : children) {
    // Counts the whole subtree without this node: two children with one child each give 2 * (1 +
    // 1) = 4.
    if (child) count += 1 + child->GetChildCount();
  }
  return count;
}

int32_t Locale::GetChildDepth(int32_t cumulativeDepth) const {
  int32_t deepest = cumulativeDepth;
  for (const auto& child : children) {
    // A leaf returns the depth it was given, so starting from 0, a child with its own child gives
    // 2.
    if (child) deepest = std::max(deepest, child->GetChildDepth(cumulativeDepth + 1));
  }
  return deepest;
}

bool Locale::HasChild(const Locale* search) const {
  return std::any_of(children.begin(), children.end(), [search](const std::shared_ptr<Locale>& c) {
    return c && (c.get() == search || c->HasChild(search));
  });
}

std::string Locale::GetFullPathString(std::string result) const {
  const Locale* node = this;
  std::shared_ptr<Locale> holder;
  while (node != nullptr) {
    result = node->name + "->" + result;
    // The holder keeps the ancestor alive while the raw pointer is used, since parent links are
    // weak. With nodes A above B and "x" passed in, the text grows from "B->x" to "A->B->x".
    holder = node->parent.lock();
    node = holder.get();
  }
  return result;
}

std::shared_ptr<Locale> Locale::GetLocaleFromGuid(const std::optional<engine::Guid>& search) {
  // Nodes without a GUID hold the empty one, so searching for it would return an arbitrary node.
  if (!search || *search == engine::Guid::Empty) return nullptr;
  if (guid == *search) return shared_from_this();
  for (const auto& child : children) {
    if (!child) continue;
    if (std::shared_ptr<Locale> found = child->GetLocaleFromGuid(search)) return found;
  }
  return nullptr;
}

// --- GUIDs

void Locale::InitializeGuid() {
  // The largest size_t is beyond any list, so the other overload falls back to searching for this
  // node.
  InitializeGuid(static_cast<size_t>(-1));
}

void Locale::InitializeGuid(size_t topPosition) {
  bool makeNew = false;
  if (!engine::Application::isPlaying() && guid == engine::Guid::Empty) {
    guid = engine::Guid::NewGuid();
    // The list and the position restart together, because CreateGuids appends each new GUID and
    // then reads it back at that position.
    childrenGuids.clear();
    index = 0;
    makeNew = true;
  }
  CreateGuids(childrenGuids, makeNew, index);

  // Write the GUIDs back into this node's definition record.
  SystemController* controller = SystemController::Instance();
  if (controller == nullptr || !controller->systemDefinition) return;
  const auto& top = controller->locales;
  size_t position = topPosition;
  // The position is only a hint: unless this very node stands there, it is searched for. A node
  // outside the top-level list has no record and returns below.
  if (position >= top.size() || top[position].get() != this) {
    const auto it = std::find_if(top.begin(), top.end(), [this](const std::shared_ptr<Locale>& l) {
      return l.get() == this;
    });
    if (it == top.end()) return;
    position = static_cast<size_t>(it - top.begin());
  }
  SystemDefinition& definition = *controller->systemDefinition;
  std::shared_ptr<LocaleDatum> record;
  // The top-level list holds the plain nodes first and the parametric ones after them. With 5
  // plain records, position 6 maps to parametricLocales[1]. The order of that list and of the
  // definition's two lists must stay in step.
  if (position < definition.locales.size()) {
    record = definition.locales[position];
  } else if (position - definition.locales.size() < definition.parametricLocales.size()) {
    record = definition.parametricLocales[position - definition.locales.size()];
  }
  if (!record) return;
  record->Guid(guid);
  record->ChildGuids(childrenGuids);
}

// Hands out GUIDs in pre-order, with list and position shared by the whole recursion. For children
// B (with child C) and D, B gets entry 0, C entry 1 and D entry 2. Adding or reordering nodes
// therefore shifts which stored GUID later nodes receive.
void Locale::CreateGuids(std::vector<engine::Guid>& list, bool newGuids, int32_t& position) {
  for (const auto& child : std::vector<std::shared_ptr<Locale>>(children)) {
    if (!child) continue;
    if (newGuids) list.push_back(engine::Guid::NewGuid());
    // When a stored list runs out, the remaining children keep the GUID they have, and their
    // subtrees are not visited.
    if (position >= 0 && static_cast<size_t>(position) < list.size()) {
      child->guid = list[static_cast<size_t>(position)];
      ++position;
      child->CreateGuids(list, newGuids, position);
    }
  }
}

// --- Sensing

void Locale::SetSenseOut(engine::Delegate<const Path&> callback) {
  TraceReturn.Add(std::move(callback));
  // PathWalker traces run towards nodes with this flag set, so it changes together with the
  // receivers; adding to TraceReturn alone would not make the node a target.
  senseOut = true;
}

void Locale::ClearSenseOut() {
  TraceReturn.Clear();
  senseOut = false;
}

void Locale::InvokeTraceReturn(const Path& path) {
  TraceReturn.Raise(path);
}

namespace {

// Hands each path reached to the TraceReturn of the node reached.
class ReturnPaths : public PathWalker::Visitor {
 public:
  explicit ReturnPaths(const PathWalker& walker) : walker_(walker) {}
  // Push and Pop need no work, since the path is read from the walker's own stack when an end is
  // reached.
  void Push(uint32_t) override {}
  void Pop(uint32_t) override {}
  bool Reached(uint32_t end) override {
    Locale::Path path;
    path.reserve(walker_.stack().size());
    // Turns snapshot indices into shared pointers, so the nodes on the path stay alive while the
    // receivers run.
    for (const uint32_t i : walker_.stack())
      path.push_back(walker_.node(i).locale->shared_from_this());
    walker_.node(end).locale->InvokeTraceReturn(path);
    return true;
  }

 private:
  const PathWalker& walker_;
};

}  // namespace

void Locale::SenseIn(bool includeSources) {
  PathWalker walker(*this);
  // The visitor keeps a reference to the walker, so the walker must be declared first and outlive
  // it.
  ReturnPaths visitor(walker);
  const TraceLimits limits = TraceLimits::Current();
  walker.Walk(visitor, includeSources, limits.paths, limits.steps);
}

void Locale::SenseIn(Path path, bool includeSources) {
  PathWalker walker(*this, path);
  ReturnPaths visitor(walker);
  const TraceLimits limits = TraceLimits::Current();
  walker.Walk(visitor, includeSources, limits.paths, limits.steps);
}

void Locale::PropagatePhase(const std::shared_ptr<Locale>&,
                            const std::shared_ptr<PhysicalProperty>&) {}

// --- Diagrams

void Locale::SetUpDiagramIcons() {
  diagramIcons.insert_or_assign(StateName::normal, WiringDiagramIconEnum::CLOSEDSWITCH);
}

void Locale::SetUpDiagramColors() {
  diagramColors.insert_or_assign(StateName::normal, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

WiringDiagramIconEnum Locale::DiagramIconForState(StateName stateName) {
  // Filled on the first query, not in Setup, so the virtual call reaches the node type's override
  // and any theme colours are read late.
  if (diagramIcons.empty()) SetUpDiagramIcons();
  auto it = diagramIcons.find(stateName);
  // A state without its own icon shows the normal one; the closed switch is used only when normal
  // has none either. Colours fall back the same way, ending in white.
  if (it == diagramIcons.end()) it = diagramIcons.find(StateName::normal);
  return it == diagramIcons.end() ? WiringDiagramIconEnum::CLOSEDSWITCH : it->second;
}

engine::Color Locale::DiagramColorForState(StateName stateName) {
  if (diagramColors.empty()) SetUpDiagramColors();
  auto it = diagramColors.find(stateName);
  if (it == diagramColors.end()) it = diagramColors.find(StateName::normal);
  return it == diagramColors.end() ? engine::Color(1.0f, 1.0f, 1.0f, 1.0f) : it->second;
}

void Locale::ReplaceProperty(Measurable) {}

// --- Nested entries

Locale::EntryScope::EntryScope(Locale* node) : node_(node) {
  // The scope holds a raw pointer, so the code that opens one must keep the node alive until it
  // ends. Null is accepted and counts nothing.
  if (node_ != nullptr) ++node_->nestedEntries_;
}

Locale::EntryScope::~EntryScope() {
  if (node_ != nullptr) --node_->nestedEntries_;
}

void Locale::ReportEntryCap() {
  if (entryCapReported_) return;
  entryCapReported_ = true;
  engine::Log::Warning(
      "Locale " + name + " entered its states more than " + std::to_string(kMaxNestedEntries) +
      " times inside one another (transitions that hold both ways); further entries wait for "
      "the next frame");
}

}  // namespace Quorvanta::Electrical

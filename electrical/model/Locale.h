#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "electrical/ElectricalEnums.h"
#include "electrical/model/ITraceNetwork.h"
#include "electrical/model/SmallOrderedMap.h"
#include "engine/core/Delegate.h"
#include "engine/core/Guid.h"
#include "engine/core/Signal.h"
#include "engine/math/Color.h"

namespace Quorvanta::Electrical {

class PhysicalProperty;
class State;

// A node of the electrical model: a component, a part of one, a terminal, a region.
// Nodes form a tree (parent, children) and, apart from it, a symmetric graph of
// connections along which traces run. Each node has named states with threshold
// transitions, properties by kind, and a diagram icon and colour per state.
//
// Ownership: a node owns its children, states and properties; `parent` and
// `connectedTo` are weak, so a model is freed as a whole when its top-level list goes.
//
// Construction: always make a node with New<T>(...) (or Create by registered name). The
// object is made first, then the base part runs (parent, name, children, connections,
// the normal state), then the virtual Setup chain, base before derived. Setup is where a
// node type adds its children, properties, states and transitions.
class Locale : public std::enable_shared_from_this<Locale>, public ITraceNetwork {
 public:
  using Path = ITraceNetwork::Path;
  using ErrorSink = engine::Delegate<const std::string&>;
  using ProbeEvent = engine::Signal<int32_t>;

  template <class T = Locale>
  static std::shared_ptr<T> New() {
    auto node = std::make_shared<T>();
    static_cast<Locale&>(*node).Construct(Form::Plain, nullptr, {}, {});
    return node;
  }
  // A child of `parent`, connected to it.
  template <class T = Locale>
  static std::shared_ptr<T> New(const std::shared_ptr<Locale>& parent) {
    auto node = std::make_shared<T>();
    static_cast<Locale&>(*node).Construct(Form::Parent, parent, {}, {});
    return node;
  }
  // A named child of `parent`, not connected to it.
  template <class T = Locale>
  static std::shared_ptr<T> New(const std::shared_ptr<Locale>& parent, std::string name) {
    auto node = std::make_shared<T>();
    static_cast<Locale&>(*node).Construct(Form::ParentName, parent, std::move(name), {});
    return node;
  }
  // A child of `parent` taking `children` as its children (their own parent fields stay
  // as they are), connected to its parent and to each child.
  template <class T = Locale>
  static std::shared_ptr<T> New(const std::shared_ptr<Locale>& parent,
                                std::vector<std::shared_ptr<Locale>> children) {
    auto node = std::make_shared<T>();
    static_cast<Locale&>(*node).Construct(Form::ParentChildren, parent, {}, std::move(children));
    return node;
  }
  // A node of a registered class (full name "Quorvanta.Electrical.<Type>"), made as
  // New<T>() makes it. Null, with the reason in `error`, for a name that is not a
  // registered node class.
  static std::shared_ptr<Locale> Create(std::string_view fullName, std::string* error = nullptr);

  Locale() = default;
  ~Locale() override;
  Locale(const Locale&) = delete;
  Locale& operator=(const Locale&) = delete;

  // --- Fields
  std::string name;
  engine::Guid guid;
  SmallOrderedMap<StateName, WiringDiagramIconEnum> diagramIcons;
  SmallOrderedMap<StateName, engine::Color> diagramColors;
  StateName currentState = StateName::normal;
  std::weak_ptr<Locale> parent;
  // Wires and the links to the parent and children; symmetric, never this node, never twice.
  std::vector<std::weak_ptr<Locale>> connectedTo;
  SmallOrderedMap<Measurable, std::shared_ptr<PhysicalProperty>> properties;
  // Receivers of completed traces while senseOut is set.
  engine::Signal<const Path&> TraceReturn;
  bool senseOut = false;
  // Scratch of the path snapshot being taken (PathWalker): the snapshot's number when
  // this node is in it, and its index there. Read only while the snapshot is built.
  uint64_t walkMark = 0;
  uint32_t walkIndex = 0;
  SmallOrderedMap<StateName, std::shared_ptr<State>> states;
  engine::Signal<> OnStateChange;
  std::vector<std::shared_ptr<Locale>> children;
  // Running position in childrenGuids while GUIDs are handed to descendants.
  int32_t index = 0;
  // GUIDs of all descendants in pre-order.
  std::vector<engine::Guid> childrenGuids;
  bool MNAignore = false;
  ProbeEvent onProbeAttach;
  ProbeEvent onProbeDetach;

  // --- Tree
  // Creates a T, makes this node its parent, appends it, connects the two, and sends it
  // to normal whenever this node enters normal (unless it is faulted).
  template <class T>
  std::shared_ptr<T> AddChild() {
    auto child = New<T>();
    AdoptChild(child, true, {});
    return child;
  }
  // As AddChild without the connection; a non-empty name becomes the child's name.
  template <class T>
  std::shared_ptr<T> AddIsolatedChild(std::string childName = {}) {
    auto child = New<T>();
    AdoptChild(child, false, std::move(childName));
    return child;
  }
  // The topmost node above this one (this node when it has no parent).
  std::shared_ptr<Locale> rootLocale();

  // --- States
  // Adds a state of that name, its entry keeping currentState right. A name the node
  // already has returns the existing state.
  std::shared_ptr<State> AddState(StateName stateName);
  // Sets currentState and raises OnStateChange when `stateName` differs from it; entering
  // normal, sends the children made by AddChild / AddIsolatedChild that are not faulted to
  // normal, in order; then runs the node type's own entry behaviour (OwnStateEntered).
  void StateEntered(StateName stateName);
  // A state made by AddState is left: runs the node type's own exit behaviour.
  void StateExited(StateName stateName) { OwnStateExited(stateName); }
  // False when the node has no such state. Otherwise exits the current state, sets
  // currentState, raises OnStateChange, enters the new state and asks for a values
  // re-solve. A transition to the current state leaves and re-enters it.
  virtual bool TransitionToState(StateName state);
  // Ask the controller for a values re-solve / a network rebuild when the model is ready.
  void UpdateElectrical();
  void UpdateNetworks();

  // --- Connections
  // Links both ways: either both sides keep the link or, when the other side refuses it,
  // neither does.
  virtual void ConnectTo(const std::shared_ptr<Locale>& connection);
  virtual void Disconnect(const std::shared_ptr<Locale>& connection);
  bool IsConnectedTo(const Locale* other) const;
  // Counts a wire made or cut on the controller (its wiringGeneration).
  static void NoteWiringChange();
  // The live connections, in order.
  std::vector<std::shared_ptr<Locale>> connections() const;

  // --- Lookups
  // The descendant addressed by `indices` from position `depth` on, or null with the
  // reason sent to `onError`.
  virtual std::shared_ptr<Locale> GetChild(const std::vector<int32_t>& indices, int32_t depth,
                                           const ErrorSink& onError = {});
  // The position path from this node down to `search`; none when it is not below.
  std::optional<std::vector<int32_t>> GetChildIndex(const Locale* search) const;
  std::shared_ptr<Locale> GetChildFromName(const std::vector<std::string>& names) const;
  int32_t GetChildCount() const;
  int32_t GetChildDepth(int32_t cumulativeDepth) const;
  bool HasChild(const Locale* search) const;
  // Each node's name + "->", from the root down to this node, in front of `result`.
  std::string GetFullPathString(std::string result) const;
  // This node or the first descendant (depth first) with that GUID; never for the empty GUID.
  std::shared_ptr<Locale> GetLocaleFromGuid(const std::optional<engine::Guid>& search);

  // --- GUIDs
  // Hands the GUIDs of childrenGuids to the descendants (new ones first when authoring
  // outside play and this node has none) and writes them back into its definition record.
  void InitializeGuid();
  // The same for the node at `topPosition` of the controller's top-level list (a builder
  // walking that list saves the search for this node in it).
  void InitializeGuid(size_t topPosition);
  virtual void CreateGuids(std::vector<engine::Guid>& list, bool newGuids, int32_t& position);

  // --- Sensing
  void SetSenseOut(engine::Delegate<const Path&> callback);
  void ClearSenseOut();
  void InvokeTraceReturn(const Path& path);
  // Starts a trace at this node towards every node whose senseOut is set. The trace
  // stops after the controller's trace limits (paths reported, nodes entered).
  void SenseIn(bool includeSources);
  // Continues a trace that arrived with `path`.
  void SenseIn(Path path, bool includeSources) override;

  // A trace arriving here is accepted only from this node (null: from any neighbour).
  virtual const Locale* traceEntry() const { return nullptr; }
  // True when a trace that reaches this node never goes on from it.
  virtual bool traceEndsHere() const { return false; }

  // --- Kinds the traces and phase propagation tell apart
  // True for a circuit source (the source classes override it).
  virtual bool isSource() const { return false; }
  // True for a parametric node (an equation-driven node type overrides it): the builder
  // keeps these after every plain top-level node.
  virtual bool isParametric() const { return false; }
  // Passes a phase on through this node; only electrical components and terminals do.
  virtual void PropagatePhase(const std::shared_ptr<Locale>& from,
                              const std::shared_ptr<PhysicalProperty>& phase);

  // --- Diagrams
  virtual void SetUpDiagramIcons();
  virtual void SetUpDiagramColors();
  WiringDiagramIconEnum DiagramIconForState(StateName stateName);
  WiringDiagramIconEnum DiagramIconForCurrentState() { return DiagramIconForState(currentState); }
  engine::Color DiagramColorForState(StateName stateName);
  engine::Color DiagramColorForCurrentState() { return DiagramColorForState(currentState); }

  // Hook run after the definition replaced or set a property of kind `m`.
  virtual void ReplaceProperty(Measurable m);

  // --- Helpers for node types
  // The property of that kind, or null.
  std::shared_ptr<PhysicalProperty> GetProperty(Measurable kind) const;
  // The same without sharing ownership (for loops that only read a value).
  PhysicalProperty* FindProperty(Measurable kind) const;
  template <class T>
  std::shared_ptr<T> GetProperty(Measurable kind) const {
    return std::dynamic_pointer_cast<T>(GetProperty(kind));
  }
  std::shared_ptr<State> GetState(StateName stateName) const;

  // Counts the state entries of this node running inside one another. State::Enter
  // holds one while it runs; the watchers refuse to fire past kMaxNestedEntries.
  class EntryScope {
   public:
    explicit EntryScope(Locale* node);
    ~EntryScope();
    EntryScope(const EntryScope&) = delete;
    EntryScope& operator=(const EntryScope&) = delete;

   private:
    Locale* node_;
  };
  static constexpr int32_t kMaxNestedEntries = 16;
  int32_t nestedEntries() const { return nestedEntries_; }
  // Logs, once per node, that its entries were capped.
  void ReportEntryCap();

 protected:
  enum class Form { Plain, Parent, ParentName, ParentChildren };
  // The node type's own construction; overrides call the base first.
  virtual void Setup() {}
  // A node type's own behaviour on entering or leaving one of its states, run before any
  // listener of the state. Kept out of the state's signals: a behaviour every terminal
  // has would otherwise cost listeners on each of them.
  virtual void OwnStateEntered(StateName /*stateName*/) {}
  virtual void OwnStateExited(StateName /*stateName*/) {}

 private:
  void Construct(Form form, const std::shared_ptr<Locale>& parentNode, std::string nodeName,
                 std::vector<std::shared_ptr<Locale>> childNodes);
  void AdoptChild(const std::shared_ptr<Locale>& child, bool connect, std::string childName);
  static bool IsParentOf(const Locale& a, const Locale& b);

  bool constructed_ = false;
  // Made by AddChild / AddIsolatedChild: sent to normal when the parent enters normal.
  bool followsParentNormal_ = false;
  int32_t nestedEntries_ = 0;
  bool entryCapReported_ = false;
};

}  // namespace Quorvanta::Electrical

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "electrical/build/EMSLoadHost.h"
#include "electrical/model/Locale.h"
#include "electrical/network/KluSystem.h"
#include "electrical/network/NetworkAnalysis.h"
#include "electrical/network/PathWalker.h"
#include "electrical/network/ReadingTable.h"
#include "electrical/network/SparseSystem.h"
#include "engine/core/Guid.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta {
class SystemDefinition;
}
namespace Quorvanta::UI {
class QuorvantaButton;
}

namespace Quorvanta::Electrical {

class ITickable;
class State;
class StateTransition;
class StateTransitionGroup;
class Terminal;
class EMSWebEditor;

// One circuit node: the terminals joined by wires. Node 0 is the ground node.
struct CircuitNode {
  std::vector<std::shared_ptr<Terminal>> terminals;
};

// The scene component that owns the electrical model: it loads and builds the model from
// the scene's definition, numbers and solves the circuit, keeps the re-solve queue (at
// most one solve per frame, in the late step), ticks the time-driven properties on the
// fixed step and runs the transition watchers of entered states.
//
// Ownership: the model is owned here (locales own their subtrees). ClearModel drops the
// whole old model: its watchers, its tickables, the listeners of the model events and
// every subscription made with AddModelListener, so that nothing of an old model is
// called after a rebuild. Model objects subscribe to the controller only through
// AddModelListener (or weakly bound delegates on the model events).
class SystemController : public SingletonComponent<SystemController> {
 public:
  SystemController() = default;
  ~SystemController() override;
  SystemController(const SystemController&) = delete;
  SystemController& operator=(const SystemController&) = delete;

  std::shared_ptr<SystemDefinition> systemDefinition;

  // Raised after every values solve, once the pd and current readings are refreshed.
  engine::Signal<> updateElectricalValues;
  // Raised after every network rebuild and once after a build.
  engine::Signal<> updateNetworks;
  // The same two moments, for listeners outside the model (instruments, diagrams).
  engine::Signal<> onUpdateNetworks;
  engine::Signal<> onUpdateElectrical;
  // Raised when a build has finished.
  engine::Signal<> onSystemReady;
  // Raised during a build once every node exists, before the wires are made.
  engine::Signal<> onLocalesBuilt;

  // Top-level nodes: the plain ones in definition order, then the parametric ones.
  std::vector<std::shared_ptr<Locale>> locales;
  // The analysed components (sources excluded), the sources, and all their terminals.
  std::vector<std::shared_ptr<Locale>> allComponents;
  std::vector<std::shared_ptr<Locale>> allSources;
  std::vector<std::shared_ptr<Terminal>> allTerminals;
  // Scene links registered for authoring.
  std::vector<engine::Ref<engine::Behaviour>> links;
  // Time-driven properties, ticked in order on every fixed step.
  std::vector<std::weak_ptr<ITickable>> tickables;
  // Scratch list receiving the paths of one trace.
  std::vector<Locale::Path> paths;
  // Every source registers itself here when made.
  std::vector<std::weak_ptr<Locale>> sources;

  // Circuit nodes and their solved potentials (none before the first solve; NaN for a
  // node of a part that could not be solved).
  std::vector<CircuitNode> nodes;
  std::optional<std::vector<float>> nodePotentials;
  // The signed current of each source (by position in allSources) from the last solve,
  // out of its first terminal; NaN where it was not solved.
  std::vector<double> sourceCurrents;
  // Driven parts of the circuit that do not reach the ground node (solved against a node
  // of their own) at the last solve.
  size_t ungroundedParts = 0;
  // --- Solver state (see NetworkAnalysis)
  // The system of the last solve: node potentials, then one current per source. Its
  // pattern and factorisation are kept from solve to solve.
  KluSystem MNA;
  // The unknowns of the last solve: the potentials by row (MNANodeIndices), then the
  // source currents.
  std::vector<double> MNASolution;
  // 0 after a solve of every part; maxRuns + 1 when a part could not be solved.
  int32_t singularMatrix = 0;
  // Reruns allowed after floating nodes were found (so at most maxRuns + 1 runs).
  int32_t maxRuns = 5;
  // Nodes left out of the solve because their part has no source (they read 0).
  std::vector<int32_t> ignoreNodes;
  // The node numbers whose potentials are solved, ascending; position = row.
  std::vector<int32_t> MNANodeIndices;

  // Trace limits: a source's trace, an ohmmeter or capacitance reading stops after this
  // many paths or after entering this many nodes. A source stopped short takes its
  // shares from the nodal solve instead of a folded network.
  int64_t maxTracePaths = static_cast<int64_t>(TraceLimits::kDefaultPaths);
  int64_t maxTraceSteps = static_cast<int64_t>(TraceLimits::kDefaultSteps);
  // Counts every wire made or cut, so that a source knows whether its trace is current.
  uint64_t wiringGeneration = 0;
  // Changes with every model dropped (each build starts a new one).
  uint64_t modelGeneration() const { return modelGeneration_; }
  // Whether a meter reading was stopped by the trace limits since the build (logged once).
  bool meterTraceCapReported = false;
  // The memory a model may take, in bytes (0: half the machine's physical memory). A
  // definition whose model would pass it is refused before the build, and a solve whose
  // factors would pass it stops (every potential reads 0) with an error.
  int64_t maxModelBytes = 0;
  // maxModelBytes, or the machine's share when it is 0.
  size_t ModelByteBudget() const;
  // Whether a solve was stopped by the memory limit since the build (logged once).
  bool solveLimitReported = false;

  bool queueUpdateNetworks = false;
  bool queueUpdateElectricalValues = false;
  bool emsIsInit = false;
  bool doneDefining = false;
  // True once the model is built and may run; false during a build.
  bool systemReady = false;
  bool isDoneInit = false;
  int32_t numInits = 0;
  int32_t numInitsDone = 0;

  std::shared_ptr<SystemDefinition> GetSystem() const { return systemDefinition; }

  // The model's graph editor while an author has it open (diagrams/authoring/); its
  // connectors are redrawn after each frame's solve.
  std::shared_ptr<EMSWebEditor> editor;
  // Opens the editor on the model, or closes it when it is open; CloseEditor drops it.
  void SpawnEditor();
  void CloseEditor();
  // Admin edit mode switched: on, the editor bar gets the "EMS Editor" button (once, a
  // frame later, when the bar has been made by its own listener).
  void OnEditModeEnter(bool editMode);
  // The editor's per-frame connector redraw (nothing while it is closed).
  void RedrawEditor();

  // --- Loading and building
  // The loader seam of this world (none by default; a new world starts without one).
  static void SetLoadHost(std::shared_ptr<IEMSLoadHost> host);
  static IEMSLoadHost* LoadHost();
  // The EMS loading stage: fetches the scene's definition, parses it (on a worker task in
  // VR) and builds the model; emsIsInit once done. Without a definition document the
  // model is ready at once and empty (while playing) or built from an empty definition.
  // Fetch, empty-text and parse failures end the load through the host's fatal error.
  void InitializeEMSSystem();
  // The EMSInit loading stage (only while playing): lists the "EMSInitialization"
  // documents through the host, counts a document of another region as done without
  // fetching it, fetches the others and applies each text as it arrives
  // (InitialActions); isDoneInit once every document is counted. A failed fetch or a
  // text that does not read ends the load through the host's fatal error with a retry
  // that fetches that document again; it is not counted until it is applied.
  void ApplyInitialisations();
  // Applies one fetched document text and counts the document. False, nothing applied
  // and nothing counted, when the text does not read (the reason in `error`).
  bool ApplyInitialisationText(const std::string& text, std::string* error = nullptr);
  // The activity's region text as the host reports it (empty without a host).
  static std::string ActivityRegion();
  // Builds the model from systemDefinition afresh (nothing without one): drops the old
  // model, makes the new one, sends every top-level node to normal, raises updateNetworks
  // and updateElectricalValues, and, when the definition lists locales, sets systemReady
  // and raises onSystemReady.
  void BuildSystem();
  // Adds a scene link when a definition exists and the link is not registered yet.
  void RegisterL2L(engine::Behaviour* link);

  // --- The model's life
  // Drops the current model: stops every routine (all watchers end), clears systemReady,
  // removes every listener of updateNetworks, updateElectricalValues and onLocalesBuilt,
  // and empties the node lists, the circuit nodes, the tickables and the sources.
  void ClearModel();
  // Subscribes a model object to one of this controller's events for the life of the
  // current model: ClearModel ends the subscription, also of an object still alive.
  void AddModelListener(engine::Signal<>& event, engine::Delegate<> listener);
  // The pd and current readings of the current model, refreshed before every raise of
  // updateElectricalValues (ClearModel drops them).
  ReadingTable& readings() { return readings_; }

  // --- Re-solve queue
  // While playing, queue a network rebuild / a values solve for the late step; outside
  // play, run it at once.
  void UpdateNetworks();
  void UpdateElectricalProperties();
  // A network rebuild: only when ready. Renumbers, solves, raises updateNetworks, then
  // onUpdateNetworks.
  void UpdateNetworksImmediately();
  // A values solve (also when not ready), then updateElectricalValues and
  // onUpdateElectrical.
  void UpdateElectricalPropertiesImmediately();
  void AddTickable(const std::shared_ptr<ITickable>& tickable);

  // --- Circuit numbering and solve
  // Renumbers every circuit node from the wiring (nothing without sources).
  void MakeGraph();
  // One solve of the circuit; true when every part of it was solved.
  bool AnalyzeNetwork();
  // The definition's ground terminal (path and GUID), or null.
  std::shared_ptr<Terminal> FindGroundTerminal() const;
  // Authoring only (false while playing): adds a ground wire from the ground terminal to
  // the second terminal of every source that reaches ground by no path; true when one
  // was added, and the model must be built again.
  bool ResolveSources();

  // --- Circuit node bookkeeping
  // Joins circuit nodes a and b into the lower number after a wire was made, renumbers
  // the nodes after the removed one, and queues a values solve.
  void MergeNodes(int32_t a, int32_t b);
  // After the wire t1-t2 was cut: the terminals t1 still reaches keep its node, the rest
  // move to a new node at the end; queues a values solve. On the ground node a full
  // network rebuild is queued instead.
  void SplitNode(const std::shared_ptr<Terminal>& t1, const std::shared_ptr<Terminal>& t2);

  // --- Node references
  // A non-empty GUID is searched through the whole model first, then the index path is
  // followed. Null, with the reason sent to `onError`, when neither finds a node.
  std::shared_ptr<Locale> GetLocale(const std::vector<int32_t>* indices,
                                    std::optional<engine::Guid> guid = std::nullopt,
                                    const Locale::ErrorSink& onError = {}) const;
  std::shared_ptr<Locale> GetLocale(const std::vector<int32_t>& indices,
                                    std::optional<engine::Guid> guid = std::nullopt,
                                    const Locale::ErrorSink& onError = {}) const;
  // The first top-level node with the first name, then down by the following names.
  std::shared_ptr<Locale> GetLocale(const std::vector<std::string>& names) const;
  // The index path of a node of the model, or none.
  std::optional<std::vector<int32_t>> GetLocaleIndices(const Locale* locale) const;
  std::optional<std::vector<int32_t>> GetLocaleIndices(const engine::Guid& guid) const;

  // --- Transition watchers
  // Starts one watcher per transition of `state` (which was just entered).
  void AddStateTransitionGroup(const std::vector<std::shared_ptr<StateTransition>>& transitions,
                               const std::shared_ptr<Electrical::State>& state);
  // Stops the group's watchers at the end of the frame.
  void StopGroup(const std::shared_ptr<StateTransitionGroup>& group);

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  // Takes the editor's button off the editor bar.
  void OnDestroy() override;

 private:
  engine::Routine AddEditorBarButton();
  // The bar's "EMS Editor" button; only compared, never dereferenced here.
  UI::QuorvantaButton* editorButton = nullptr;
  engine::Routine Transition(std::weak_ptr<StateTransition> transition,
                             std::weak_ptr<Electrical::State> origin,
                             std::shared_ptr<StateTransitionGroup> group);
  engine::Routine StopGroupAfterDelay(std::weak_ptr<StateTransitionGroup> group);
  bool IsCurrentModel(uint64_t generation) const { return generation == modelGeneration_; }
  // Parses the definition text (on a worker task in VR, waiting for doneDefining), then
  // builds. A text that does not parse ends the load through the fatal error.
  engine::Routine SetupDeserializeAsync(std::string systemJson);
  void DeserializeAsync(std::string systemJson);
  void FatalLoadError(const std::string& message);
  // Fetches one initial-actions document of stage run `load`; a later run ignores it.
  void FetchInitialisation(uint64_t load, InitialActionsDocument document);
  void CountInitialisation();

  // Counts ClearModel calls, so that work begun for an old model stops.
  uint64_t modelGeneration_ = 0;
  std::vector<engine::Connection> modelListeners_;
  NetworkAnalysis analysis_;
  ReadingTable readings_;
  // Refreshes the readings from the last solve.
  void RefreshReadings();
  // The reason the last parse failed (empty: none).
  std::string parseError_;
  // Counts runs of the EMSInit stage, so that answers for an earlier run are ignored.
  uint64_t initLoad_ = 0;
};

}  // namespace Quorvanta::Electrical

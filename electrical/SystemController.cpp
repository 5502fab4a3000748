/*
 * Loads a circuit definition, builds the live model from it, and keeps that model solved while it
 * changes. Loading runs from the host's document text through parsing to BuildSystem, after which
 * the initial actions are applied as a second loading stage. Changes to the model arrive as
 * requests to renumber the circuit nodes or only to re-solve them; in play they wait for
 * LateUpdate, otherwise they run at once. A rebuild empties the shared lists and raises
 * modelGeneration_, so code that calls out to listeners, states or ticks must check afterwards
 * that its model is still the current one. State transitions are watched by one routine each,
 * grouped so that one firing ends the rest.
 */
#include "electrical/SystemController.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>

#include "electrical/build/EMSLoadHost.h"
#include "electrical/build/ModelBuilder.h"
#include "electrical/components/Source.h"
#include "electrical/definition/DefinitionFormat.h"
#include "electrical/definition/SystemDefinition.h"
#include "electrical/initial/InitialActions.h"
#include "electrical/model/ITickable.h"
#include "electrical/model/State.h"
#include "electrical/model/StateTransition.h"
#include "electrical/model/Terminal.h"
#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PerWorld.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Workers.h"

namespace Quorvanta::Electrical {

namespace {

// Being a function-local static, the slot is constructed on first use, so it can be reached at any
// point of start-up.
engine::PerWorld<std::shared_ptr<IEMSLoadHost>>& LoadHostSlot() {
  static engine::PerWorld<std::shared_ptr<IEMSLoadHost>> slot;
  return slot;
}

// The outcome of parsing a definition text on a worker task.
struct ParsedDefinition {
  // Null means the parse failed, and error then carries the reason.
  std::shared_ptr<SystemDefinition> definition;
  std::string error;
};

}  // namespace

void SystemController::Awake() {
  SingletonComponent::Awake();
  systemReady = false;
}

void SystemController::Start() {
  // Without a host no loading stage is registered. The two progress callbacks hold a Ref and test
  // it first, so a host that still polls after this controller is gone reads 0 instead of touching
  // a dead object.
  IEMSLoadHost* host = LoadHost();
  if (host == nullptr) return;
  const engine::Ref<SystemController> self(this);
  host->AddLoadingObject(
      "EMS", engine::Delegate<>(this, [this] { InitializeEMSSystem(); }),
      [self] { return self && self->emsIsInit ? 1.0f : 0.0f; }, 1.0f);
  host->AddLoadingObject(
      "EMSInit", engine::Delegate<>(this, [this] { ApplyInitialisations(); }),
      [self] { return self && self->isDoneInit ? 1.0f : 0.0f; }, 1.0f);
}

// --- Loading

void SystemController::SetLoadHost(std::shared_ptr<IEMSLoadHost> host) {
  LoadHostSlot().Get() = std::move(host);
}

IEMSLoadHost* SystemController::LoadHost() {
  return LoadHostSlot().Get().get();
}

void SystemController::FatalLoadError(const std::string& message) {
  engine::Log::Error(message, this);
  // The empty second argument means no retry is offered, unlike the failures in
  // FetchInitialisation, which pass one.
  if (IEMSLoadHost* host = LoadHost()) host->HandleFatalError(message, {});
}

void SystemController::InitializeEMSSystem() {
  IEMSLoadHost* host = LoadHost();
  // The result says whether a document is on its way. If so, one of the two delegates carries on
  // and emsIsInit is set later, at the end of SetupDeserializeAsync; if not, the code below
  // finishes this stage itself.
  const bool hasDocument =
      host != nullptr &&
      host->FetchSystemDefinition(
          engine::Delegate<const std::string&>(this,
                                               [this](const std::string& text) {
                                                 if (text.empty()) {
                                                   FatalLoadError("EMS System data json is null");
                                                 } else {
                                                   StartRoutine(SetupDeserializeAsync(text));
                                                 }
                                               }),
          engine::Delegate<const std::string&>(this, [this](const std::string& error) {
            // An empty error text means "no error" and is ignored.
            if (!error.empty()) FatalLoadError("EMS loading Error occured");
          }));
  if (hasDocument) return;
  // In play, having no document is a valid state: the system reports ready without a model.
  // Outside play an empty definition is built, so that there is one to edit.
  if (engine::Application::isPlaying()) {
    systemReady = true;
    onSystemReady.Raise();
  } else {
    systemDefinition = std::make_shared<SystemDefinition>();
    BuildSystem();
  }
  emsIsInit = true;
}

// The text is taken by value because the coroutine can suspend, and a reference could then outlive
// the caller's string.
engine::Routine SystemController::SetupDeserializeAsync(std::string systemJson) {
  parseError_.clear();
  if (engine::Application::isVR()) {
    // Must be cleared before the worker starts; a true left from an earlier load would let the
    // wait below pass at once, before the new definition is stored.
    doneDefining = false;
    DeserializeAsync(std::move(systemJson));
    auto defined = engine::Wait::Until([this] { return doneDefining; });
    co_await defined;
  } else {
    systemDefinition = DefinitionFormat::ReadSystemDefinition(systemJson, &parseError_);
  }
  // Both branches signal failure the same way, with a null definition, so this one test covers the
  // direct and the worker parse.
  if (!systemDefinition) {
    FatalLoadError("EMS System data json could not be read: " +
                   (parseError_.empty() ? std::string("no definition") : parseError_));
    co_return;
  }
  BuildSystem();
  emsIsInit = true;
}

void SystemController::DeserializeAsync(std::string systemJson) {
  // The worker only parses; the result is handed to the main thread, which stores it
  // and then sets doneDefining, whether the parse succeeded or not.
  engine::Workers::Run<ParsedDefinition>(
      [text = std::move(systemJson)] {
        // The task works on its own copy of the text and its own result, and touches no member of
        // the controller.
        ParsedDefinition parsed;
        parsed.definition = DefinitionFormat::ReadSystemDefinition(text, &parsed.error);
        return parsed;
      },
      engine::Delegate<ParsedDefinition>(this,
                                         [this](ParsedDefinition parsed) {
                                           systemDefinition = std::move(parsed.definition);
                                           parseError_ = std::move(parsed.error);
                                           doneDefining = true;
                                         }),
      engine::Delegate<std::string>(this, [this](std::string error) {
        // Drops any definition from an earlier load, so that the waiting routine sees a failure
        // and does not build the old one again.
        systemDefinition.reset();
        parseError_ = std::move(error);
        doneDefining = true;
      }));
}

std::string SystemController::ActivityRegion() {
  IEMSLoadHost* host = LoadHost();
  return host != nullptr ? host->ActivityRegion() : std::string();
}

void SystemController::ApplyInitialisations() {
  if (!engine::Application::isPlaying()) return;
  // Each run takes a new number. Answers and retries carry the number they were started with and
  // are dropped when it no longer matches, so a late answer cannot count towards a newer run.
  const uint64_t load = ++initLoad_;
  isDoneInit = false;
  IEMSLoadHost* host = LoadHost();
  const std::vector<InitialActionsDocument> documents =
      host != nullptr ? host->InitialActionsDocuments() : std::vector<InitialActionsDocument>{};
  if (documents.empty()) {
    isDoneInit = true;
    return;
  }
  // The total is set before the first fetch because a host may answer inside the call, and
  // CountInitialisation compares against it. A total that grew with the loop would reach "done"
  // after the first document.
  numInits = static_cast<int32_t>(documents.size());
  numInitsDone = 0;
  const std::string region = host->ActivityRegion();
  for (const InitialActionsDocument& document : documents) {
    if (load != initLoad_) return;  // an answer started another run
    // A document for another region counts as done without being fetched; one without a region
    // applies everywhere. With 3 documents of which 1 is for another region, that one brings the
    // count to 1 and the two applied texts bring it to 3, which sets isDoneInit.
    if (!document.region.empty() && document.region != region) {
      CountInitialisation();
      continue;
    }
    FetchInitialisation(load, document);
  }
}

void SystemController::FetchInitialisation(uint64_t load, InitialActionsDocument document) {
  IEMSLoadHost* host = LoadHost();
  // Checked again here because a retry can arrive long after the run began, when the host has gone
  // or another run has started.
  if (host == nullptr || load != initLoad_) return;
  // Only the first outcome of a fetch counts (a host also reports "no error" after a text).
  auto answered = std::make_shared<bool>(false);
  // The retry copies the run number and the document, so it stays usable after this call returns.
  // Each retry goes through FetchInitialisation again and gets a fresh answered flag, which lets
  // its outcome count.
  const auto retry = [this, load, document] {
    return engine::Delegate<>(this,
                              [this, load, document] { FetchInitialisation(load, document); });
  };
  host->FetchInitialActions(
      document,
      engine::Delegate<const std::string&>(
          this,
          [this, load, answered, retry](const std::string& text) {
            if (*answered || load != initLoad_) return;
            *answered = true;
            std::string error;
            // A text that cannot be applied is not counted, so isDoneInit stays false until a
            // retry succeeds or a new run starts.
            if (!ApplyInitialisationText(text, &error)) {
              const std::string message = "EMS initialization data could not be read: " + error;
              engine::Log::Error(message, this);
              if (IEMSLoadHost* h = LoadHost()) h->HandleFatalError(message, retry());
            }
          }),
      engine::Delegate<const std::string&>(
          this, [this, load, answered, retry](const std::string& error) {
            if (error.empty() || *answered || load != initLoad_) return;
            *answered = true;
            const std::string message = "EMS initialization data could not be fetched: " + error;
            engine::Log::Error(message, this);
            if (IEMSLoadHost* h = LoadHost()) h->HandleFatalError(message, retry());
          }));
}

bool SystemController::ApplyInitialisationText(const std::string& text, std::string* error) {
  if (!InitialActions::ApplyText(*this, text, error)) return false;
  CountInitialisation();
  return true;
}

void SystemController::CountInitialisation() {
  ++numInitsDone;
  if (numInitsDone >= numInits) isDoneInit = true;
}

// --- Building

size_t SystemController::ModelByteBudget() const {
  // A positive maxModelBytes overrides the measured limit; zero or less means half of the physical
  // memory.
  if (maxModelBytes > 0) return static_cast<size_t>(maxModelBytes);
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  // sysconf returns -1 when a value is unavailable; the limit is then 4 GiB.
  if (pages <= 0 || pageSize <= 0) return size_t{4} << 30;
  // Halving the page count before multiplying keeps the intermediate product small. With 4,194,304
  // pages of 4096 bytes (16 GiB) this gives 2,097,152 * 4096 = 8 GiB.
  return static_cast<size_t>(pages) / 2 * static_cast<size_t>(pageSize);
}

void SystemController::BuildSystem() {
  if (!alive() || !systemDefinition) return;
  // This copy keeps the definition alive to the end of the method, even if a listener called
  // during the build replaces systemDefinition.
  const std::shared_ptr<SystemDefinition> definition = systemDefinition;
  const size_t records = definition->locales.size() + definition->parametricLocales.size();
  const size_t needed = records * ModelBuilder::kBytesPerNode +
                        definition->localeConnections.size() * ModelBuilder::kBytesPerWire;
  // Tested before ClearModel, so a definition refused for its size leaves the current model
  // standing.
  if (needed > ModelByteBudget()) {
    FatalLoadError("EMS System data is too large to build: " + std::to_string(records) +
                   " nodes need about " + std::to_string(needed >> 20) + " MB, the limit is " +
                   std::to_string(ModelByteBudget() >> 20) + " MB");
    return;
  }
  // The authoring ground resolution may add ground wires once; the build then starts
  // again from scratch with them.
  bool restarted = false;
  uint64_t generation = 0;
  while (true) {
    ClearModel();
    // Has to be read after ClearModel, which raises the number; an earlier value would make every
    // check below fail.
    generation = modelGeneration_;
    const bool restart = ModelBuilder::MakeSystem(*this, *definition);
    if (!IsCurrentModel(generation)) return;  // a listener built another model meanwhile
    // A second request to restart is not followed, so the loop runs at most twice.
    if (!restart || restarted) break;
    restarted = true;
  }
  // The appliance control board is built here when the definition has one (it comes
  // with the board's own step).
  for (const auto& top : std::vector<std::shared_ptr<Locale>>(locales)) {
    // The loop walks a copy of the list because entering a state can run code that rebuilds the
    // model and empties locales. The check after each step then leaves the rest to the newer
    // build.
    if (top) top->TransitionToState(StateName::normal);
    if (!IsCurrentModel(generation)) return;
  }
  updateNetworks.Raise();
  // Readings are refreshed before updateElectricalValues is raised, so its listeners find values
  // that match the solve.
  RefreshReadings();
  if (!IsCurrentModel(generation)) return;
  updateElectricalValues.Raise();
  // A definition without top-level locales ends here: it is built, but systemReady stays false and
  // onSystemReady is not raised.
  if (!IsCurrentModel(generation) || definition->locales.empty()) return;
  systemReady = true;
  onSystemReady.Raise();
}

void SystemController::RegisterL2L(engine::Behaviour* link) {
  if (!systemDefinition || link == nullptr) return;
  // Links are compared by address, so registering the same behaviour twice keeps one entry.
  for (const auto& registered : links) {
    if (registered.get() == link) return;
  }
  links.emplace_back(link);
}

// --- The model's life

SystemController::~SystemController() {
  // The model events go first: each remaining subscription then leaves an empty list
  // instead of searching one that holds every property of the model.
  updateNetworks.Clear();
  updateElectricalValues.Clear();
  onLocalesBuilt.Clear();
  modelListeners_.clear();
}

void SystemController::ClearModel() {
  // Raised first, so that any build or tick round still on the call stack sees that its model has
  // been replaced.
  ++modelGeneration_;
  // Ends the transition watchers of the old model along with every other routine of this
  // controller.
  StopAllRoutines();
  systemReady = false;
  // These three events belong to the model, so their subscriptions go with it. onSystemReady,
  // onUpdateNetworks and onUpdateElectrical are not cleared here and keep their subscribers across
  // a rebuild.
  updateNetworks.Clear();
  updateElectricalValues.Clear();
  onLocalesBuilt.Clear();
  modelListeners_.clear();
  readings_.Clear();
  locales.clear();
  allComponents.clear();
  allSources.clear();
  allTerminals.clear();
  nodes.clear();
  nodePotentials.reset();
  sourceCurrents.clear();
  MNASolution.clear();
  tickables.clear();
  sources.clear();
  paths.clear();
  // Resetting the two flags lets each limit be reported once more for the new model.
  meterTraceCapReported = false;
  solveLimitReported = false;
}

void SystemController::AddModelListener(engine::Signal<>& event, engine::Delegate<> listener) {
  // The connection is stored with the model, so the listener stays subscribed until ClearModel or
  // the destructor empties the list. Use this for listeners that must not outlast a rebuild.
  modelListeners_.push_back(event.Connect(std::move(listener)));
}

// --- Re-solve queue

void SystemController::UpdateNetworks() {
  // In play the request is only noted, so any number of switch or wire changes within a frame cost
  // one renumbering and one solve in LateUpdate.
  if (engine::Application::isPlaying()) {
    queueUpdateNetworks = true;
  } else {
    UpdateNetworksImmediately();
  }
}

void SystemController::UpdateElectricalProperties() {
  if (engine::Application::isPlaying()) {
    queueUpdateElectricalValues = true;
  } else {
    UpdateElectricalPropertiesImmediately();
  }
}

void SystemController::UpdateNetworksImmediately() {
  // Before the model is ready the call does nothing, and it raises no event.
  if (!systemReady) return;
  // Numbering comes first because the solve works on the numbered circuit nodes.
  MakeGraph();
  UpdateElectricalPropertiesImmediately();
  updateNetworks.Raise();
  onUpdateNetworks.Raise();
}

void SystemController::UpdateElectricalPropertiesImmediately() {
  // Exclusions and the singular count from the previous solve must not carry over, as the circuit
  // may have changed since.
  ignoreNodes.clear();
  singularMatrix = 0;
  AnalyzeNetwork();
  // The loop depends on AnalyzeNetwork changing singularMatrix: it ends when a run leaves the
  // value at 0 or when the value passes maxRuns.
  while (singularMatrix >= 1 && singularMatrix <= maxRuns)
    AnalyzeNetwork();
  RefreshReadings();
  updateElectricalValues.Raise();
  onUpdateElectrical.Raise();
}

void SystemController::RefreshReadings() {
  // A null pointer tells the readings that there are no potentials, which is the case from
  // ClearModel until the next solve stores some.
  readings_.Refresh(nodePotentials ? &*nodePotentials : nullptr);
}

// --- Circuit numbering and solve

void SystemController::MakeGraph() {
  analysis_.MakeGraph(*this);
}

bool SystemController::AnalyzeNetwork() {
  return analysis_.AnalyzeNetwork(*this);
}

std::shared_ptr<Terminal> SystemController::FindGroundTerminal() const {
  if (!systemDefinition) return nullptr;
  // The cast yields null when the reference leads to a locale that is not a terminal, so callers
  // have a single null test for "no ground".
  return std::dynamic_pointer_cast<Terminal>(
      GetLocale(systemDefinition->groundTerminal, systemDefinition->GroundTerminalGuid()));
}

bool SystemController::ResolveSources() {
  // Ground wires are added only while authoring; in play the definition is left as it was loaded.
  if (engine::Application::isPlaying() || !systemDefinition) return false;
  const std::shared_ptr<Terminal> ground = FindGroundTerminal();
  if (!ground) return false;
  const std::optional<std::vector<int32_t>> groundPath = GetLocaleIndices(ground.get());
  if (!groundPath) return false;
  SystemDefinition& definition = *systemDefinition;
  // Every trace that arrives at the ground terminal is recorded in paths. Sensing in from a
  // source's first terminal then answers one question: does it reach ground?
  ground->SetSenseOut(engine::Delegate<const Locale::Path&>(
      this, [this](const Locale::Path& path) { paths.push_back(path); }));
  bool added = false;
  for (const auto& node : std::vector<std::shared_ptr<Locale>>(allSources)) {
    auto source = std::dynamic_pointer_cast<ElectricalComponent>(node);
    // Circuit node 0 is the ground node, so a source with either of its first two terminals on it
    // needs no wire.
    if (!source || source->nodeOf(0) == 0 || source->nodeOf(1) == 0) continue;
    const std::optional<std::vector<int32_t>> own = GetLocaleIndices(source.get());
    const bool grounded =
        own && std::any_of(definition.localeConnections.begin(), definition.localeConnections.end(),
                           [&](const LocaleConnection& c) {
                             return c.isAutoGround && (c.start == *own || c.finish == *own);
                           });
    const std::shared_ptr<Terminal> first = source->terminal(0);
    const std::shared_ptr<Terminal> second = source->terminal(1);
    if (grounded || !first || !second) continue;
    // Emptied for each source; a path left by the previous one would make this source look
    // grounded.
    paths.clear();
    first->SenseIn(true);
    if (!paths.empty()) continue;
    const std::optional<std::vector<int32_t>> target = GetLocaleIndices(second.get());
    if (!target) continue;
    LocaleConnection wire(*groundPath, *target);
    wire.isAutoGround = true;
    // The wire goes into the definition, not into the live model. It takes effect when the model
    // is built again, which is what the true result asks for.
    definition.localeConnections.push_back(std::move(wire));
    added = true;
  }
  // Both steps are needed because paths is shared with the calculator's resistance sensing: a
  // handler left on the ground terminal, or leftover paths, would mix into the next meter reading.
  ground->ClearSenseOut();
  paths.clear();
  return added;
}

void SystemController::AddTickable(const std::shared_ptr<ITickable>& tickable) {
  // The list holds weak pointers, so adding a tickable does not keep it alive; FixedUpdate drops
  // the entries whose object has gone.
  if (tickable) tickables.push_back(tickable);
}

void SystemController::FixedUpdate() {
  // Ticks run whether or not the model is ready. A tick that rebuilds the model ends the
  // round: the rest of the list belongs to the old model.
  const uint64_t generation = modelGeneration_;
  // The round walks a copy because a tick may add tickables or clear the list. One added during a
  // tick first runs in the next round.
  const std::vector<std::weak_ptr<ITickable>> round = tickables;
  for (const auto& weak : round) {
    if (!IsCurrentModel(generation)) break;
    if (const std::shared_ptr<ITickable> tickable = weak.lock()) tickable->Tick();
  }
  std::erase_if(tickables, [](const std::weak_ptr<ITickable>& t) { return t.expired(); });
}

void SystemController::LateUpdate() {
  // At most one solve per frame; a network rebuild satisfies a values request too.
  if (queueUpdateNetworks) {
    // The flags are cleared after the solve, so a request that a listener makes while it runs is
    // cleared as well and does not cause another solve next frame.
    UpdateNetworksImmediately();
    queueUpdateNetworks = false;
    queueUpdateElectricalValues = false;
  } else if (queueUpdateElectricalValues) {
    UpdateElectricalPropertiesImmediately();
    queueUpdateElectricalValues = false;
  }
  RedrawEditor();
}

// --- Circuit node bookkeeping

void SystemController::MergeNodes(int32_t a, int32_t b) {
  // The rule kept here is that the terminals in nodes[i] carry the number i.
  const int32_t count = static_cast<int32_t>(nodes.size());
  if (a == b) return;
  if (a < 0 || b < 0 || a >= count || b >= count) {
    // The numbering does not match the node list: renumber from scratch.
    UpdateNetworks();
    return;
  }
  // The lower number survives, so merging anything with the ground node keeps ground at 0. Merging
  // 2 and 5 in a list of 8 gives the terminals of 5 the number 2, erases entry 5, and renumbers
  // the old 6 and 7 to 5 and 6.
  const int32_t low = std::min(a, b);
  const int32_t high = std::max(a, b);
  std::vector<std::shared_ptr<Terminal>> moved =
      std::move(nodes[static_cast<size_t>(high)].terminals);
  for (const auto& terminal : moved) {
    if (terminal) terminal->TerminalHasNode(terminal, low);
  }
  auto& target = nodes[static_cast<size_t>(low)].terminals;
  target.insert(target.end(), moved.begin(), moved.end());
  nodes.erase(nodes.begin() + high);
  // Erasing shifted every later entry down by one, so their terminals need the new index.
  for (size_t i = static_cast<size_t>(high); i < nodes.size(); ++i) {
    for (const auto& terminal : nodes[i].terminals) {
      if (terminal) terminal->TerminalHasNode(terminal, static_cast<int32_t>(i));
    }
  }
  UpdateElectricalProperties();
}

void SystemController::SplitNode(const std::shared_ptr<Terminal>& t1,
                                 const std::shared_ptr<Terminal>&) {
  if (!t1) return;
  if (t1->node < 1 || static_cast<size_t>(t1->node) >= nodes.size()) {
    // The ground node (or a numbering that does not match) is renumbered from scratch.
    UpdateNetworks();
    return;
  }
  // These terminals, still joined to t1, keep the old number; the others of the node move to a new
  // one. The second parameter is not used, since membership follows from this search alone.
  const std::vector<std::shared_ptr<Terminal>> reached = t1->FindConnectedTerminals();
  CircuitNode& old = nodes[static_cast<size_t>(t1->node)];
  CircuitNode split;
  for (const auto& terminal : old.terminals) {
    if (std::find(reached.begin(), reached.end(), terminal) == reached.end()) {
      split.terminals.push_back(terminal);
    }
  }
  // The new node goes to the end, so no other number changes. If node 3 of 6 holds a, b and c and
  // only a and b are reached, they stay on 3 and c becomes node 6.
  old.terminals = reached;
  // The push may reallocate nodes and leave the reference old dangling, so old must not be used
  // from here on.
  nodes.push_back(std::move(split));
  const auto newNode = static_cast<int32_t>(nodes.size() - 1);
  for (const auto& terminal : nodes.back().terminals) {
    if (terminal) terminal->TerminalHasNode(terminal, newNode);
  }
  UpdateElectricalProperties();
}

// --- Node references

std::shared_ptr<Locale> SystemController::GetLocale(const std::vector<int32_t>& indices,
                                                    std::optional<engine::Guid> guid,
                                                    const Locale::ErrorSink& onError) const {
  return GetLocale(&indices, guid, onError);
}

std::shared_ptr<Locale> SystemController::GetLocale(const std::vector<int32_t>* indices,
                                                    std::optional<engine::Guid> guid,
                                                    const Locale::ErrorSink& onError) const {
  std::string prefix;
  // The GUID is tried first and the indices serve as fallback. A failed GUID search is not
  // reported by itself; its text is put in front of the later message, so one report covers both
  // attempts.
  if (guid && *guid != engine::Guid::Empty) {
    for (const auto& top : locales) {
      if (!top) continue;
      if (std::shared_ptr<Locale> found = top->GetLocaleFromGuid(guid)) return found;
    }
    prefix = "Could not find locale from GUID " + guid->ToString();
  }
  if (indices == nullptr) {
    onError(prefix + "GUID and indices array are both null");
    return nullptr;
  }
  if (indices->empty()) {
    onError(prefix + "Indices array has a length of 0");
    return nullptr;
  }
  const int32_t first = indices->front();
  if (first < 0 || static_cast<size_t>(first) >= locales.size()) {
    onError(prefix +
            (indices->size() == 1 ? "Indices (length 1) first index " : "Indices first index ") +
            std::to_string(first) + " is greater than system's locales array length " +
            std::to_string(locales.size()));
    return nullptr;
  }
  const std::shared_ptr<Locale>& top = locales[static_cast<size_t>(first)];
  // An empty top-level slot is returned as null without a call to onError.
  if (indices->size() == 1 || !top) return top;
  // The 1 is the position at which the child search goes on, as entry 0 was used here. For {2, 0,
  // 1} the start is locales[2], and 0 and 1 are resolved below it.
  return top->GetChild(*indices, 1, onError);
}

std::shared_ptr<Locale> SystemController::GetLocale(const std::vector<std::string>& names) const {
  if (names.empty()) return nullptr;
  for (const auto& top : locales) {
    if (!top || top->name != names.front()) continue;
    if (names.size() == 1) return top;
    // Only the first top-level locale with a matching name is searched. If the rest of the names
    // is not found below it, the result stands, even when a later locale has the same name.
    return top->GetChildFromName(std::vector<std::string>(names.begin() + 1, names.end()));
  }
  return nullptr;
}

std::optional<std::vector<int32_t>> SystemController::GetLocaleIndices(const Locale* locale) const {
  if (locale == nullptr) return std::nullopt;
  for (size_t i = 0; i < locales.size(); ++i) {
    if (locales[i].get() == locale) return std::vector<int32_t>{static_cast<int32_t>(i)};
  }
  for (size_t i = 0; i < locales.size(); ++i) {
    if (!locales[i]) continue;
    if (std::optional<std::vector<int32_t>> path = locales[i]->GetChildIndex(locale)) {
      // The child's path is relative to its top-level locale, so that index goes in front: {0, 1}
      // found below locales[2] becomes {2, 0, 1}, the form GetLocale takes.
      path->insert(path->begin(), static_cast<int32_t>(i));
      return path;
    }
  }
  return std::nullopt;
}

std::optional<std::vector<int32_t>> SystemController::GetLocaleIndices(
    const engine::Guid& guid) const {
  // Guid::Empty stands for "no GUID" and must not match locales that have none.
  if (guid == engine::Guid::Empty) return std::nullopt;
  for (const auto& top : locales) {
    if (!top) continue;
    if (std::shared_ptr<Locale> found = top->GetLocaleFromGuid(guid)) {
      return GetLocaleIndices(found.get());
    }
  }
  return std::nullopt;
}

// --- Transition watchers

void SystemController::AddStateTransitionGroup(
    const std::vector<std::shared_ptr<StateTransition>>& transitions,
    const std::shared_ptr<Electrical::State>& state) {
  if (!state || transitions.empty()) return;
  // Each routine shares ownership of the group, while the exit handler holds it weakly. The group
  // owns the connection and the connection owns the handler, so a strong pointer there would form
  // a cycle and keep the group alive.
  auto group = std::make_shared<StateTransitionGroup>();
  // Leaving the state closes the group at once and stops its routines at the end of the
  // frame. The connection ends with the group.
  group->exitConnection = state->OnExitState.Connect(
      engine::Delegate<>(this, [this, weakGroup = std::weak_ptr<StateTransitionGroup>(group)] {
        if (const std::shared_ptr<StateTransitionGroup> g = weakGroup.lock()) {
          g->closed = true;
          StopGroup(g);
        }
      }));
  for (const auto& transition : transitions) {
    if (!transition) continue;
    group->Add(StartRoutine(Transition(transition, state, group)));
  }
}

void SystemController::StopGroup(const std::shared_ptr<StateTransitionGroup>& group) {
  if (group) StartRoutine(StopGroupAfterDelay(group));
}

engine::Routine SystemController::Transition(std::weak_ptr<StateTransition> transition,
                                             std::weak_ptr<Electrical::State> origin,
                                             std::shared_ptr<StateTransitionGroup> group) {
  // Timed conditions measure from here, and time spent waiting for systemReady counts too. A start
  // at 12.0 checked at 15.5 passes 3.5 to IsMet.
  const float start = engine::Time::time();
  while (true) {
    {
      // The strong pointers live only in this inner block, so none is held across the wait below;
      // a model that is dropped between frames can be freed, and the watcher then ends.
      const std::shared_ptr<StateTransition> t = transition.lock();
      const std::shared_ptr<Electrical::State> from = origin.lock();
      if (!t || !from || group->fired || group->closed) co_return;
      if (systemReady) {
        const bool met = t->condition == ThresholdCondition::timed
                             ? t->IsMet(engine::Time::time() - start)
                             : t->IsMet();
        // If the target state no longer exists, nothing fires and the watcher keeps polling.
        const std::shared_ptr<Electrical::State> to = met ? t->toState.lock() : nullptr;
        if (to) {
          const std::shared_ptr<Locale> node = from->locale.lock();
          if (node && node->nestedEntries() >= Locale::kMaxNestedEntries) {
            node->ReportEntryCap();  // taken next frame, if it still holds
          } else {
            // Set before Exit, so that no other transition of the group can fire once this one has
            // begun to leave the state.
            group->fired = true;
            from->Exit();
            to->Enter();
            co_return;
          }
        }
      }
    }
    co_await engine::Wait::NextFrame();
  }
}

engine::Routine SystemController::StopGroupAfterDelay(std::weak_ptr<StateTransitionGroup> group) {
  co_await engine::Wait::EndOfFrame();
  // The group may have gone by the end of the frame; its routines have then ended and its
  // connection with them.
  const std::shared_ptr<StateTransitionGroup> g = group.lock();
  if (!g) co_return;
  for (const auto& routine : g->transitions)
    StopRoutine(routine);
  g->exitConnection.Disconnect();
}

}  // namespace Quorvanta::Electrical

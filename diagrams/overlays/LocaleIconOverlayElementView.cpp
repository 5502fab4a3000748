/*
 * Keeps a diagram icon in step with a model node. Draw resolves the stored path and GUID to a
 * node, Bind subscribes to it, and from then on each state change reloads glyph, terminals and
 * colour through OnLocaleStateChange. Settings are read from the icon's own property bag on every
 * use, and the public setters change that bag first and then report the key through
 * PropertyWritten. The node is held weakly, so methods lock it and have an answer ready for an
 * unbound icon. Moves, turns and terminal placement mark the diagram's wires dirty.
 */
#include "diagrams/overlays/LocaleIconOverlayElementView.h"

#include "core/ActivityContext.h"
#include "diagrams/DiagramTerminal.h"
#include "diagrams/WireDiagram.h"
#include "diagrams/WiringDiagramIconHelper.h"
#include "electrical/SystemController.h"
#include "electrical/components/Switches.h"
#include "electrical/model/ITerminals.h"
#include "electrical/model/Locale.h"
#include "electrical/model/Terminal.h"
#include "platform/UserBridge.h"
#include "resource_ui/PropertyDataKinds.h"

namespace Quorvanta::UI::ResourceUI {

namespace E = Electrical;
using namespace PropertyDataExtensions;

LocaleIconOverlayElementView::LocaleIconOverlayElementView(WireDiagram* diagram, PropertyBag record)
    : diagramElement(diagram), properties(std::move(record)) {}

LocaleIconOverlayElementView::~LocaleIconOverlayElementView() {
  // Disconnected first, so no state change can reach the icon while its markers are being
  // destroyed.
  stateListener_.Disconnect();
  // The markers leave the diagram's list as they go.
  terminals.clear();
}

// A GUID without a stored path binds nothing, since the lookup runs only when a path exists. An
// icon never bound still gets a face: the closed switch glyph in white.
void LocaleIconOverlayElementView::Draw() {
  drawn_ = true;
  const auto path = locale();
  if (path) {
    auto* controller = E::SystemController::Instance();
    const auto guid = localeGuid();
    std::shared_ptr<E::Locale> node = controller ? controller->GetLocale(*path, guid) : nullptr;
    if (node && guid) {
      // The stored path follows the GUID.
      if (auto current = controller->GetLocaleIndices(node.get()); current && *current != *path) {
        SetPropertyData(properties,
                        std::make_shared<IntArrayPropertyData>(
                            "locale", std::make_shared<std::vector<int32_t>>(*current)));
      }
    }
    // Also called with null, which drops an earlier node and its listener when the lookup fails.
    Bind(node);
  }
  // Subscribing reports only later changes, so the current state has to be shown by hand once.
  OnLocaleStateChange();
  if (auto node = loc()) {
    auto parentNode = node->parent.lock();
    objectName = parentNode ? parentNode->name + "  " + node->name : node->name;
  }
}

// The old connection goes before the new one is made, so the icon listens to one node at most.
// Binding the same node again is harmless and is how AttachEvents resumes listening.
void LocaleIconOverlayElementView::Bind(const std::shared_ptr<E::Locale>& node) {
  stateListener_.Disconnect();
  loc_ = node;
  // Scoped: a destroyed icon is never called by its node.
  if (node)
    stateListener_ =
        node->OnStateChange.Connect(engine::Delegate<>([this] { OnLocaleStateChange(); }));
}

// An entry of another kind or without data reads as no path. The caller gets a copy, so changing
// it does not touch the stored entry.
std::optional<std::vector<int32_t>> LocaleIconOverlayElementView::locale() const {
  auto entry = GetPropertyData<IntArrayPropertyData>(properties, "locale");
  if (!entry || !IsKind(*entry, typeid(IntArrayPropertyData)) || !entry->data) return std::nullopt;
  return *entry->data;
}

// Call this after the bag has changed, because the entry is read back from it. A removed key
// yields null, which the record's callback takes as a deletion.
void LocaleIconOverlayElementView::PropertyWritten(const std::string& key) {
  if (onPropertyWritten) onPropertyWritten(key, GetPropertyData(properties, key));
}

// The old node is detached before the path is stored, so it cannot refresh the icon halfway
// through the switch. A path that leads to no node leaves the icon unbound with its last glyph and
// colour.
void LocaleIconOverlayElementView::locale(const std::vector<int32_t>& path) {
  DetachEvents();
  SetPropertyData(properties, std::make_shared<IntArrayPropertyData>(
                                  "locale", std::make_shared<std::vector<int32_t>>(path)));
  PropertyWritten("locale");
  auto* controller = E::SystemController::Instance();
  Bind(controller ? controller->GetLocale(path) : nullptr);
  if (loc()) OnLocaleStateChange();
}

// With no usable text there is no GUID, and Draw then leaves the stored path as it is.
std::optional<engine::Guid> LocaleIconOverlayElementView::localeGuid() const {
  auto entry = GetPropertyData<StringPropertyData>(properties, "localeGuid");
  if (!entry || !IsKind(*entry, typeid(StringPropertyData)) || !entry->data || entry->data->empty())
    return std::nullopt;
  return engine::Guid::Parse(*entry->data);
}

// Returns -1 when nothing is stored; UserDropdownOptions takes a negative value as no location and
// offers no rows.
int32_t LocaleIconOverlayElementView::location() const {
  auto entry = GetPropertyData<IntPropertyData>(properties, "location");
  return entry && IsKind(*entry, typeid(IntPropertyData)) ? entry->data : -1;
}

void LocaleIconOverlayElementView::location(int32_t value) {
  SetPropertyData(properties, std::make_shared<IntPropertyData>("location", value));
  PropertyWritten("location");
}

// An empty result means no overrides, and SetTerminalLocations then uses the model's positions.
std::vector<engine::Vector2> LocaleIconOverlayElementView::terminalLocationOverrides() const {
  auto entry = GetPropertyData<Vector2ArrayPropertyData>(properties, "terminalLocationOverrides");
  if (!entry || !IsKind(*entry, typeid(Vector2ArrayPropertyData)) || !entry->data) return {};
  return *entry->data;
}

void LocaleIconOverlayElementView::terminalLocationOverrides(std::vector<engine::Vector2> value) {
  SetPropertyData(properties,
                  std::make_shared<Vector2ArrayPropertyData>(
                      "terminalLocationOverrides",
                      std::make_shared<std::vector<engine::Vector2>>(std::move(value))));
  PropertyWritten("terminalLocationOverrides");
}

std::vector<float> LocaleIconOverlayElementView::terminalRotationOverrides() const {
  auto entry = GetPropertyData<FloatArrayPropertyData>(properties, "terminalRotationOverrides");
  if (!entry || !IsKind(*entry, typeid(FloatArrayPropertyData)) || !entry->data) return {};
  return *entry->data;
}

void LocaleIconOverlayElementView::terminalRotationOverrides(std::vector<float> value) {
  SetPropertyData(properties, std::make_shared<FloatArrayPropertyData>(
                                  "terminalRotationOverrides",
                                  std::make_shared<std::vector<float>>(std::move(value))));
  PropertyWritten("terminalRotationOverrides");
  // Places the markers again at once, as the rotations take effect only there.
  SetTerminalLocations();
}

void LocaleIconOverlayElementView::OnLocaleStateChange() {
  LoadIconForCurrentState();
  IconColorForCurrentState();
  if (WebPlatform::UserBridge::userIsAdmin()) UpdateFaultIndicator();
}

void LocaleIconOverlayElementView::LoadIconForCurrentState() {
  auto node = loc();
  // An unbound icon falls back to the closed switch; a bound one asks for its state's icon, stored
  // override first.
  std::optional<Quorvanta::WiringDiagramIconEnum> wanted =
      node ? GetIconForState(node->currentState) : Quorvanta::WiringDiagramIconEnum::CLOSEDSWITCH;
  if (wanted) {
    // A number the icon set lacks leaves the glyph as it was.
    if (auto image = WiringDiagramIconHelper::GetIcon(*wanted)) {
      icon = wanted;
      glyph = WiringDiagramIconHelper::GlyphText(image);
    }
  }
  if (!node) return;
  // Runs on each state change, but SetupTerminals returns at once when markers exist.
  if (auto* withTerminals = dynamic_cast<E::ITerminals*>(node.get()))
    SetupTerminals(*withTerminals);
}

std::optional<Quorvanta::WiringDiagramIconEnum> LocaleIconOverlayElementView::GetIconForState(
    E::StateName state) {
  auto node = loc();
  if (!node) return std::nullopt;
  // The key is the prefix plus the state's name, so each state can have its own icon. The stored
  // number is cast unchecked here; LoadIconForCurrentState copes with one the icon set lacks.
  const std::string key = "overrideicon_" + std::string(E::StateNameName(state));
  auto entry = GetPropertyData<IntPropertyData>(properties, key);
  if (entry && IsKind(*entry, typeid(IntPropertyData)))
    return static_cast<Quorvanta::WiringDiagramIconEnum>(entry->data);
  return node->DiagramIconForState(state);
}

void LocaleIconOverlayElementView::IconColorForCurrentState() {
  auto node = loc();
  color = node ? GetColorForState(node->currentState) : engine::Color::white;
}

engine::Color LocaleIconOverlayElementView::GetColorForState(E::StateName state) {
  auto node = loc();
  // Assessment mode comes before the lookup, so it hides stored override colours as well as the
  // model's own.
  if (!node || ActivityContext::isAssessmentMode()) return engine::Color::white;
  const std::string key = "overridecolor_" + std::string(E::StateNameName(state));
  auto entry = GetPropertyData<ColorPropertyData>(properties, key);
  if (entry && IsKind(*entry, typeid(ColorPropertyData))) return entry->data;
  return node->DiagramColorForState(state);
}

// Makes one marker per terminal, in the node's order. That order matters, because positions and
// overrides are matched to markers by index. A node without terminals leaves terminalsReady false,
// and the next state change tries again.
void LocaleIconOverlayElementView::SetupTerminals(E::ITerminals& node) {
  if (!terminals.empty()) return;
  const auto all = node.allTerminals();
  if (all.empty()) return;
  for (const auto& terminal : all) {
    auto marker = std::make_unique<DiagramTerminal>();
    auto* made = marker.get();
    terminals.push_back(std::move(marker));
    made->Initialize(terminal, this);
    SetTerminalLocations();
  }
  terminalsReady = true;
}

// Each axis is settled separately: the model's position, or 0.5 where the model has none, then an
// override of zero or more. With a model position of {0.2, 0.8} and an override of {-1, 0.3}, the
// anchor becomes {0.2, 0.3}. Override lists may be shorter than the marker list; the rest keep the
// model's place.
void LocaleIconOverlayElementView::SetTerminalLocations() {
  auto node = loc();
  auto* withTerminals = dynamic_cast<E::ITerminals*>(node.get());
  const auto positions =
      withTerminals ? withTerminals->terminalPos() : std::vector<std::array<float, 2>>{};
  const auto locations = terminalLocationOverrides();
  const auto rotations = terminalRotationOverrides();
  for (size_t i = 0; i < terminals.size(); ++i) {
    auto& marker = *terminals[i];
    float x = i < positions.size() ? positions[i][0] : 0.5f;
    float y = i < positions.size() ? positions[i][1] : 0.5f;
    if (i < locations.size() && locations[i].x >= 0) x = locations[i].x;
    if (i < locations.size() && locations[i].y >= 0) y = locations[i].y;
    marker.anchor = {x, y};
    // A negative or absent entry leaves the marker's rotation as it was, rather than resetting it.
    if (i < rotations.size() && rotations[i] >= 0) marker.rotation = rotations[i];
  }
  if (diagramElement) diagramElement->SetDiagramWiresDirty();
}

void LocaleIconOverlayElementView::SetOverlayPosition(engine::Vector2 position) {
  gridPosition = position;
  if (diagramElement) diagramElement->SetDiagramWiresDirty();
}

void LocaleIconOverlayElementView::RotateImage() {
  // Quarter turns that wrap: 0, 90, 180, 270, then 0 again. Anything from 270 up restarts at 0, so
  // the value never reaches 360 here.
  rotation = rotation >= 270 ? 0 : rotation + 90;
  if (diagramElement) diagramElement->SetDiagramWiresDirty();
}

std::vector<LocaleIconOverlayElementView::MenuRow>
LocaleIconOverlayElementView::UserDropdownOptions(bool adminEditMode) const {
  std::vector<MenuRow> rows;
  // Without a location even the "Go to component" row is withheld. Past this point that row is
  // offered to everyone, and the toggles below to admins only.
  if (location() < 0 || adminEditMode) return rows;
  rows.push_back({"Go to component", "solid:map-marker", std::nullopt});
  auto node = loc();
  if (!WebPlatform::UserBridge::userIsAdmin() || !node) return rows;
  // Only a node that has a faulted state gets a fault row.
  if (node->GetState(E::StateName::faulted)) {
    if (node->currentState != E::StateName::faulted)
      rows.push_back({"Toggle fault on", "regular:frown", E::StateName::faulted});
    else
      rows.push_back({"Toggle fault off", "regular:smile", E::StateName::normal});
  }
  const bool isSwitch = dynamic_cast<E::NormallyOpenSwitch*>(node.get()) ||
                        dynamic_cast<E::NormallyClosedSwitch*>(node.get()) ||
                        dynamic_cast<E::ChangeoverSwitch*>(node.get());
  // A switch that belongs to a parent component gets no toggle of its own. For a faulted top-level
  // switch an admin sees "Go to component", "Toggle fault off" and "Toggle to active", since
  // faulted is not active.
  if (isSwitch && !node->parent.lock()) {
    if (node->currentState != E::StateName::active)
      rows.push_back({"Toggle to active", "solid:arrow-circle-up", E::StateName::active});
    else
      rows.push_back({"Toggle to normal", "solid:arrow-circle-down", E::StateName::normal});
  }
  return rows;
}

// The update at the end switches the indicator straight off again if the bound node is not
// faulted.
void LocaleIconOverlayElementView::FaultIndicator() {
  faultIndicatorExists = true;
  faultIndicatorEnabled = true;
  UpdateFaultIndicator();
}

// Works one way: it can only disable. Once the fault clears, the indicator stays off until
// FaultIndicator is called again, even if the node faults anew.
void LocaleIconOverlayElementView::UpdateFaultIndicator() {
  auto node = loc();
  if (node && faultIndicatorExists && node->currentState != E::StateName::faulted)
    faultIndicatorEnabled = false;
}

void LocaleIconOverlayElementView::AttachEvents() {
  Bind(loc());
}

void LocaleIconOverlayElementView::DetachEvents() {
  // Only the connection is dropped; the node reference stays, so AttachEvents can pick it up
  // again.
  stateListener_.Disconnect();
}

// False when unbound, otherwise the model's own answer. The icon is not redrawn here; that is left
// to the state listener.
bool LocaleIconOverlayElementView::ToggleState(E::StateName state) {
  auto node = loc();
  return node && node->TransitionToState(state);
}

}  // namespace Quorvanta::UI::ResourceUI

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "electrical/ElectricalEnums.h"
#include "engine/core/Guid.h"
#include "engine/core/Signal.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "resource_ui/PropertyData.h"

namespace Quorvanta::Electrical {
class Locale;
class ITerminals;
}  // namespace Quorvanta::Electrical

namespace Quorvanta::UI::ResourceUI {

class WireDiagram;
class DiagramTerminal;

// A component icon on a wiring diagram: bound to a model node by its stored index path or
// GUID, it shows the node's glyph and colour for its current state, carries one terminal
// marker per terminal of the node, and offers the learner's menu.
class LocaleIconOverlayElementView {
 public:
  // One row of the learner's menu.
  struct MenuRow {
    std::string text;
    std::string glyph;                                // "solid:name" or "regular:name"
    std::optional<Electrical::StateName> transition;  // none: go to the component
  };

  LocaleIconOverlayElementView(WireDiagram* diagram, PropertyBag record);
  ~LocaleIconOverlayElementView();
  LocaleIconOverlayElementView(const LocaleIconOverlayElementView&) = delete;
  LocaleIconOverlayElementView& operator=(const LocaleIconOverlayElementView&) = delete;

  // Binds the stored node, subscribes to its state changes and shows its state.
  void Draw();
  bool drawn() const { return drawn_; }

  // --- Stored properties
  std::optional<std::vector<int32_t>> locale() const;
  // Rebinds to the node at the path (the path alone).
  void locale(const std::vector<int32_t>& path);
  std::optional<engine::Guid> localeGuid() const;
  int32_t location() const;
  void location(int32_t value);
  std::vector<engine::Vector2> terminalLocationOverrides() const;
  void terminalLocationOverrides(std::vector<engine::Vector2> value);
  std::vector<float> terminalRotationOverrides() const;
  void terminalRotationOverrides(std::vector<float> value);

  // --- State
  void OnLocaleStateChange();
  void LoadIconForCurrentState();
  // The glyph name for a state; none while unbound.
  std::optional<Quorvanta::WiringDiagramIconEnum> GetIconForState(Electrical::StateName state);
  void IconColorForCurrentState();
  engine::Color GetColorForState(Electrical::StateName state);
  void SetupTerminals(Electrical::ITerminals& node);
  void SetTerminalLocations();

  // --- Placement
  void SetOverlayPosition(engine::Vector2 position);
  void RotateImage();

  // --- Menu, fault indicator, unused hooks
  // The rows a click offers (none in admin edit mode or without a location).
  std::vector<MenuRow> UserDropdownOptions(bool adminEditMode) const;
  void FaultIndicator();
  void UpdateFaultIndicator();
  void AttachEvents();
  void DetachEvents();
  bool ToggleState(Electrical::StateName state);

  std::shared_ptr<Electrical::Locale> loc() const { return loc_.lock(); }

  // Writes the stored property with that key (or its removal) back to the record drawn as
  // this icon, so that a save keeps what the authoring changed. The icon keeps a copy of
  // the record's properties, and a write replaces an entry in that copy only.
  std::function<void(const std::string& key, const PropertyDataPtr& entry)> onPropertyWritten;
  void PropertyWritten(const std::string& key);

  WireDiagram* diagramElement = nullptr;
  PropertyBag properties;
  // The id of the stored record drawn as this icon (empty for an icon made in code).
  std::string recordId;
  engine::Vector2 gridPosition;
  engine::Vector2 size{1, 1};
  float rotation = 0;
  std::string objectName = "OverlayElement";
  // The glyph shown: its icon number and its text (the glyph's character), and its tint.
  std::optional<Quorvanta::WiringDiagramIconEnum> icon;
  std::string glyph;
  engine::Color color = engine::Color::white;
  std::vector<std::unique_ptr<DiagramTerminal>> terminals;
  bool terminalsReady = false;
  int32_t numWires = 0;
  bool interactable = true;
  // The fault indicator: made only by FaultIndicator.
  bool faultIndicatorExists = false;
  bool faultIndicatorEnabled = false;

 private:
  void Bind(const std::shared_ptr<Electrical::Locale>& node);

  std::weak_ptr<Electrical::Locale> loc_;
  engine::Connection stateListener_;
  bool drawn_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI

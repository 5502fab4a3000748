#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "diagrams/editing/AuthoringDialogs.h"
#include "electrical/ElectricalEnums.h"
#include "resource_ui/PropertyData.h"

namespace Quorvanta::Instruments {
class ProbeTool;
}

namespace Quorvanta::UI::ResourceUI {

class DiagramTerminal;
class LocaleIconOverlayElementView;
class WireDiagram;

// The authoring operations of a component icon in admin edit mode: binding it to a model
// node, overriding the glyph of a state, moving and turning its terminals, choosing the
// inspection target it flies to, and generating probe icons for its terminals. Every change
// is written to the icon's stored properties and shown at once.
class LocaleIconOverlayAuthoring {
 public:
  struct Row {
    std::string text;
    std::string glyph;  // empty: no glyph
  };
  // Adds a child element of the named record kind, with its properties, to the icon's diagram.
  using AddChildElement = std::function<void(const std::string& kind, PropertyBag properties)>;

  static constexpr const char* kNotANumber =
      "Value was not set as it could not be converted into a float!";

  LocaleIconOverlayAuthoring(LocaleIconOverlayElementView& icon, AuthoringDialogs& dialogs,
                             AddChildElement addChild = {});

  // The "Add Child Element" row of a diagram, and what choosing it does: an unbound icon at
  // square (0, 0) with the default overlay size.
  static Row AddAsChildElementOption();
  static LocaleIconOverlayElementView& AddAsChildElement(WireDiagram& diagram);

  // The icon's own rows of its edit dropdown, in order (the overlay framework adds its header,
  // rotate, duplicate and delete rows around them).
  std::vector<Row> EditorOptions() const;
  // Runs the row with that text; unknown or not offered: nothing.
  void Choose(const std::string& text);

  void SetLocale();
  void OverrideIconOption();
  void OverrideIconList(Electrical::StateName state);
  void OverrideTerminalLocationsOption();
  void OverrideTerminalRotationsOption();
  void SetInspectorLocation();
  void AddProbeOverlaysOption();
  // Opens the probe choice of the tool at that place among the existing tools.
  void SetTool(int32_t index);
  void AddProbeOverlays(const Instruments::ProbeTool& tool, const std::vector<bool>& probes);

  // A number in the invariant form ("." decimal point), the whole text; none otherwise.
  static std::optional<float> ParseNumber(const std::string& text);
  static std::string FormatNumber(float value);

 private:
  bool HasWiringTerminals() const;
  void TerminalLocationPrompt(size_t terminal);
  void TerminalRotationPrompt(size_t terminal);
  std::vector<AuthoringDialogs::Row> TerminalRows() const;

  LocaleIconOverlayElementView& icon_;
  AuthoringDialogs& dialogs_;
  AddChildElement addChild_;
};

}  // namespace Quorvanta::UI::ResourceUI

/*
 * Sets up the electrical model and the diagram that the wire tests run against. SetUp builds the
 * model first and the diagram after it, and TearDown drops them in the reverse order. Icon and
 * Loose put elements into the diagram and return references to them, while the static helpers just
 * make records. SetCurrent changes the model side, and Draw turns what the diagram then holds into
 * rows of text.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "diagrams/DiagramTerminal.h"
#include "diagrams/DiagramWire.h"
#include "diagrams/WireDiagram.h"
#include "diagrams/WirePropertyData.h"
#include "diagrams/overlays/LocaleIconOverlayElementView.h"
#include "electrical/model/DependentPhysicalProperty.h"
#include "electrical/model/PhysicalProperty.h"
#include "resource_ui/PropertyDataKinds.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::UI::ResourceUI::testing {

// A small model (two resistors and a normally-open switch, not wired) and a diagram with
// helpers for icons, wire records and loose wires.
class DiagramTest : public Electrical::testing::CircuitTest {
 protected:
  void SetUp() override {
    CircuitTest::SetUp();
    Electrical::testing::Definition d;
    d.Resistor("Lamp", 10).Resistor("Heater", 20).Node("NormallyOpenSwitch", "Switch");
    Build(d);
    view = std::make_unique<WireDiagram>();
  }
  void TearDown() override {
    // A test may have reset the view already; resetting an empty pointer does nothing.
    view.reset();
    CircuitTest::TearDown();
  }

 public:
  static PropertyBag IconRecord(std::vector<int32_t> path) {
    return {std::make_shared<IntArrayPropertyData>(
        "locale", std::make_shared<std::vector<int32_t>>(std::move(path)))};
  }
  LocaleIconOverlayElementView& Icon(int32_t top, engine::Vector2 position,
                                     engine::Vector2 size = {2, 2}) {
    return view->AddLocaleIcon(IconRecord({top}), position, size);
  }
  static std::shared_ptr<WirePropertyData> Record(std::vector<int32_t> start, int32_t startTerm,
                                                  std::vector<int32_t> end, int32_t endTerm) {
    auto record = std::make_shared<WirePropertyData>();
    // The key comes from the terminal indices alone, so wires between different nodes can share
    // one: lamp T0 to heater T0 and the reverse are both "wire-0-0".
    record->key = "wire-" + std::to_string(startTerm) + "-" + std::to_string(endTerm);
    record->startLocInd = std::move(start);
    record->startTermInd = startTerm;
    record->endLocInd = std::move(end);
    record->endTermInd = endTerm;
    return record;
  }

 protected:
  // A wire drawn between two fixed squares, in the given colours.
  DiagramWire& Loose(engine::Vector2 from, engine::Vector2 to,
                     std::vector<engine::Color> colours = {engine::Color(1, 0, 0, 1)},
                     std::vector<engine::Vector2> corners = {}) {
    auto record = std::make_shared<WirePropertyData>();
    record->key = "loose-" + std::to_string(view->wires.size());
    *record->colors = std::move(colours);
    *record->corners = std::move(corners);
    auto wire = std::make_unique<DiagramWire>(view.get());
    wire->data = record;
    wire->startPoint = from;
    wire->endPoint = to;
    // Taken before the move empties the pointer; the wire itself stays at the same address.
    auto& made = *wire;
    view->wires.push_back(std::move(wire));
    return made;
  }
  void SetCurrent(int32_t top, int32_t terminal, float amps) {
    // The terminal's current follows its component's; cut that link to set it freely.
    auto current = Term(top, terminal)->currentProperty();
    // Without this, the component could overwrite the value set on the next line.
    current->ClearDependencies();
    current->SetValue(amps);
  }
  std::vector<std::string> Draw() {
    // Marked dirty first, so a redraw is asked for even when nothing has changed.
    view->SetDiagramWiresDirty();
    view->RedrawDiagramWires();
    return view->RasterRows();
  }

  std::unique_ptr<WireDiagram> view;
};

}  // namespace Quorvanta::UI::ResourceUI::testing

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diagrams/WirePropertyData.h"
#include "engine/core/Signal.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace Quorvanta::UI::ResourceUI {

class WireDiagram;
class DiagramTerminal;

// The live counterpart of one wire record on a diagram: binds the two ends to terminal
// markers, shows flow while current passes both ends, and hands out the colours in which
// the raster draws it, stripe by stripe. Owned by its diagram.
class DiagramWire {
 public:
  explicit DiagramWire(WireDiagram* view);
  ~DiagramWire();
  DiagramWire(const DiagramWire&) = delete;
  DiagramWire& operator=(const DiagramWire&) = delete;

  // Binds a stored wire: takes the legacy colour, the name, and each end whose icon is on
  // the diagram and has a marker at the stored index. Unbound ends leave the wire undrawn.
  void Init(std::shared_ptr<WirePropertyData> record);
  // Both ends bound and both icons have their terminals: listens to the currents once.
  // True once listening.
  bool FinishBinding();
  bool bound() const { return startTerm && endTerm; }
  bool listening() const { return listening_; }

  void AttachListeners();
  // Reads both ends' currents again; a change of flow asks the diagram for a redraw.
  void TerminalChanged();
  // The current at an end, 0 when the end has no terminal.
  float EndCurrent(const DiagramTerminal* end) const;

  // The colour of the next raster pixel (advances the stripe counters). Inline: the raster
  // asks for every cell it draws.
  engine::Color GetColor() {
    if (!data || !data->colors || data->colors->empty()) return {1, 1, 1, 1};
    if (++stripeIndex >= data->stripeLength) {
      ++colorIndex;
      stripeIndex = 0;
    }
    const std::vector<engine::Color>& list =
        data->wireType == Instruments::WireType::User_Set ? *data->colors : ColorList();
    if (list.empty()) return {1, 1, 1, 1};
    if (colorIndex >= static_cast<int32_t>(list.size()) || colorIndex < 0) colorIndex = 0;
    return list[static_cast<size_t>(colorIndex)];
  }
  engine::Color GetColorNoIncrement();
  bool AttachedToTerminal(const std::vector<DiagramTerminal*>& markers) const;

  // The route of this pass and its cells.
  void UpdatePoints();
  void DrawSegment(engine::Vector2 s, engine::Vector2 e);

  const std::string& id() const;

  WireDiagram* diagramElement = nullptr;
  std::shared_ptr<WirePropertyData> data;
  DiagramTerminal* startTerm = nullptr;
  engine::Vector2 startPoint{-1, -1};
  DiagramTerminal* endTerm = nullptr;
  engine::Vector2 endPoint{-1, -1};
  std::vector<engine::Vector2> points;
  bool animating = false;
  float m_TerminalThreshold = 0.01f;
  int32_t colorIndex = 0;
  int32_t stripeIndex = -1;
  std::string name = "New Wire";

 private:
  const std::vector<engine::Color>& ColorList();

  // Ends counted in their icon's wire count, to give back on destruction.
  bool countedStart_ = false;
  bool countedEnd_ = false;
  bool listening_ = false;
  engine::Connection startListener_;
  engine::Connection endListener_;
  std::vector<engine::Color> typeColors_;
  Instruments::WireType typeColorsType_ = Instruments::WireType::User_Set;
  int32_t typeColorsRegion_ = -1;
};

}  // namespace Quorvanta::UI::ResourceUI

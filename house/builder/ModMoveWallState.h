#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "house/builder/IModState.h"

namespace Quorvanta::House {

class Corner;
class Segment;
class Surface;

// Selects corners, segments and walls: a click toggles what the pointer is on (a corner
// before a segment before a wall); without shift it first empties the selection.
class ModMoveWallState : public IModState {
 public:
  std::vector<std::shared_ptr<Corner>> selectedCorner;
  std::vector<std::shared_ptr<Segment>> selectedSegment;
  std::vector<std::shared_ptr<Surface>> selectedSurface;
  engine::Vector3 currentHoverOver;
  bool moveConnections = true;
  float mergePoint = 0.5f;

  bool MouseHover(const engine::Ray& ray) override;
  bool ClickDown(int, const engine::Ray&) override { return false; }
  bool ClickUp(int button, const engine::Ray& ray) override;
  void EnterState() override;
  void ExitState() override {}
  void Draw() override;
  void InspectorDraw() override {}
  void Space() override {}
  bool drawLines() override { return true; }

  void drawSelectedElement();
  // With `moveConnection` the bound corners move along (recorded in `moved`); else only
  // the corner itself moves.
  void moveCorner(Corner& corner, const engine::Vector3& offset, std::vector<Corner*>* moved,
                  bool moveConnection);

 private:
  static constexpr float kSegmentPixels = 15.0f;
};

}  // namespace Quorvanta::House

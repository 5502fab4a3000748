#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "house/builder/IModState.h"

namespace Quorvanta::House {

class Corner;
class CustomCutout;
class IModHouseView;
class Floor;
class Segment;

// Selects floors and draws holes into the first selected one; the host starts a hole by
// setting `cuttingHole` and `currentCutout`.
class ModFloorEditState : public IModState {
 public:
  std::vector<std::shared_ptr<Floor>> selectedFloors;
  int32_t circleSideCount = 12;
  engine::Vector3 currentHoverOver;
  bool cuttingHole = false;
  std::shared_ptr<CustomCutout> currentCutout;
  std::shared_ptr<Corner> cornerHighLight;
  std::shared_ptr<Segment> segmentHighlight;

  bool MouseHover(const engine::Ray&) override { return false; }
  bool ClickDown(int, const engine::Ray&) override { return false; }
  bool ClickUp(int button, const engine::Ray& ray) override;
  void EnterState() override;
  void ExitState() override {}
  void Draw() override;
  void InspectorDraw() override {}
  void Space() override;
  bool drawLines() override { return true; }

  // Finishes the hole; with more than two corners it goes to the first selected floor.
  // Without a selected floor nothing changes and the hole is dropped with a log line.
  // A hole's editor guide: its outline so far, closed from the last point to the first;
  // a circle also shows its points.
  static void DrawCutoutGuide(CustomCutout& hole, IModHouseView& view, const engine::Color& colour);
  void finishHole();
};

}  // namespace Quorvanta::House

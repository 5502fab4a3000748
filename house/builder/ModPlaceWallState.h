#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "house/builder/IModState.h"

namespace Quorvanta::House {

class Corner;
class IModHouseView;
class Segment;

// Draws walls: the first click stands a vertical edge, the next one a wall from it to a
// new edge. With shift held a click continues from the last edge.
class ModPlaceWallState : public IModState {
 public:
  std::shared_ptr<Corner> LastEnd;
  std::shared_ptr<Corner> LastStart;
  std::shared_ptr<Segment> lastSegmentPlaced;
  bool firstSegmentPlaced = false;
  engine::Vector3 currentHoverOver;
  std::shared_ptr<Segment> SegmentHighlight;
  std::shared_ptr<Corner> CornerHighlight;
  bool isInterior = false;
  int32_t PropertyIndex = 0;
  int32_t lastPropertyIndex = 0;
  bool DrawBottom = false;

  bool MouseHover(const engine::Ray& ray) override;
  bool ClickDown(int, const engine::Ray&) override { return false; }
  bool ClickUp(int button, const engine::Ray& ray) override;
  void EnterState() override;
  void ExitState() override {}
  void Draw() override;
  void InspectorDraw() override {}
  void Space() override { firstSegmentPlaced = false; }
  bool drawLines() override { return true; }

  void placePoint(const engine::Vector3& point);

 private:
  // A vertical edge from `bottom` up to the second level, its corners bound.
  std::shared_ptr<Segment> standEdge(const engine::Vector3& bottom);
};

// The hover of the drawing states: the ray's meeting with the current level's plane, in
// the house's space, snapped; false (hover unchanged) for a ray parallel to the plane.
// With `secondLevel` the plane and the snapping are those of the second level.
bool HoverOnLevel(ModHsEditProxy& proxy, const engine::Ray& ray, engine::Vector3& hover,
                  std::shared_ptr<Corner>* corner, std::shared_ptr<Segment>* segment,
                  bool secondLevel = false);

// Marks what the hover snapped to: the segment as a line, else the corner as a point.
void DrawHoverHighlight(IModHouseView& view, const engine::Color& colour,
                        const std::shared_ptr<Segment>& segment,
                        const std::shared_ptr<Corner>& corner);

}  // namespace Quorvanta::House

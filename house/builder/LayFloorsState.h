/*
 * Carries the data of a floor outline from one input call to the next. The proxy forwards hover,
 * button and space input to the overrides here; a press is turned down, so a click can only act on
 * its release.
 */
#pragma once

#include <memory>

#include "engine/math/Vector3.h"
#include "house/CustomCutout.h"
#include "house/builder/IModState.h"

namespace Quorvanta::House {

// Forward declarations are enough, since the members only hold shared pointers to these types.
class Corner;
class Segment;

// Lays floors: each click places an outline corner, space finishes the floor.
class LayFloorsState : public IModState {
 public:
  std::shared_ptr<Corner> LastEnd;
  std::shared_ptr<Corner> LastStart;
  bool firstSegmentPlaced = false;
  engine::Vector3 lastClickPoint = CustomCutout::kNoClick;
  engine::Vector3 currentHoverOver;
  bool snapped = false;
  std::shared_ptr<Corner> cornerHighLight;
  std::shared_ptr<Segment> segmentHighlight;
  int32_t PropertyIndex = 0;
  int32_t lastPropertyIndex = 0;
  float extrudeUpAmount = 0.0f;
  float ExtrudeDownAmount = 0.01f;
  bool drawSides = false;

  bool MouseHover(const engine::Ray& ray) override;
  // Returning false keeps the proxy from refreshing the view on a press.
  bool ClickDown(int, const engine::Ray&) override { return false; }
  bool ClickUp(int button, const engine::Ray& ray) override;
  void EnterState() override;
  void ExitState() override {}
  void Draw() override;
  void InspectorDraw() override {}
  void Space() override;
  bool drawLines() override { return true; }

  void placePoint(const engine::Vector3& point);
  void FinishFloor();
};

}  // namespace Quorvanta::House

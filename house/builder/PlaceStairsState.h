/*
 * Declares the staircase-placing state, which holds the settings for new cases and the one being
 * laid out.
 */
#pragma once

#include <memory>

#include "engine/math/Vector3.h"
#include "house/builder/IModState.h"

namespace Quorvanta::House {

class Corner;
class Segment;
class StairCase;

// Places a staircase in two clicks: the first fixes the head of the flight, the second its
// foot.
class PlaceStairsState : public IModState {
 public:
  // Where the first click fell, kept for the guide line to the hover point; the case holds the
  // same point as its endPoint.
  engine::Vector3 firstPoint;
  bool firstPointPlaced = false;
  engine::Vector3 currentHoverOver;
  std::shared_ptr<Segment> SegmentHighlight;
  std::shared_ptr<Corner> CornerHighlight;
  engine::Vector3 snapPoint;
  // Null until the first click. It stays set after the second, so firstPointPlaced must be tested
  // as well before changing it.
  std::shared_ptr<StairCase> currentCase;
  bool fillInSides = true;
  float stairHeight = 0.197f;
  float stairWidth = 1.0f;
  float stairDepth = 0.254f;
  int32_t PropertyIndex = 0;
  int32_t lastPropertyIndex = 0;

  bool MouseHover(const engine::Ray& ray) override;
  bool ClickDown(int, const engine::Ray&) override { return false; }
  bool ClickUp(int button, const engine::Ray& ray) override;
  void EnterState() override;
  void ExitState() override {}
  void Draw() override;
  void InspectorDraw() override {}
  void Space() override {}
  bool drawLines() override { return true; }

  void placePoint(const engine::Vector3& point);
};

}  // namespace Quorvanta::House

/*
 * Declares the roof-placing state, whose two flags and currentRoof carry the progress from one
 * click to the next.
 */
#pragma once

#include <memory>

#include "engine/math/Vector3.h"
#include "house/builder/IModState.h"

namespace Quorvanta::House {

class Corner;
class Roof;
class Segment;

// Places a roof in three clicks: the base edge's left end, its right end, then the depth.
class PlaceRoofState : public IModState {
 public:
  PlaceRoofState();

  bool firstPointPlaced = false;
  // Set only while firstPointPlaced is set. Both are cleared together, when the roof is added or
  // another button abandons it.
  bool secondPointPlaced = false;
  engine::Vector3 currentHoverOver;
  std::shared_ptr<Segment> SegmentHighlight;
  std::shared_ptr<Corner> CornerHighlight;
  engine::Vector3 snapPoint;
  // The constructor creates one and later steps replace it without resetting it, so the methods
  // use it without a null test.
  std::shared_ptr<Roof> currentRoof;
  float Thickness = 0.2f;
  float CenterHeight = 2.0f;
  // Copied at the first click, so a later change reaches only the next roof.
  float centerPosition = 0.5f;
  float frontRidgeInset = -0.5f;
  float backRidgeInset = -0.5f;
  bool fillInEnds = true;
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
  void CreateNewRoof();
};

}  // namespace Quorvanta::House

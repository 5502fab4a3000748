#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "house/Railing.h"
#include "house/builder/IModState.h"

namespace engine {
class SceneObject;
}

namespace Quorvanta::House {

class Corner;
class Segment;

// Lays a railing out between a first point and the hover point once one is started; the
// host supplies the template baluster. Nothing here starts a railing.
class PlaceRailingState : public IModState {
 public:
  // Shared by every instance.
  static engine::Vector3 bannisterScale;
  static float bannisterSeparation;
  static engine::Ref<engine::SceneObject> Bannister;
  static float HeightOffset;
  static float RailingHeight;

  engine::Vector3 currentHoverOver;
  Railing newRail;
  std::shared_ptr<Segment> SegmentHighlight;
  std::shared_ptr<Corner> CornerHighlight;
  bool firstSegmentPlaced = false;
  engine::Vector3 firstPoint;
  std::vector<engine::Ref<engine::SceneObject>> railings;
  engine::Ref<engine::SceneObject> currentRailing;
  int32_t PropertyIndex = 0;
  int32_t lastPropertyIndex = 0;
  bool DrawBottom = false;
  engine::Ref<engine::SceneObject> firstControl;
  engine::Ref<engine::SceneObject> secondControl;

  bool MouseHover(const engine::Ray& ray) override;
  bool ClickDown(int, const engine::Ray&) override { return false; }
  bool ClickUp(int button, const engine::Ray& ray) override;
  void EnterState() override;
  void ExitState() override;
  void Draw() override;
  void InspectorDraw() override {}
  void Space() override { firstSegmentPlaced = false; }
  bool drawLines() override { return true; }

  void placePoint(const engine::Vector3&) {}
};

}  // namespace Quorvanta::House

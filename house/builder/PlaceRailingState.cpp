/*
 * Previews a railing between firstPoint and the hover point. MouseHover finds the point, Draw
 * binds it to an axis from firstPoint, then moves the two controls and updates newRail. Hovering
 * and the preview both wait for the shared Bannister to be set, and the preview also for
 * firstSegmentPlaced.
 */
#include "house/builder/PlaceRailingState.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "house/IModHouseView.h"
#include "house/builder/ModHsEditProxy.h"
#include "house/builder/ModPlaceWallState.h"

namespace Quorvanta::House {

using engine::Vector3;

Vector3 PlaceRailingState::bannisterScale{1.0f, 1.0f, 1.0f};
float PlaceRailingState::bannisterSeparation = 0.254f;
engine::Ref<engine::SceneObject> PlaceRailingState::Bannister;
float PlaceRailingState::HeightOffset = 0.5f;
float PlaceRailingState::RailingHeight = 1.0f;

void PlaceRailingState::EnterState() {
  myProxy->addFirstLevel(true);
}

bool PlaceRailingState::MouseHover(const engine::Ray& ray) {
  if (Bannister) {
    // Passing firstSegmentPlaced as the level choice puts the hover on the current level before a
    // railing is started and on the second level afterwards.
    HoverOnLevel(*myProxy, ray, currentHoverOver, &CornerHighlight, &SegmentHighlight,
                 firstSegmentPlaced);
  }
  return true;
}

bool PlaceRailingState::ClickUp(int button, const engine::Ray&) {
  if (button != 0 && Bannister) firstSegmentPlaced = false;
  return true;
}

void PlaceRailingState::ExitState() {
  // Only a railing still in progress is destroyed on leaving; once the flag is cleared,
  // currentRailing is left alone.
  if (firstSegmentPlaced && currentRailing) engine::Object::DestroyImmediate(currentRailing.get());
}

void PlaceRailingState::Draw() {
  IModHouseView* view = myProxy->view();
  if (view == nullptr) return;
  const engine::Color& highlighted = myProxy->colors.Highlighted;
  DrawHoverHighlight(*view, highlighted, SegmentHighlight, CornerHighlight);
  view->DrawPoint(currentHoverOver, 0.17f, highlighted, true);
  if (!firstSegmentPlaced || !Bannister) return;
  currentHoverOver = myProxy->ApplyAxisBinding(firstPoint, currentHoverOver);
  const Vector3 raise = Vector3::up * bannisterScale.y;
  view->DrawLine(firstPoint, currentHoverOver, myProxy->colors.Selected, true);
  view->DrawLine(firstPoint + raise, currentHoverOver + raise, myProxy->colors.Selected, true);
  // The controls stand at RailingHeight, while the upper preview line follows bannisterScale.y, so
  // the two can differ.
  const Vector3 railRaise = Vector3::up * RailingHeight;
  if (firstControl) firstControl->transform()->position(firstPoint + railRaise);
  if (secondControl) secondControl->transform()->position(currentHoverOver + railRaise);
  newRail.Update(firstPoint, currentHoverOver);
}

}  // namespace Quorvanta::House

/*
 * Places a staircase with two clicks. The first creates currentCase with both ends at the clicked
 * point; Draw then moves startPoint along with the hover, and the second click fixes it and adds
 * the case to the house. firstPointPlaced tells whether currentCase is still being laid out.
 */
#include "house/builder/PlaceStairsState.h"

#include "house/IModHouseModel.h"
#include "house/IModHouseView.h"
#include "house/StairCase.h"
#include "house/builder/ModHsEditProxy.h"
#include "house/builder/ModPlaceWallState.h"

namespace Quorvanta::House {

using engine::Vector3;

void PlaceStairsState::EnterState() {
  myProxy->addFirstLevel(true);
}

bool PlaceStairsState::MouseHover(const engine::Ray& ray) {
  HoverOnLevel(*myProxy, ray, currentHoverOver, &CornerHighlight, &SegmentHighlight);
  // With the first point placed, the hover is snapped and then bound to an axis relative to
  // endPoint, the end that stays fixed.
  if (firstPointPlaced && currentCase) {
    currentHoverOver =
        myProxy->SnapToCardinal(currentCase->endPoint, currentHoverOver, nullptr, nullptr);
    currentHoverOver = myProxy->ApplyAxisBinding(currentCase->endPoint, currentHoverOver);
  }
  return true;
}

bool PlaceStairsState::ClickUp(int button, const engine::Ray&) {
  if (button == 0) {
    placePoint(currentHoverOver);
  } else {
    firstPointPlaced = false;
  }
  return true;
}

void PlaceStairsState::placePoint(const Vector3& point) {
  if (!firstPointPlaced) {
    firstPoint = point;
    currentCase = std::make_shared<StairCase>();
    currentCase->endPoint = point;
    currentCase->startPoint = point;
    // The step sizes are taken at the first click, so changing them midway affects only the next
    // staircase. fillInSides is read again at each drawing and at the second click.
    currentCase->stairWidth = stairWidth;
    currentCase->stairHeight = stairHeight;
    currentCase->stairDepth = stairDepth;
    currentCase->LevelName = myProxy->currentLevelName();
    firstPointPlaced = true;
    return;
  }
  IModHouseModel& house = *myProxy->model();
  currentCase->startPoint = point;
  currentCase->fillInSides = fillInSides;
  currentCase->myModel = engine::Ref<IModHouseModel>(&house);
  if (std::shared_ptr<SurfaceProperty> property = myProxy->getCurrentProperty())
    currentCase->resetProperty(property);
  house.AddStairCase(currentCase);
  // currentCase still points to the added staircase. Clearing the flag is what keeps Draw from
  // moving it, and the next click makes a new one.
  firstPointPlaced = false;
}

void PlaceStairsState::Draw() {
  IModHouseView* view = myProxy->view();
  if (view == nullptr) return;
  const engine::Color& highlighted = myProxy->colors.Highlighted;
  DrawHoverHighlight(*view, highlighted, SegmentHighlight, CornerHighlight);
  if (firstPointPlaced && currentCase) {
    currentCase->startPoint = currentHoverOver;
    currentCase->fillInSides = fillInSides;
    view->DrawStairCase(*currentCase);
  }
  view->DrawPoint(currentHoverOver, 0.17f, highlighted, true);
  if (firstPointPlaced)
    view->DrawLine(firstPoint, currentHoverOver, myProxy->colors.Selected, true);
}

}  // namespace Quorvanta::House

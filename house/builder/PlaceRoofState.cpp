/*
 * Collects two points and a depth into currentRoof, previews it and adds it to the house.
 * MouseHover supplies the point, ClickUp passes it to placePoint, and the two flags there tell
 * which click is due. Draw writes the hover into the same currentRoof, so the preview and the
 * finished roof are one object until it is added.
 */
#include "house/builder/PlaceRoofState.h"

#include "house/HouseUtility.h"
#include "house/IModHouseModel.h"
#include "house/IModHouseView.h"
#include "house/Roof.h"
#include "house/builder/ModHsEditProxy.h"
#include "house/builder/ModPlaceWallState.h"

namespace Quorvanta::House {

using engine::Vector3;

namespace {

// The roof starts with a single empty loop in SlopeChangeLines, both on a reset and at the first
// click.
std::shared_ptr<Roof> RoofWithOneLine() {
  auto roof = std::make_shared<Roof>();
  roof->SlopeChangeLines.push_back(std::make_shared<EdgeLoop>());
  return roof;
}

}  // namespace

PlaceRoofState::PlaceRoofState() : currentRoof(std::make_shared<Roof>()) {}

void PlaceRoofState::CreateNewRoof() {
  currentRoof = RoofWithOneLine();
  currentRoof->FasciaThickness = Thickness;
  currentRoof->CenterHeight = CenterHeight;
}

void PlaceRoofState::EnterState() {
  CreateNewRoof();
  myProxy->addFirstLevel(true);
}

bool PlaceRoofState::MouseHover(const engine::Ray& ray) {
  HoverOnLevel(*myProxy, ray, currentHoverOver, &CornerHighlight, &SegmentHighlight);
  // Only the second point is aligned to the first. The third click sets a distance from the base
  // edge, so its hover stays as HoverOnLevel left it.
  if (firstPointPlaced && !secondPointPlaced) {
    currentHoverOver =
        myProxy->SnapToCardinal(currentRoof->LeftPoint, currentHoverOver, nullptr, nullptr);
    currentHoverOver = myProxy->ApplyAxisBinding(currentRoof->LeftPoint, currentHoverOver);
  }
  return true;
}

bool PlaceRoofState::ClickUp(int button, const engine::Ray&) {
  if (button == 0) {
    placePoint(currentHoverOver);
  } else {
    // Clearing both flags abandons the roof; the next primary click replaces currentRoof.
    firstPointPlaced = false;
    secondPointPlaced = false;
  }
  return true;
}

void PlaceRoofState::placePoint(const Vector3& point) {
  if (!firstPointPlaced) {
    currentRoof = RoofWithOneLine();
    currentRoof->LeftPoint = point;
    currentRoof->CenterPosition = centerPosition;
    currentRoof->LevelName = myProxy->currentLevelName();
    firstPointPlaced = true;
  } else if (!secondPointPlaced) {
    currentRoof->RightPoint = point;
    secondPointPlaced = true;
  } else {
    IModHouseModel& house = *myProxy->model();
    currentRoof->Length =
        HouseUtility::distanceToLine(currentRoof->LeftPoint, currentRoof->RightPoint, point);
    currentRoof->myModel = engine::Ref<IModHouseModel>(&house);
    if (std::shared_ptr<SurfaceProperty> property = myProxy->getCurrentProperty())
      currentRoof->resetProperty(property);
    house.AddRoof(currentRoof);
    firstPointPlaced = false;
    secondPointPlaced = false;
    // The house has been given the old object, so a new one is made to keep later clicks and
    // previews from altering the roof just added.
    CreateNewRoof();
  }
}

void PlaceRoofState::Draw() {
  IModHouseView* view = myProxy->view();
  if (view == nullptr) return;
  const engine::Color& highlighted = myProxy->colors.Highlighted;
  DrawHoverHighlight(*view, highlighted, SegmentHighlight, CornerHighlight);
  if (firstPointPlaced) {
    // These values are provisional: the second click overwrites RightPoint and the third
    // overwrites Length.
    if (!secondPointPlaced) {
      currentRoof->RightPoint = currentHoverOver;
    } else {
      currentRoof->Length = HouseUtility::distanceToLine(currentRoof->LeftPoint,
                                                         currentRoof->RightPoint, currentHoverOver);
    }
    view->drawRoof(*currentRoof, myProxy->colors.Selected);
  }
  view->DrawPoint(currentHoverOver, 0.17f, highlighted, true);
}

}  // namespace Quorvanta::House

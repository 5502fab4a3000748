/*
 * Collects the drag handles, number fields and buttons that fit the builder's current state, and
 * lets the host drag, set and press them. Gather empties the lists, then the state and
 * hostControls fill them again. Entries point straight into states and records, so they hold only
 * as long as those do, and lookups by label gather first. A drag freezes the lists: the pointer
 * Press sets active_ and held_, Move works on held_, and Release clears both.
 */
#include "house/builder/BuilderHandles.h"

#include <algorithm>
#include <cmath>

#include "house/Corner.h"
#include "house/HouseModel.h"
#include "house/HouseUtility.h"
#include "house/IModHouseView.h"
#include "house/Roof.h"
#include "house/Segment.h"
#include "house/StairCase.h"
#include "house/builder/EditRoofState.h"
#include "house/builder/EditStairState.h"
#include "house/builder/IModState.h"
#include "house/builder/LayFloorsState.h"
#include "house/builder/ModFloorEditState.h"
#include "house/builder/ModHsEditProxy.h"
#include "house/builder/ModMoveWallState.h"
#include "house/builder/ModPlaceWallState.h"
#include "house/builder/PlaceStairsState.h"

namespace Quorvanta::House {

// Whatever the state adds comes before the entries of hostControls. The searches take the first
// match, so the state's entry wins when two share a label or lie close together.
void BuilderHandles::Gather() {
  if (active_ >= 0) return;  // the handle being dragged stays as it was taken
  handles_.clear();
  fields_.clear();
  actions_.clear();
  IModState* state = proxy_.getCurrentState();
  state->onSceneGUI();
  state->InspectorDraw();
  hostControls();
}

// Adds controls by the concrete type of the state; a state that matches no branch gets none here.
void BuilderHandles::hostControls() {
  IModState* state = proxy_.getCurrentState();
  if (dynamic_cast<ModPlaceWallState*>(state) != nullptr) {
    changeValue(proxy_.defaultWallThickness, "Wall thickness", 0.01f, 5.0f);
  } else if (auto* floors = dynamic_cast<LayFloorsState*>(state)) {
    changeValue(floors->extrudeUpAmount, "Extrude up", 0.0f, 10.0f);
    changeValue(floors->ExtrudeDownAmount, "Extrude down", 0.0f, 10.0f);
  } else if (auto* stairs = dynamic_cast<PlaceStairsState*>(state)) {
    changeValue(stairs->stairWidth, "Stair width", 0.1f, 10.0f);
    changeValue(stairs->stairHeight, "Stair height", 0.01f, 1.0f);
    changeValue(stairs->stairDepth, "Stair depth", 0.01f, 2.0f);
  } else if (auto* roofs = dynamic_cast<EditRoofState*>(state)) {
    // The slope lines of the one selected roof have handles at their corners.
    if (roofs->selectedRoofs.size() == 1) {
      Roof& roof = *roofs->selectedRoofs.front();
      for (const auto& line : roof.SlopeChangeLines) {
        if (line) roofs->EdgeLoopHandle(roof, *line);
      }
    }
  } else if (auto* edit = dynamic_cast<EditStairState*>(state)) {
    if (edit->selectedStairs.size() == 1) {
      StairCase& stair = *edit->selectedStairs.front();
      changeValue(stair.stairWidth, "Stair width", 0.1f, 10.0f);
      // The ends of the selected flight are handles.
      StairCase* held = &stair;
      // The flight is captured as a raw pointer, so it has to stay alive while its handle is
      // listed or held.
      DragPointCallback([held](const engine::Vector3& p) { held->startPoint = p; },
                        stair.startPoint, engine::Quaternion::identity);
      DragPointCallback([held](const engine::Vector3& p) { held->endPoint = p; }, stair.endPoint,
                        engine::Quaternion::identity);
    }
  } else if (auto* move = dynamic_cast<ModMoveWallState*>(state)) {
    // A selected corner is a handle; dragging it moves it (and, with moveConnections, the
    // corners bound to it).
    for (const auto& corner : move->selectedCorner) {
      Corner* held = corner.get();
      DragPointCallback(
          [move, held](const engine::Vector3& p) {
            // moveCorner takes a displacement: a corner at x = 2 dragged to x = 2.5 passes 0.5.
            // The position is read anew on each move.
            move->moveCorner(*held, p - held->position, nullptr, move->moveConnections);
          },
          held->getWorldPosition(), engine::Quaternion::identity);
    }
    auto* house = dynamic_cast<HouseModel*>(proxy_.model());
    const auto& segments = move->selectedSegment;
    if (house != nullptr && segments.size() == 2 && segments[0]->LevelName.empty() &&
        segments[1]->LevelName.empty()) {
      changeValue(mergePoint_, "Merge point", 0.0f, 1.0f);
      const std::shared_ptr<Segment> a = segments[0];
      const std::shared_ptr<Segment> b = segments[1];
      // Copied into the action, so a changed merge point counts from the next Gather, which
      // pressing by label runs first.
      const float at = mergePoint_;
      actions_.push_back({"Merge edges", [house, move, a, b, at] {
                            house->MergeSegments(a, b, at);
                            // With the selection emptied, the Gather after the action does not
                            // offer the same merge again.
                            move->selectedSegment.clear();
                          }});
    }
    if (house != nullptr && segments.size() == 1 && segments[0]->surfaceConnectors.size() > 1) {
      const std::shared_ptr<Segment> a = segments[0];
      actions_.push_back({"Unmerge edge", [house, move, a] {
                            house->UnmergeSegment(a);
                            move->selectedSegment.clear();
                          }});
    }
  }
}

// Lists fields before buttons, for the error messages of SetValue and Press.
std::string BuilderHandles::shown() const {
  std::string text;
  for (const Field& field : fields_)
    text += (text.empty() ? "" : ", ") + field.label;
  for (const Action& action : actions_)
    text += (text.empty() ? "" : ", ") + action.label;
  return text.empty() ? "none" : text;
}

bool BuilderHandles::Press(const std::string& label, std::string* error) {
  Gather();
  for (const Action& action : actions_) {
    if (action.label != label) continue;
    // The function is copied out so that it survives if actions_ is refilled while it runs.
    const std::function<void()> run = action.run;
    run();
    Gather();
    return true;
  }
  if (error) *error = "the inspector has no button \"" + label + "\" (it shows: " + shown() + ")";
  return false;
}

bool BuilderHandles::HighLightPoint(const engine::Vector3& target, const engine::Ray& ray) {
  const engine::Vector3 onLine =
      HouseUtility::ClosestPointOnLine(ray.origin, ray.origin + ray.direction, target);
  if (!(engine::Vector3::Distance(target, onLine) < 2.0f * proxy_.SnapRadius)) return false;
  if (IModHouseView* view = proxy_.view())
    view->DrawPoint(target, 0.14f, proxy_.colors.Highlighted, true);
  return true;
}

void BuilderHandles::DragPointCallback(Drag onDrag, const engine::Vector3& at,
                                       const engine::Quaternion& rotation) {
  handles_.push_back({std::move(onDrag), at, rotation});
}

// Stores the address of the value, not a copy, so the value must outlive the entry.
void BuilderHandles::changeValue(float& value, const std::string& label, float minimum,
                                 float maximum) {
  fields_.push_back({label, &value, minimum, maximum});
}

// Takes the first handle within reach, not the nearest. Button 0 alone can take one; other buttons
// are left to the state.
bool BuilderHandles::Press(int button, const engine::Ray& ray) {
  if (button != 0) return false;
  for (size_t i = 0; i < handles_.size(); ++i) {
    const engine::Vector3& at = handles_[i].position;
    const engine::Vector3 onLine =
        HouseUtility::ClosestPointOnLine(ray.origin, ray.origin + ray.direction, at);
    if (engine::Vector3::Distance(at, onLine) < 2.0f * proxy_.SnapRadius) {
      active_ = static_cast<int>(i);
      held_ = handles_[i];
      return true;
    }
  }
  return false;
}

bool BuilderHandles::Move(const engine::Ray& ray) {
  if (active_ < 0) return false;
  // The handle stays at its height (corners lie in their level's plane): it goes where the
  // ray meets the horizontal plane through it. A ray that runs (nearly) level, as in a side
  // view, takes it to the ray's point nearest to it instead.
  const engine::Vector3 direction = ray.direction.normalized();
  engine::Vector3 to =
      HouseUtility::ClosestPointOnLine(ray.origin, ray.origin + ray.direction, held_.position);
  // Solves for the distance along the ray: from height 10 with direction.y = -0.8 to a handle at
  // height 2 it is (2 - 10) / -0.8 = 10. The threshold keeps the divisor away from zero.
  if (std::fabs(direction.y) > kLevelRay)
    to = ray.origin + direction * ((held_.position.y - ray.origin.y) / direction.y);
  // held_ is a copy, so the entry in handles_ keeps its old position during the drag; Draw
  // therefore reads held_ for the active one.
  held_.position = to;
  if (held_.onDrag) held_.onDrag(to);
  return true;
}

// False when nothing is dragged or another button goes up, which tells the host to pass the
// release on. The list is emptied because its positions date from before the drag.
bool BuilderHandles::Release(int button) {
  if (active_ < 0 || button != 0) return false;
  active_ = -1;
  held_ = {};
  handles_.clear();
  return true;
}

// Writes through the stored pointer and clamps: 12 for "Stair width", which runs from 0.1 to 10,
// sets 10.
bool BuilderHandles::SetValue(const std::string& label, float value, std::string* error) {
  Gather();
  for (const Field& field : fields_) {
    if (field.label != label) continue;
    *field.value = std::clamp(value, field.minimum, field.maximum);
    return true;
  }
  if (error) *error = "the inspector shows no field \"" + label + "\" (it shows: " + shown() + ")";
  return false;
}

void BuilderHandles::Draw() {
  IModHouseView* view = proxy_.view();
  if (view == nullptr) return;
  for (size_t i = 0; i < handles_.size(); ++i) {
    const bool held = static_cast<int>(i) == active_;
    view->DrawPoint(held ? held_.position : handles_[i].position, 0.1f,
                    held ? proxy_.colors.Selected : proxy_.colors.Interactable, true);
  }
}

}  // namespace Quorvanta::House

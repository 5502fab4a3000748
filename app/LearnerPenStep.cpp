// {"pen": "<pen object path>", "draw": ["<object path>", ...], "delete": "<object path>",
//  "detour": {"at": "<object path>", "via": ["<object path>", ...]}, "finish": "commit"}
// drives the wire-drawing pen as its authoring tool does: the pointer sweeps the screen from
// object to object ("draw", at least two), and each pointer position is cast into the scene,
// so the nib records the surfaces it passes over; the path is then previewed as a wire.
// "delete" deletes the path point under the pointer at that object; "detour" detaches the
// path point nearest the pointer at "at" and draws through "via" back to a neighbour of it
// (the detour is joined when the pointer ends near one, else cancelled). "finish" is
// "commit" (the wire stays) or "delete" (it goes); without it the preview stays. The result
// names the path's points and the wire's control points; not ok when the object carries no
// pen, a named object is missing or out of view, or an "expect" text differs.
#include <string>
#include <vector>

#include "app/LearnerPointer.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "instruments/WireDrawingPenNib.h"
#include "instruments/WireMesh.h"

namespace Quorvanta::App {

namespace {

using Instruments::WireDrawingPenNib;

// Pointer positions between two objects of a stroke.
constexpr int kStrokeSteps = 8;
constexpr float kRayLength = 100.0f;

// Where the pointer at this screen point meets the scene, else the point at the object's
// depth.
engine::Vector3 SurfaceAt(const engine::Camera& camera, const engine::Vector3& screen,
                          const engine::Vector3& fallback) {
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(camera.ScreenPointToRay(screen), hit, kRayLength)) return hit.point;
  return fallback;
}

// The screen points of the named objects, or the first name that has none.
bool ScreenPoints(const LearnerSteps::Json& names, std::vector<engine::Vector3>* screens,
                  std::vector<engine::Vector3>* worlds, std::string* missing) {
  for (const auto& name : names) {
    const std::string path = name.is_string() ? name.get<std::string>() : std::string();
    engine::SceneObject* object = LearnerPointer::FindObject(path);
    const auto screen = object != nullptr
                            ? LearnerPointer::ScreenPointOf(object->transform()->position())
                            : std::nullopt;
    if (!screen) {
      *missing = path;
      return false;
    }
    screens->push_back(*screen);
    worlds->push_back(object->transform()->position());
  }
  return true;
}

// The surface points the pointer passes over while it sweeps through the screen points.
std::vector<engine::Vector3> Sweep(const engine::Camera& camera,
                                   const std::vector<engine::Vector3>& screens,
                                   const std::vector<engine::Vector3>& worlds) {
  std::vector<engine::Vector3> points;
  for (size_t i = 0; i < screens.size(); ++i) {
    if (i == 0) {
      points.push_back(SurfaceAt(camera, screens[0], worlds[0]));
      continue;
    }
    for (int s = 1; s <= kStrokeSteps; ++s) {
      const float t = static_cast<float>(s) / kStrokeSteps;
      const engine::Vector3 screen = engine::Vector3::Lerp(screens[i - 1], screens[i], t);
      points.push_back(
          SurfaceAt(camera, screen, engine::Vector3::Lerp(worlds[i - 1], worlds[i], t)));
    }
  }
  return points;
}

std::string Describe(const WireDrawingPenNib& pen) {
  std::string text = std::to_string(pen.drugPoints.size()) + " points";
  if (const Instruments::WireMesh* wire = pen.drawnWire.get())
    text += ", wire of " + std::to_string(wire->controlPoints.size()) + " control points";
  return text;
}

LearnerOutcome Pen(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                   LearnerContext& context) {
  if (!argument.is_string()) return {false, "the pen step names no object path"};
  engine::SceneObject* object = LearnerPointer::FindObject(argument.get<std::string>());
  auto* pen = object != nullptr ? object->GetComponent<WireDrawingPenNib>() : nullptr;
  if (pen == nullptr) return {false, "no pen at this path"};
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return {false, "no camera to draw through"};
  std::vector<engine::Vector3> screens;
  std::vector<engine::Vector3> worlds;
  std::string missing;
  const LearnerSteps::Json draw = step.value("draw", LearnerSteps::Json::array());
  if (draw.size() < 2) return {false, "a stroke names at least two objects"};
  if (!ScreenPoints(draw, &screens, &worlds, &missing)) return {false, missing + " is not in view"};

  const std::vector<engine::Vector3> stroke = Sweep(*camera, screens, worlds);
  pen->isDrawing = true;
  pen->BeginPath(stroke.front());
  for (size_t i = 1; i < stroke.size(); ++i) {
    pen->HandleNormalMouseMove(stroke[i]);
    context.Frames(1);
  }
  pen->isDrawing = false;
  pen->PreviewWire();

  if (step.contains("delete")) {
    screens.clear();
    worlds.clear();
    if (!ScreenPoints(LearnerSteps::Json::array({step["delete"]}), &screens, &worlds, &missing))
      return {false, missing + " is not in view"};
    const engine::Vector3 point = SurfaceAt(*camera, screens[0], worlds[0]);
    pen->BeginDeletingPoints();
    pen->HandleDeletionMouseMove(point, *camera);
    const bool found = pen->closestPointToMouse().has_value();
    pen->HandleDeletionMouseClick(point, *camera);
    pen->CeaseDeletingPoints();
    pen->PreviewWire();
    if (!found) return {false, "no path point under the pointer at " + step["delete"].dump()};
  }

  if (step.contains("detour")) {
    const LearnerSteps::Json& detour = step["detour"];
    screens.clear();
    worlds.clear();
    LearnerSteps::Json names =
        LearnerSteps::Json::array({detour.value("at", LearnerSteps::Json())});
    for (const auto& via : detour.value("via", LearnerSteps::Json::array()))
      names.push_back(via);
    if (!ScreenPoints(names, &screens, &worlds, &missing))
      return {false, missing + " is not in view"};
    const std::vector<engine::Vector3> route = Sweep(*camera, screens, worlds);
    pen->BeginInsertingPoints();
    pen->HandleNormalMouseMove(route.front());
    if (!pen->IsReadyToStartInsertingPoints(*camera)) {
      pen->CancelInsertingPoints();
      return {false, "no path point near the pointer at the detour's start"};
    }
    pen->BeginInsertionProceedure(route.front(), *camera);
    pen->isDrawing = true;
    for (size_t i = 1; i < route.size(); ++i) {
      pen->HandleInsertionMouseMove(route[i]);
      context.Frames(1);
    }
    pen->HandleInsertionMouseRelease();
    const bool joins = pen->IsCloseToAnEndingPoint(*camera);
    if (joins)
      pen->CommitInsertedPoints(*camera);
    else
      pen->CancelInsertingPoints();
    pen->isDrawing = false;
    pen->PreviewWire();
    if (!joins) return {false, Describe(*pen) + ", the detour was cancelled"};
  }

  const std::string finish = step.value("finish", std::string());
  const std::string before = Describe(*pen);
  if (finish == "commit") {
    pen->CommitWire();
  } else if (finish == "delete") {
    pen->DeleteWire();
  } else if (!finish.empty()) {
    return {false, "finish is commit or delete, not " + finish};
  }
  context.Frames(1);
  return LearnerUi::Checked(step, finish.empty() ? before : before + ", " + finish);
}

const LearnerSteps::Registrar registered("pen", {true, &Pen, {}});

}  // namespace

}  // namespace Quorvanta::App

/*
 * Drives the house builder from code: script steps become rays, button presses and state changes.
 * Open has to succeed before input, scripts or guide drawing, because it finds the proxy and view
 * and creates the handles. Pointer input goes to the handles first and reaches the current state
 * only when no handle takes it. RunScript checks the script and enters edit mode through
 * BeginScript, then RunStep carries out one action per step. The edits land in a single
 * HouseModel, which Counts and WriteHouseJson read.
 */
#include "house/builder/AuthoringHost.h"

#include <map>
#include <sstream>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Plane.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/Application.h"
#include "house/Corner.h"
#include "house/CustomCutout.h"
#include "house/Floor.h"
#include "house/HouseJsonReader.h"
#include "house/HouseModel.h"
#include "house/Level.h"
#include "house/builder/BuilderHandles.h"
#include "house/builder/EditRailingState.h"
#include "house/builder/EditRoofState.h"
#include "house/builder/EditStairState.h"
#include "house/builder/EditorHouseView.h"
#include "house/builder/LayFloorsState.h"
#include "house/builder/ModFloorEditState.h"
#include "house/builder/ModHsEditProxy.h"
#include "house/builder/ModMoveWallState.h"
#include "house/builder/ModPlaceCutout.h"
#include "house/builder/ModPlaceWallState.h"
#include "house/builder/PlaceRailingState.h"
#include "house/builder/PlaceRoofState.h"
#include "house/builder/PlaceStairsState.h"

namespace Quorvanta::House {

namespace {

using engine::Vector3;

// Returns the state as its base type, so that the lambdas in changeState all fit one function
// pointer type.
template <class T>
std::unique_ptr<IModState> State() {
  return std::make_unique<T>();
}

// Accepts only an array of exactly three numbers. JSON null, which callers pass for a missing key,
// gives nullopt like any other wrong shape.
std::optional<Vector3> Point(const AuthoringHost::Json& value) {
  if (!value.is_array() || value.size() != 3) return std::nullopt;
  for (const auto& v : value) {
    if (!v.is_number()) return std::nullopt;
  }
  return Vector3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
}

// Straight down onto the point.
engine::Ray Down(const Vector3& p) {
  // The ray starts 100 above its target: a point at height 2 is aimed at from height 102.
  return {p + Vector3(0, 100, 0), Vector3(0, -1, 0)};
}

}  // namespace

// The playing flag is saved in the initializer, before the body switches it off, so that the
// destructor can put the former value back.
AuthoringHost::AuthoringHost() : wasPlaying_(engine::Application::isPlaying()) {
  engine::Application::isPlaying(false);
  object_ = engine::SceneObject::Create("House");
  house_ = object_->AddComponent<HouseModel>();
}

// The proxy's pointer to the handles is cleared first, so nothing that runs while the house object
// is destroyed can reach them through it. The handles themselves are freed after this body, with
// the other members.
AuthoringHost::~AuthoringHost() {
  if (proxy_ != nullptr) proxy_->handles = nullptr;
  if (object_ != nullptr) engine::Object::DestroyImmediate(object_);
  if (camera_ != nullptr) engine::Object::DestroyImmediate(camera_);
  engine::Application::isPlaying(wasPlaying_);
}

// Reads the records first, fills in levels if there are none, and only then lets the model finish
// loading, so the levels are in place when the house is drawn. The builder components are fetched
// last because they are attached during that loading.
bool AuthoringHost::Open(std::string_view houseJson, std::string* error) {
  if (!house_->ReviveFromJson(houseJson, error)) return false;
  // A house that brings even one level of its own keeps its list as read.
  if (house_->LevelList.Count() == 0) {
    for (auto [name, height] : {std::pair{"Level 1", 0.0f}, {"Level 2", 2.4f}}) {
      auto level = std::make_shared<Level>();
      level->name = name;
      level->heightOffGround = height;
      house_->addLevel(level);
    }
  }
  house_->getPropertyList();
  // The revival with the host not playing attaches the builder and draws the house.
  const std::string text = std::move(house_->houseJson);
  // A moved-from string has no guaranteed content, so it is cleared explicitly. OnJsonLoaded then
  // runs with an empty houseJson, and the text is put back afterwards.
  house_->houseJson.clear();
  house_->OnJsonLoaded();
  house_->houseJson = text;
  proxy_ = object_->GetComponent<ModHsEditProxy>();
  view_ = object_->GetComponent<EditorHouseView>();
  if (proxy_ == nullptr || view_ == nullptr) return false;
  handles_ = std::make_unique<BuilderHandles>(*proxy_);
  // The proxy only borrows the handles; handles_ keeps ownership.
  proxy_->handles = handles_.get();
  return true;
}

void AuthoringHost::EnterEditMode() {
  proxy_->EnterEditMode();
}

// The table is built on the first call. Each successful call hands the proxy a newly made state,
// even when the name is that of the current one; an unknown name leaves the current state in
// place.
bool AuthoringHost::changeState(const std::string& name) {
  using Make = std::unique_ptr<IModState> (*)();
  static const std::map<std::string, Make> kStates = {
      {"ModPlaceWallState", [] { return State<ModPlaceWallState>(); }},
      {"LayFloorsState", [] { return State<LayFloorsState>(); }},
      {"ModMoveWallState", [] { return State<ModMoveWallState>(); }},
      {"ModPlaceCutout", [] { return State<ModPlaceCutout>(); }},
      {"ModFloorEditState", [] { return State<ModFloorEditState>(); }},
      {"PlaceRoofState", [] { return State<PlaceRoofState>(); }},
      {"EditRoofState", [] { return State<EditRoofState>(); }},
      {"PlaceStairsState", [] { return State<PlaceStairsState>(); }},
      {"EditStairState", [] { return State<EditStairState>(); }},
      {"PlaceRailingState", [] { return State<PlaceRailingState>(); }},
      {"EditRailingState", [] { return State<EditRailingState>(); }},
      {"ModDefaultState", [] { return State<ModDefaultState>(); }},
  };
  const auto found = kStates.find(name);
  if (found == kStates.end()) return false;
  proxy_->changeState(found->second());
  return true;
}

// Gathers first so that the handles fit the current state. During a drag Gather leaves them alone
// and Move uses up the hover, so the state does not see it.
void AuthoringHost::HoverMouseOver(const engine::Ray& ray) {
  handles_->Gather();
  if (handles_->Move(ray)) return;
  proxy_->HoverMouseOver(ray);
  // The floor-editing state leaves the hover to its host while a hole is drawn: the hover
  // point is where the ray meets the hole's plane.
  auto* floors = dynamic_cast<ModFloorEditState*>(proxy_->getCurrentState());
  if (floors == nullptr || !floors->cuttingHole || !floors->currentCutout) return;
  const CustomCutout& hole = *floors->currentCutout;
  const engine::Plane plane(hole.planeNormal, hole.centerPoint);
  float distance = 0.0f;
  // When the ray misses the plane, the hover point is not touched here.
  if (plane.Raycast(ray, distance)) floors->currentHoverOver = ray.GetPoint(distance);
}

// The checks all come before the first change to the state, so a failed call leaves a hole that is
// already being drawn as it was.
bool AuthoringHost::StartHole(bool circle, std::string* error) {
  const auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  auto* floors = dynamic_cast<ModFloorEditState*>(proxy_->getCurrentState());
  if (floors == nullptr) return fail("a hole is cut in the state ModFloorEditState");
  if (floors->selectedFloors.empty() || floors->selectedFloors.front()->cornerIDs.empty())
    return fail("no floor is selected to cut the hole into");
  // The hole lies in the plane of the floor it cuts, facing up.
  const std::shared_ptr<Floor>& floor = floors->selectedFloors.front();
  std::shared_ptr<Corner> corner;
  // With the normal fixed to up, one corner is enough to place the plane: its height becomes the
  // height of the hole.
  if (!house_->cornerList.TryGetValue(floor->cornerIDs.front(), corner) || !corner)
    return fail("the selected floor has no corners");
  auto hole = std::make_shared<CustomCutout>(house_, corner->position, Vector3::up);
  hole->isCircle = circle;
  floors->currentCutout = std::move(hole);
  floors->cuttingHole = true;
  return true;
}
// The press is tested against freshly gathered handles, and the state gets it only if none of them
// takes it.
void AuthoringHost::buttonDown(int button, const engine::Ray& ray) {
  handles_->Gather();
  if (handles_->Press(button, ray)) return;
  proxy_->buttonDown(button, ray);
}
// The end of a handle drag is followed by a redraw, since a drag callback may only have written a
// record, such as a stair's end point. The state saw no press for that drag, so it gets no release
// either.
void AuthoringHost::buttonUp(int button, const engine::Ray& ray) {
  if (handles_->Release(button)) {
    house_->RedrawMesh();
    proxy_->UpdateView();
    return;
  }
  proxy_->buttonUp(button, ray);
}

// The first call creates the camera and later calls only move it. From then on PointerRay goes
// through it until the host is destroyed.
void AuthoringHost::SetCamera(const Vector3& eye, const Vector3& look) {
  if (camera_ == nullptr) {
    camera_ = engine::SceneObject::Create("Builder Camera");
    camera_->tag("MainCamera");
    camera_->AddComponent<engine::Camera>();
  }
  camera_->transform()->position(eye);
  camera_->transform()->LookAt(look);
}

engine::Camera* AuthoringHost::camera() const {
  return camera_ != nullptr ? camera_->GetComponent<engine::Camera>() : nullptr;
}

// Projects the point onto the screen and casts a ray back from there, which gives the ray a
// pointer over that point would have.
engine::Ray AuthoringHost::PointerRay(const Vector3& point) const {
  if (camera_ == nullptr) return Down(point);
  const auto* camera = camera_->GetComponent<engine::Camera>();
  return camera->ScreenPointToRay(camera->WorldToScreenPoint(point));
}

// Plays a whole gesture of hover, press, moves and release through the same calls that live input
// uses, so the handles are gathered and tested in the same way.
bool AuthoringHost::Drag(const Vector3& from, const Vector3& to, std::string* error) {
  HoverMouseOver(PointerRay(from));
  buttonDown(0, PointerRay(from));
  if (!handles_->dragging()) {
    // With no handle taken, the press went to the state, so it is released at the same place to
    // keep the state from being left with a button down.
    buttonUp(0, PointerRay(from));
    if (error) {
      std::ostringstream why;
      why << "no handle at " << from.x << ", " << from.z << " (handles at:";
      for (const auto& handle : handles_->handles())
        why << " [" << handle.position.x << ", " << handle.position.y << ", " << handle.position.z
            << "]";
      why << (handles_->handles().empty() ? " none)" : ")");
      *error = why.str();
    }
    return false;
  }
  // The pointer goes there in a few moves, as a hand would.
  for (int i = 1; i <= 4; ++i)
    HoverMouseOver(PointerRay(from + (to - from) * (static_cast<float>(i) / 4.0f)));
  // The fourth move has already aimed at the target: from x = 0 to x = 2 the moves go to 0.5, 1,
  // 1.5 and 2. The release only ends the drag, as Release takes no ray.
  buttonUp(0, PointerRay(to));
  return true;
}
void AuthoringHost::space() {
  proxy_->space();
}
void AuthoringHost::shift(bool held) {
  proxy_->shiftHeld = held;
}
// The mesh is redrawn second, so that it shows what the proxy's recompile leaves behind.
void AuthoringHost::recompile() {
  proxy_->recompile();
  house_->RedrawMesh();
}

// Draws the view's guides, the state's, the hole outlines and then the handles. Outside a drag the
// handles are gathered again just before drawing, because the state or its records may have
// changed since the last input.
void AuthoringHost::GuideStep() {
  view_->OnGuideStep();
  proxy_->getCurrentState()->Draw();
  // The finished holes of the floors being edited show their outlines; in the other states
  // every floor's holes show faintly (a hole that does not go through is capped flush with
  // the floor, so the mesh seen from above does not show it).
  if (auto* floors = dynamic_cast<ModFloorEditState*>(proxy_->getCurrentState())) {
    for (const auto& floor : floors->selectedFloors) {
      for (const auto& hole : floor->getCutouts()) {
        if (hole) ModFloorEditState::DrawCutoutGuide(*hole, *view_, proxy_->colors.Selected);
      }
    }
  } else {
    for (const auto& [id, floor] : house_->floorList) {
      if (!floor) continue;
      for (const auto& hole : floor->getCutouts()) {
        if (hole) ModFloorEditState::DrawCutoutGuide(*hole, *view_, proxy_->colors.NonInteractable);
      }
    }
  }
  handles_->Gather();
  handles_->Draw();
}

// Edit mode is entered last, so a script that fails a check does not enter it. The level is
// optional; without one the proxy keeps its current level.
bool AuthoringHost::BeginScript(const Json& script, std::string* error) {
  const auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!script.is_object()) return fail("the script is not a JSON object");
  if (script.contains("level")) {
    if (!script["level"].is_string()) return fail("\"level\" is not a text");
    proxy_->currentLevel = script["level"].get<std::string>();
  }
  if (!script.contains("steps") || !script["steps"].is_array())
    return fail("the script has no list \"steps\"");
  EnterEditMode();
  return true;
}

// Stops at the first step that fails, and the steps before it stay applied. Steps count from 0, so
// a failure in the second one reads "step 1: " and the reason.
bool AuthoringHost::RunScript(const Json& script, std::string* error) {
  if (!BeginScript(script, error)) return false;
  const Json& steps = script["steps"];
  for (size_t i = 0; i < steps.size(); ++i) {
    std::string why;
    if (!RunStep(steps[i], &why)) {
      if (error) *error = "step " + std::to_string(i) + ": " + why;
      return false;
    }
  }
  return true;
}

// The first key found in the order of this chain decides the action: a step with both "hover" and
// "click" only hovers. Keys the chosen branch does not read are ignored. Each branch checks the
// shape of its arguments before it acts, so a malformed step changes nothing.
bool AuthoringHost::RunStep(const Json& step, std::string* error) {
  const auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!step.is_object()) return fail("not a JSON object");
  if (step.contains("state")) {
    if (!step["state"].is_string() || !changeState(step["state"].get<std::string>()))
      return fail("unknown state " + step["state"].dump());
  } else if (step.contains("camera")) {
    const auto eye = Point(step["camera"]);
    // A missing "look" becomes JSON null, which Point refuses just like a malformed one.
    const auto look = Point(step.value("look", Json()));
    if (!eye || !look) return fail("\"camera\" and \"look\" are not [x, y, z]");
    SetCamera(*eye, *look);
  } else if (step.contains("hover")) {
    const auto p = Point(step["hover"]);
    if (!p) return fail("\"hover\" is not [x, y, z]");
    HoverMouseOver(PointerRay(*p));
  } else if (step.contains("click")) {
    const auto p = Point(step["click"]);
    if (!p) return fail("\"click\" is not [x, y, z]");
    const Json button = step.value("button", Json(0));
    const Json held = step.value("shift", Json(false));
    if (!button.is_number_integer() || !held.is_boolean())
      return fail("\"button\" or \"shift\" has the wrong type");
    shift(held.get<bool>());
    // The hover goes ahead of the press, as with a real pointer. If button 0 meets a handle here,
    // the handle takes the press and is let go at once, and the state sees neither press nor
    // release.
    HoverMouseOver(PointerRay(*p));
    buttonDown(button.get<int>(), PointerRay(*p));
    buttonUp(button.get<int>(), PointerRay(*p));
    // Shift counts for this click only; otherwise later steps would inherit it.
    shift(false);
  } else if (step.contains("hole")) {
    const Json& shape = step["hole"];
    if (!shape.is_string() || (shape != "polygon" && shape != "circle"))
      return fail("\"hole\" is neither \"polygon\" nor \"circle\"");
    std::string why;
    if (!StartHole(shape == "circle", &why)) return fail(why);
  } else if (step.contains("drag")) {
    const auto from = Point(step["drag"]);
    const auto to = Point(step.value("to", Json()));
    if (!from || !to) return fail("\"drag\" and \"to\" are not [x, y, z]");
    std::string why;
    if (!Drag(*from, *to, &why)) return fail(why);
  } else if (step.contains("set")) {
    const Json& label = step["set"];
    const Json value = step.value("value", Json());
    if (!label.is_string() || !value.is_number())
      return fail("\"set\" needs a field name and a number \"value\"");
    std::string why;
    // The value is held to the field's range, not refused, so only an unknown label fails here.
    if (!handles_->SetValue(label.get<std::string>(), value.get<float>(), &why)) return fail(why);
  } else if (step.contains("press")) {
    if (!step["press"].is_string()) return fail("\"press\" is not a button name");
    std::string why;
    if (!handles_->Press(step["press"].get<std::string>(), &why)) return fail(why);
    // A button may merge or unmerge edges, so the mesh is redrawn at once.
    house_->RedrawMesh();
  } else if (step.contains("draw")) {
    GuideStep();
  } else if (step.contains("space")) {
    space();
  } else if (step.contains("recompile")) {
    recompile();
  } else if (step.contains("mouse_move") || step.contains("mouse_click") ||
             step.contains("mouse_drag") || step.contains("panel") || step.contains("key")) {
    // These keys are recognised so that the message can say what they need, instead of calling the
    // step unknown.
    return fail("a pointer, panel or key step needs the drawn builder (--screenshot or --window)");
  } else {
    return fail("unknown step " + step.dump());
  }
  return true;
}

AuthoringHost::Json AuthoringHost::Counts() {
  house_->RedrawMesh();
  const auto* filter = object_->GetComponent<engine::MeshFilter>();
  // Either the filter or its mesh may be absent; vertices and submeshes are then reported as 0.
  const engine::Mesh* mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
  return {{"corners", house_->cornerList.Count()},
          {"segments", house_->segmentList.Count()},
          {"surfaces", house_->surfaceList.Count()},
          {"floors", house_->floorList.Count()},
          {"cutouts", house_->CustomCutouts.size()},
          {"roofs", house_->roofList.size()},
          {"stairs", house_->StairCases.size()},
          {"vertices", mesh != nullptr ? mesh->vertexCount() : 0},
          {"submeshes", mesh != nullptr ? mesh->subMeshCount() : 0}};
}

std::optional<std::string> AuthoringHost::WriteHouseJson(std::string* error) {
  return HouseJsonReader::Write(*house_, error);
}

}  // namespace Quorvanta::House

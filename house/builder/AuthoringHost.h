#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Ray.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace Quorvanta::House {

class BuilderHandles;
class EditorHouseView;
class HouseModel;
class ModHsEditProxy;

// The authoring host: a house open for editing (no scenario running) with the builder
// attached, the host's pointer and keys forwarded to it, and the handles and inspector
// controls the states ask for (BuilderHandles). A press on a handle drags it instead of
// reaching the state.
class AuthoringHost {
 public:
  using Json = nlohmann::ordered_json;

  AuthoringHost();
  ~AuthoringHost();
  AuthoringHost(const AuthoringHost&) = delete;
  AuthoringHost& operator=(const AuthoringHost&) = delete;

  // Revives the house from house JSON (empty: a new house). A new house gets the levels
  // "Level 1" at 0 and "Level 2" at 2.4, so that walls have a height. False with the
  // reason in `error` when the text is not a house.
  bool Open(std::string_view houseJson, std::string* error);

  void EnterEditMode();
  // By the state's class name; false for a name the builder does not have.
  bool changeState(const std::string& name);
  void HoverMouseOver(const engine::Ray& ray);
  void buttonDown(int button, const engine::Ray& ray);
  void buttonUp(int button, const engine::Ray& ray);
  void space();
  void shift(bool held);
  void recompile();
  // Starts a hole (a polygon, or a circle) in the first floor selected in the floor-editing
  // state, in that floor's plane; clicks then draw it and space finishes it. False with the
  // reason when the state is another or no floor is selected.
  bool StartHole(bool circle, std::string* error);
  // The host's guide step: the view's, then the current state's guides and the handles.
  void GuideStep();
  // Looks at the house from `eye` towards `look` through the host's camera (the scene's
  // main camera): the pointer's rays then come from the camera through the points they
  // aim at, as in a side view, instead of straight down. Wall edges are picked on the
  // screen, so selecting one needs the camera.
  void SetCamera(const engine::Vector3& eye, const engine::Vector3& look);
  // The pointer's ray onto the point: from the camera when there is one, else straight down.
  engine::Ray PointerRay(const engine::Vector3& point) const;
  // The host's camera, or null before SetCamera.
  engine::Camera* camera() const;
  // Drags the handle under `from` (as the pointer sees it) to `to`; false with the reason
  // when no handle is there.
  bool Drag(const engine::Vector3& from, const engine::Vector3& to, std::string* error);

  // Runs a script {"level": name, "steps": [...]}; false with the step index in `error`.
  bool RunScript(const Json& script, std::string* error);
  // A script's start: its level is taken and edit mode entered; false with the reason when
  // it is not a script object with a list "steps".
  bool BeginScript(const Json& script, std::string* error);
  // One step of a script; false with the reason.
  bool RunStep(const Json& step, std::string* error);
  // The record counts and the mesh, after a redraw.
  Json Counts();
  std::optional<std::string> WriteHouseJson(std::string* error);

  HouseModel& house() { return *house_; }
  ModHsEditProxy& proxy() { return *proxy_; }
  EditorHouseView& view() { return *view_; }
  BuilderHandles& handles() { return *handles_; }

 private:
  engine::SceneObject* object_ = nullptr;
  engine::SceneObject* camera_ = nullptr;
  HouseModel* house_ = nullptr;
  ModHsEditProxy* proxy_ = nullptr;
  EditorHouseView* view_ = nullptr;
  bool wasPlaying_ = false;
  std::unique_ptr<BuilderHandles> handles_;
};

}  // namespace Quorvanta::House

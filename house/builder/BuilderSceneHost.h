#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Signal.h"
#include "engine/math/Vector3.h"
#include "house/builder/AuthoringHost.h"

namespace engine {
class SceneObject;
}

namespace Quorvanta::House {

class BuilderInspector;
class SceneGuideDrawer;

// The house builder as an editor on the screen: the authoring host's house under a camera
// that looks down on the plan, its guides and handles drawn as scene objects, and the
// inspector panel at the right (the editing states, the current state's fields and
// buttons, holes, Save). Each frame, after the behaviours' updates, the pointer and the
// keys of the engine's input go to the builder, except where the pointer is on the
// panel (the event system takes it there). A window feeds that input from the mouse;
// a script's pointer steps feed it the same way, frame by frame.
class BuilderSceneHost {
 public:
  using Json = AuthoringHost::Json;
  // Writes the house JSON; false with the reason.
  using Save = std::function<bool(const std::string& houseJson, std::string* error)>;

  BuilderSceneHost();
  ~BuilderSceneHost();
  BuilderSceneHost(const BuilderSceneHost&) = delete;
  BuilderSceneHost& operator=(const BuilderSceneHost&) = delete;

  // Revives the house (empty: a new one) and places the camera over it.
  bool Open(std::string_view houseJson, std::string* error);
  void OnSave(Save save) { save_ = std::move(save); }

  // Runs a script of builder steps, one frame (`frame`) after each. Besides the host's
  // steps: {"mouse_move": P}, {"mouse_click": P, "button": B, "shift": S} and
  // {"mouse_drag": P, "to": Q} move the engine's pointer onto the screen point of the
  // world point P and press as a mouse does; {"panel": caption, "row": text} presses the
  // inspector's button of that caption (in the row whose text starts so); {"key":
  // "space"} presses Space. False with the step's index and the reason.
  bool RunScript(const Json& script, const std::function<void()>& frame, std::string* error);

  // Where things are on the screen, in pixels from the top left: the panel's buttons, the
  // current level's corners and the handles; with the state and the record counts.
  Json Map();
  // The screen point of a world point (pixels from the bottom left, as the pointer's).
  engine::Vector3 ScreenPointOf(const engine::Vector3& world) const;
  // The text of the status row (what Save or a refused action said).
  const std::string& status() const { return status_; }

  AuthoringHost& host() { return host_; }
  BuilderInspector& inspector() { return *inspector_; }
  // The next frame redraws the house's mesh (after an edit outside the pointer's road).
  void Changed() { dirty_ = true; }
  SceneGuideDrawer& guides() { return *guides_; }

 private:
  // The frame's work: input to the builder, then the guides and the panel.
  void Tick();
  void Forward();
  void ShowPanel();
  bool RunPointerStep(const Json& step, const std::function<void()>& frame, std::string* error);
  bool PressPanel(const std::string& caption, const std::string& row,
                  const std::function<void()>& frame, std::string* error);
  void PlaceCamera();
  // The guides' own camera draws them over the house, from the host camera's place.
  void FollowCamera();

  AuthoringHost host_;
  std::unique_ptr<SceneGuideDrawer> guides_;
  std::unique_ptr<BuilderInspector> inspector_;
  engine::SceneObject* light_ = nullptr;
  engine::SceneObject* events_ = nullptr;
  engine::SceneObject* overlay_ = nullptr;
  engine::Connection tick_;
  Save save_;
  std::string status_;
  engine::Vector3 lastPointer_{-1, -1, -1};
  bool pressed_[2] = {false, false};
  bool dirty_ = true;
};

}  // namespace Quorvanta::House

/*
 * Lets an admin fly the camera around a movable centre and save the resulting views as inspection
 * targets. Opening runs as a routine that loads the stored targets, then takes the camera off its
 * rig and creates a working object and an edit window. From then on the working object's position
 * and rotation together with the distance define the view: edits change those, and the camera is
 * placed from them. Targets live both as scene objects in a list and as JSON records in the UI
 * root loader, keyed by name, so creating, renaming and deleting touch both. Closing hands the
 * list to the inspector and eases the camera back to its rig.
 */
#include "resource_ui/targets/InspectorTargetEditCamera.h"

#include <algorithm>
#include <string>

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Primitive.h"
#include "engine/scene/Resources.h"
#include "engine/serial/FieldJson.h"
#include "engine/tween/TweenManager.h"
#include "navigation/inspection/InspectionTarget.h"
#include "navigation/inspection/InspectorController.h"
#include "resource_ui/SimulationUIEditorBar.h"
#include "resource_ui/UIRootLoader.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/shell/WindowManager.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::ViewHandling {

using UI::ResourceUI::UIRootLoader;

QV_REGISTER_TYPES(InspectorTargetEditCamera) {
  engine::RegisterClass<InspectorTargetEditCamera>(
      "Quorvanta.ViewHandling.InspectorTargetEditCamera", kSystemModule, registry);
}

engine::Vector3 InspectorTargetEditCamera::centerPoint() const {
  return workingObject ? workingObject->transform()->position() : engine::Vector3();
}

void InspectorTargetEditCamera::centerPoint(const engine::Vector3& point) {
  if (!workingObject) return;
  auto& tweens = engine::TweenManager::Instance();
  // An earlier move is ended first, so that two tweens never write the position at once.
  tweens.End(centerTween_);
  // The lambdas hold a reference to the working object instead of this component, and check it on
  // each use, because closing the editor destroys that object.
  engine::Ref<engine::SceneObject> working = workingObject;
  engine::TweenSpec<engine::Vector3> spec;
  spec.fromCurrent = [working] {
    return working ? working->transform()->position() : engine::Vector3();
  };
  spec.to = point;
  spec.duration = kTweenSeconds;
  spec.ease = engine::Ease::OutQuint;
  spec.onUpdate = [working](engine::Vector3 value) {
    if (working) working->transform()->position(value);
  };
  spec.owner = workingObject.get();
  centerTween_ = tweens.Start(spec);
}

void InspectorTargetEditCamera::PlaceCenter(const engine::Vector3& point) {
  // Ended before the position is set, or a running tween would overwrite it on its next update.
  engine::TweenManager::Instance().End(centerTween_);
  if (workingObject) workingObject->transform()->position(point);
}

void InspectorTargetEditCamera::TurnTowards(const engine::Vector3& forward) {
  if (!workingObject) return;
  auto& tweens = engine::TweenManager::Instance();
  tweens.End(turnTween_);
  engine::Ref<engine::SceneObject> working = workingObject;
  engine::TweenSpec<engine::Quaternion> spec;
  spec.fromCurrent = [working] {
    return working ? working->transform()->rotation() : engine::Quaternion::identity;
  };
  // The working object's forward is the direction of view, from the camera to the centre. Callers
  // that have a direction pointing at the camera must negate it first.
  spec.to = engine::Quaternion::LookRotation(forward);
  spec.duration = kTweenSeconds;
  spec.ease = engine::Ease::OutQuint;
  spec.onUpdate = [working](engine::Quaternion value) {
    if (working) working->transform()->rotation(value);
  };
  spec.owner = workingObject.get();
  turnTween_ = tweens.Start(spec);
}

void InspectorTargetEditCamera::OnEditModeEnter(bool editMode) {
  if (editMode) {
    StartRoutine(AddEditorBarButton(), "AddEditorBarButton");
  } else {
    Close();
  }
}

engine::Routine InspectorTargetEditCamera::AddEditorBarButton() {
  co_await engine::Wait::NextFrame();
  // Checked after the wait, so two routines started close together still add a single button.
  if (buttonAdded_) co_return;
  engine::Ref<InspectorTargetEditCamera> self(this);
  // The flag records whether a button was really returned; if none was, the next entry into edit
  // mode tries again.
  buttonAdded_ =
      UI::SimulationUIEditorBar::AddButton(
          kButtonText, UI::FontAwesomeSolidHelper::GetIcon(UI::FontAwesomeSolidEnum::LIGHTBULB),
          [self] {
            if (self) self->Toggle();
          }) != nullptr;
}

void InspectorTargetEditCamera::Toggle() {
  // Only a fully opened editor counts as active. A press during loading goes to Open, which leaves
  // the running load alone.
  if (active) {
    Close();
  } else {
    Open();
  }
}

InspectionTarget* InspectorTargetEditCamera::CreateTargetObject(const InspectionData& record,
                                                                const std::string& locationName) {
  engine::SceneObject* object = engine::SceneObject::Create(locationName);
  // Gives the target a small volume that physics queries can hit.
  object->AddComponent<engine::BoxCollider>()->size = engine::Vector3(0.1f, 0.1f, 0.1f);
  auto* target = object->AddComponent<InspectionTarget>();
  target->LocationName = locationName;
  target->StartDistance = record.distance;
  target->MaxDistance = record.maxDistance;
  object->transform()->position(record.center);
  object->transform()->eulerAngles(record.angle);
  engine::SceneObject* sphere = engine::CreatePrimitive(engine::PrimitiveType::Sphere);
  sphere->name("Sphere");
  sphere->transform()->SetParent(object->transform(), false);
  sphere->transform()->localScale(engine::Vector3(0.025f, 0.025f, 0.025f));
  engine::SceneObject* pointer = engine::CreatePrimitive(engine::PrimitiveType::Cube);
  pointer->name("Pointer");
  pointer->transform()->SetParent(object->transform(), false);
  pointer->transform()->localScale(engine::Vector3(0.05f, 0.05f, 0.05f));
  // Saved targets face the camera that framed them, so the cube marks the viewpoint: with a
  // distance of 2 it sits two units along the target's forward, where the camera stood.
  pointer->transform()->localPosition(engine::Vector3::forward * record.distance);
  return target;
}

bool InspectorTargetEditCamera::Open() {
  // True means open or on its way, so a repeated call changes nothing; false is returned only when
  // the user may not edit.
  if (active || loading_) return true;
  if (!UIRootLoader::UserMayEdit()) {
    engine::Log::Warning("Inspection target editing refused: the user is not a logged-in admin");
    return false;
  }
  // Reopened while flying home: the camera lands first, so that its rest is the rig's.
  engine::TweenManager::Instance().End(homeTween_, true);
  loading_ = true;
  // Each opening gets its own number, which its routine compares after every wait. If opening 1 is
  // closed and opening 2 starts, routine 1 sees 1 against 2 and stops.
  StartRoutine(OpenRoutine(++openings_), "OpenInspectionTargetEditor");
  return true;
}

void InspectorTargetEditCamera::LoadTargets() {
  inspectionTargets.clear();
  UIRootLoader* loader = UIRootLoader::Instance();
  if (loader == nullptr) return;
  for (const auto& stored : loader->inspectionTargetAdminDatas) {
    // Records without a name or JSON are skipped silently and unreadable ones with a warning, so
    // one bad entry does not stop the rest from loading.
    if (!stored.locationName || !stored.json) continue;
    auto record = engine::FieldJson::FromJson<InspectionData>(*stored.json);
    if (!record) {
      engine::Log::Warning("Inspection target \"" + *stored.locationName + "\" not read");
      continue;
    }
    // The target is named by the key it is stored under, not by the name inside the record, since
    // later updates and removals look it up by that key.
    inspectionTargets.emplace_back(CreateTargetObject(*record, *stored.locationName));
  }
}

engine::Routine InspectorTargetEditCamera::OpenRoutine(uint32_t opening) {
  // The stored targets are made behind an alert, a frame after it shows.
  engine::Ref<UI::DialogAlert> alert(
      UI::DialogManager::ShowAlert("Loading", "Loading Inspection Targets", nullptr));
  co_await engine::Wait::NextFrame();
  // A close while loading stops this opening; a later Open starts its own.
  if (loading_ && opening == openings_) LoadTargets();
  co_await engine::Wait::NextFrame();
  // Hidden before the early exits below, so every opening takes down its own alert even when it
  // has been overtaken.
  if (alert) alert->Hide();
  // An overtaken routine must leave here before touching the flag or the list, as both now belong
  // to the newer opening.
  if (opening != openings_) co_return;
  if (!loading_) {
    // Closed while loading: the targets made for the editor go with it.
    for (const auto& target : inspectionTargets)
      if (target) engine::Object::Destroy(target->sceneObject());
    inspectionTargets.clear();
    co_return;
  }
  loading_ = false;
  Begin();
}

void InspectorTargetEditCamera::Begin() {
  engine::Transform* camera = transform();
  // Taken while the camera is still a child of the rig, because the way home in Close is tweened
  // in the rig's local space.
  origPos_ = camera->localPosition();
  // The rig's inspection camera is on the rig's root, this object's parent.
  engine::Transform* rig = camera->parent();
  inspectionController = rig != nullptr ? rig->GetComponent<InspectionController>() : nullptr;
  // Used as it stands when there is no inspection controller: the centre lies straight ahead at
  // the current distance, so placing the camera from it gives back the same position.
  engine::Vector3 center = camera->position() + camera->forward() * distanceFromCenter;
  if (inspectionController) {
    const engine::Vector3 rigPosition = rig->position();
    distanceFromCenter = std::clamp(inspectionController->Distance, 0.0f, kMaxCameraDistance);
    center = camera->position() + (camera->position() - rigPosition) +
             camera->forward() * inspectionController->Distance;
    // The camera flies free of the rig, keeping its pose; the rig hides meanwhile.
    camera->SetParent(nullptr, true);
    // Must follow the unparenting; a camera still under the rig would be deactivated along with
    // it.
    rig->sceneObject()->SetActive(false);
  }
  workingObject = engine::SceneObject::Create("Working Inspection Target");
  workingObject->transform()->position(center);
  // Matches the camera's direction of view, so the first placement does not swing the view round.
  workingObject->transform()->rotation(engine::Quaternion::LookRotation(camera->forward()));
  lastMousePos =
      engine::Vector2(engine::Input::mousePosition().x, engine::Input::mousePosition().y);
  mouseDragTime = 0.0f;
  // Has to come before the template is loaded by name just below.
  InspectorTargetEditWindow::RegisterTemplate();
  engine::SceneObject* window = engine::Instantiate(
      engine::Resources::LoadTemplate(InspectorTargetEditWindow::kTemplate),
      UI::WindowManager::Instance() != nullptr ? UI::WindowManager::Instance()->transform()
                                               : nullptr);
  // The window is optional from here on: without it the editor still opens, and the other methods
  // check for it before use.
  editWindow = window != nullptr ? window->GetComponent<InspectorTargetEditWindow>() : nullptr;
  if (editWindow) {
    editWindow->Bind(this);
    if (UI::WindowManager* windows = UI::WindowManager::Instance())
      windows->RegisterWindow(editWindow.get());
  }
  // Set last, once the working object and the window are in place.
  active = true;
}

void InspectorTargetEditCamera::Close() {
  // While loading there is nothing to take down yet. Clearing the flag is enough, as the routine
  // destroys the targets it made when it finds the flag cleared.
  if (loading_) {
    loading_ = false;
    return;
  }
  if (!active) return;
  active = false;
  if (InspectorController* inspector = InspectorController::Instance())
    inspector->InspectorObjectList = inspectionTargets;
  // Both tweens drive the working object, which is destroyed further down, so they are ended
  // first.
  auto& tweens = engine::TweenManager::Instance();
  tweens.End(centerTween_);
  tweens.End(turnTween_);
  if (inspectionController) {
    engine::Transform* rig = inspectionController->transform();
    // Keeps the world pose, so the camera does not jump and the tween home starts from where the
    // editor left it. The rig is activated only after the camera is back under it.
    transform()->SetParent(rig, true);
    rig->sceneObject()->SetActive(true);
  }
  // Back to the rig's view over a second; the rig's own easing of its camera waits
  // until the tween has ended, or the tween's end would not hold.
  engine::Ref<engine::Transform> camera(transform());
  engine::Ref<InspectionController> rigCamera(inspectionController.get());
  if (rigCamera) rigCamera->HoldCameraEasing(true);
  engine::TweenSpec<engine::Vector3> home;
  home.fromCurrent = [camera] { return camera ? camera->localPosition() : engine::Vector3(); };
  home.to = origPos_;
  home.duration = kTweenSeconds;
  home.ease = engine::Ease::OutQuint;
  home.onUpdate = [camera](engine::Vector3 value) {
    if (camera) camera->localPosition(value);
  };
  // Gives the easing back to the rig once the camera has arrived. Open completes this tween early
  // when the editor is reopened in mid-flight, so the hold is released then too.
  home.onComplete = [rigCamera] {
    if (rigCamera) rigCamera->HoldCameraEasing(false);
  };
  home.owner = this;
  homeTween_ = tweens.Start(home);
  engine::TweenSpec<engine::Quaternion> level;
  level.fromCurrent = [camera] {
    return camera ? camera->localRotation() : engine::Quaternion::identity;
  };
  // No rotation was saved on opening; the camera's rest under the rig is taken to be no local
  // rotation at all.
  level.to = engine::Quaternion::identity;
  level.duration = kTweenSeconds;
  level.ease = engine::Ease::OutQuint;
  level.onUpdate = [camera](engine::Quaternion value) {
    if (camera) camera->localRotation(value);
  };
  level.owner = this;
  tweens.Start(level);
  if (editWindow) {
    // The window manager has to let go of the window before its object is destroyed.
    if (UI::WindowManager* windows = UI::WindowManager::Instance())
      windows->DeregsiterWindow(editWindow.get());
    engine::Object::Destroy(editWindow->sceneObject());
  }
  editWindow = nullptr;
  if (workingObject) engine::Object::Destroy(workingObject.get());
  workingObject = nullptr;
  currentSelection = nullptr;
}

void InspectorTargetEditCamera::UpdateInspectionTargetList(
    std::vector<engine::Ref<InspectionTarget>> list) {
  // Replaces the list and nothing else: targets left out of the new one stay in the scene and
  // their records stay stored.
  inspectionTargets = std::move(list);
}

// A name is taken if a listed target or a stored record has it. The store is asked as well because
// a record that could not be read has no target in the list, yet its key must not be overwritten.
bool InspectorTargetEditCamera::NameInUse(const std::string& name,
                                          const InspectionTarget* except) const {
  for (const auto& target : inspectionTargets)
    if (target && target.get() != except && target->LocationName == name) return true;
  if (UIRootLoader* loader = UIRootLoader::Instance()) {
    // A target's own stored record does not count against it when it is the one being excepted.
    const bool ownRecord = except != nullptr && except->LocationName == name;
    if (!ownRecord && loader->GetInspectionTargetAdminDataJson(name)) return true;
  }
  return false;
}

std::string InspectorTargetEditCamera::NewTargetName() const {
  std::string name = kNewTargetName;
  // The first name tried has no number and counting starts at 2. If the plain name and the one
  // ending in 2 are both taken, the result ends in 3.
  for (int n = 2; NameInUse(name, nullptr); ++n)
    name = std::string(kNewTargetName) + " " + std::to_string(n);
  return name;
}

InspectionTarget* InspectorTargetEditCamera::CreateInspectionTarget() {
  InspectionData record;
  record.center = centerPoint();
  record.distance = distanceFromCenter;
  record.maxDistance = kMaxDistanceFactor * distanceFromCenter;
  record.angle = transform()->eulerAngles();
  // Chosen before the target joins the list, so the search cannot run into the target itself.
  record.name = NewTargetName();
  InspectionTarget* target = CreateTargetObject(record, record.name);
  // Replaces the camera's angle used above with one that faces the camera, and stores the record
  // for the first time.
  UpdateInspectionTarget(target);
  SelectInspectionTarget(target);
  inspectionTargets.emplace_back(target);
  return target;
}

void InspectorTargetEditCamera::UpdateInspectionTarget(InspectionTarget* target) {
  if (target == nullptr) return;
  target->transform()->position(centerPoint());
  // The target looks back along the view, towards the camera. For a working object facing +z, the
  // target faces -z.
  if (workingObject)
    target->transform()->rotation(
        engine::Quaternion::LookRotation(-workingObject->transform()->forward()));
  target->StartDistance = distanceFromCenter;
  target->MaxDistance = kMaxDistanceFactor * distanceFromCenter;
  // The record goes in under the target's name, which is why names have to stay unique. Without a
  // loader only the scene object changes.
  if (UIRootLoader* loader = UIRootLoader::Instance())
    loader->UpdateInspectionTargetAdminData(
        target->LocationName, engine::FieldJson::ToJson(InspectionData::ToData(*target)));
}

bool InspectorTargetEditCamera::RenameInspectionTarget(InspectionTarget* target,
                                                       const std::string& newName) {
  // Keeping the same name counts as success, so a caller need not check for a change first.
  if (target == nullptr || newName == target->LocationName) return true;
  if (newName.empty() || NameInUse(newName, target)) {
    engine::Log::Warning("Inspection target rename refused: \"" + newName + "\" is in use");
    return false;
  }
  // Copied before the target is renamed, as the old name is still needed as the key of the stored
  // record.
  const std::string oldName = target->LocationName;
  target->LocationName = newName;
  target->sceneObject()->name(newName);
  UIRootLoader* loader = UIRootLoader::Instance();
  if (loader == nullptr) return true;
  const auto stored = loader->GetInspectionTargetAdminDataJson(oldName);
  if (!stored) return true;
  // Read before the old entry is removed, so a record that cannot be parsed is left in the store
  // instead of being lost.
  auto record = engine::FieldJson::FromJson<InspectionData>(*stored);
  if (!record) return true;
  // The name is kept both inside the record and as its key, so the two change together.
  record->name = newName;
  loader->RemoveInspectionTargetAdminData(oldName);
  loader->UpdateInspectionTargetAdminData(newName, engine::FieldJson::ToJson(*record));
  return true;
}

void InspectorTargetEditCamera::SelectInspectionTarget(InspectionTarget* target) {
  currentSelection = target;
  // Null is a valid selection and is passed on too, so the window learns that nothing is selected.
  if (editWindow) editWindow->ShowSelection(target);
}

void InspectorTargetEditCamera::DeleteInspectionTarget(InspectionTarget* target) {
  if (target == nullptr) return;
  // Removed from the list first, so the list handed over on closing does not hold a destroyed
  // target.
  std::erase_if(inspectionTargets,
                [target](const engine::Ref<InspectionTarget>& t) { return t.get() == target; });
  if (UIRootLoader* loader = UIRootLoader::Instance())
    loader->RemoveInspectionTargetAdminData(target->LocationName);
  engine::Object::Destroy(target->sceneObject());
  SelectInspectionTarget(nullptr);
}

void InspectorTargetEditCamera::CenterOn(const engine::Vector3& point,
                                         const engine::Vector3& forward, float distance) {
  // The direction passed in points from the point to the camera, as a saved target's forward does.
  // Negating it undoes the negation made on saving, so the view comes back as it was framed.
  TurnTowards(-forward);
  centerPoint(point);
  // The distance takes effect at once, while the turn and the move are eased.
  distanceFromCenter = std::clamp(distance, 0.0f, kMaxCameraDistance);
}

void InspectorTargetEditCamera::CenterOnScreenPoint(engine::Vector2 screenPoint) {
  engine::Camera* camera = GetComponent<engine::Camera>();
  if (camera == nullptr || !workingObject) return;
  engine::RaycastHit hit;
  const auto ray = camera->ScreenPointToRay(engine::Vector3(screenPoint.x, screenPoint.y, 0.0f));
  // A ray that hits nothing leaves the current view as it is.
  if (!engine::Physics::Raycast(ray, hit, engine::Mathf::Infinity, engine::Physics::AllLayers))
    return;
  // The normal points out of the surface, so its reverse looks straight onto it. The distance is
  // kept, and only the centre and the direction change.
  TurnTowards(-hit.normal);
  centerPoint(hit.point);
}

void InspectorTargetEditCamera::PlaceCamera() {
  if (!workingObject) return;
  // Clamped here too, so the limits hold whichever code last changed the distance. At 0 the camera
  // sits on the centre itself.
  distanceFromCenter = std::clamp(distanceFromCenter, 0.0f, kMaxCameraDistance);
  const engine::Transform* working = workingObject->transform();
  // Steps back from the centre against the direction of view: with the centre at the origin facing
  // +z and a distance of 3, the camera stands at (0, 0, -3) and looks at the centre.
  transform()->position(working->position() - working->forward() * distanceFromCenter);
  transform()->rotation(working->rotation());
}

}  // namespace Quorvanta::ViewHandling

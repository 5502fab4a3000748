/*
 * Lets an admin create, move, rename and delete inspection targets while edit mode is on. Open
 * rebuilds the targets from the stored records and creates a working object that marks the point
 * looked at; the camera is then placed from that object's pose and distanceFromCenter. Edits
 * change the scene target and write its record through UIRootLoader, where records are found by
 * location name. Close hands the edited list to InspectorController and removes the working
 * object.
 */
#include "navigation/inspection/InspectorTargetEditCamera.h"

#include <algorithm>
#include <string>

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/scene/Primitive.h"
#include "engine/serial/FieldJson.h"
#include "navigation/inspection/InspectionTarget.h"
#include "navigation/inspection/InspectorController.h"
#include "resource_ui/SimulationUIEditorBar.h"
#include "resource_ui/UIRootLoader.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::ViewHandling {

using UI::ResourceUI::UIRootLoader;

QV_REGISTER_TYPES(InspectorTargetEditCamera) {
  engine::RegisterClass<InspectorTargetEditCamera>(
      "Quorvanta.ViewHandling.InspectorTargetEditCamera", kSystemModule, registry);
}

// The centre is stored as the position of the working object, so it exists between Open and Close
// alone. Outside that time this returns the zero vector and the setter does nothing.
engine::Vector3 InspectorTargetEditCamera::centerPoint() const {
  return workingObject ? workingObject->transform()->position() : engine::Vector3();
}

void InspectorTargetEditCamera::centerPoint(const engine::Vector3& point) {
  if (workingObject) workingObject->transform()->position(point);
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
  // Tested after the wait, so that two entries into edit mode in quick succession add one button.
  // The flag stays false when AddButton returns null, and the next entry tries again.
  if (buttonAdded_) co_return;
  // The button may outlive this component, so the callback holds a Ref and tests it instead of
  // capturing this.
  engine::Ref<InspectorTargetEditCamera> self(this);
  buttonAdded_ =
      UI::SimulationUIEditorBar::AddButton(
          kButtonText, UI::FontAwesomeSolidHelper::GetIcon(UI::FontAwesomeSolidEnum::LIGHTBULB),
          [self] {
            if (self) self->Toggle();
          }) != nullptr;
}

void InspectorTargetEditCamera::Toggle() {
  if (active) {
    Close();
  } else {
    Open();
  }
}

// Builds a target from a record, with a small sphere at its centre and a cube at its start
// distance. Open uses it for stored records and CreateInspectionTarget for new ones; adding the
// result to inspectionTargets is left to the caller.
InspectionTarget* InspectorTargetEditCamera::CreateTargetObject(const InspectionData& record,
                                                                const std::string& locationName) {
  engine::SceneObject* object = engine::SceneObject::Create(locationName);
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
  // Local position along the target's forward: a distance of 2 puts the cube at (0, 0, 2), where
  // the start view is taken from if the target faces the camera.
  pointer->transform()->localPosition(engine::Vector3::forward * record.distance);
  return target;
}

bool InspectorTargetEditCamera::Open() {
  if (active) return true;
  // Checked before anything is created or cleared, so a refusal leaves the scene as it was.
  if (!UIRootLoader::UserMayEdit()) {
    engine::Log::Warning("Inspection target editing refused: the user is not a logged-in admin");
    return false;
  }
  inspectionTargets.clear();
  if (UIRootLoader* loader = UIRootLoader::Instance()) {
    for (const auto& stored : loader->inspectionTargetAdminDatas) {
      // An entry without a name or JSON is passed over silently and one that cannot be parsed is
      // logged; neither stops the rest from loading.
      if (!stored.locationName || !stored.json) continue;
      auto record = engine::FieldJson::FromJson<InspectionData>(*stored.json);
      if (!record) {
        engine::Log::Warning("Inspection target \"" + *stored.locationName + "\" not read");
        continue;
      }
      inspectionTargets.emplace_back(CreateTargetObject(*record, *stored.locationName));
    }
  }
  engine::Transform* camera = transform();
  // Kept in local space, because Close writes it back as a local position.
  origPos_ = camera->localPosition();
  workingObject = engine::SceneObject::Create("Working Inspection Target");
  // The working object goes in front of the camera and faces the same way, so PlaceCamera,
  // stepping back by the same distance, arrives at the camera's present position.
  workingObject->transform()->position(camera->position() + camera->forward() * distanceFromCenter);
  workingObject->transform()->rotation(engine::Quaternion::LookRotation(camera->forward()));
  active = true;
  return true;
}

void InspectorTargetEditCamera::Close() {
  if (!active) return;
  active = false;
  // Replaces the whole list, so indices used with InspectorController refer to the edited targets
  // from here on.
  if (InspectorController* inspector = InspectorController::Instance())
    inspector->InspectorObjectList = inspectionTargets;
  transform()->localPosition(origPos_);
  transform()->localEulerAngles(engine::Vector3());
  if (workingObject) engine::Object::Destroy(workingObject.get());
  workingObject = nullptr;
  currentSelection = nullptr;
}

void InspectorTargetEditCamera::UpdateInspectionTargetList(
    std::vector<engine::Ref<InspectionTarget>> list) {
  inspectionTargets = std::move(list);
}

// Looks at both the scene targets and the stored records, since a record can exist without a
// target in the list, for example one that could not be parsed. The target in `except` does not
// clash with itself or with the record under its own name.
bool InspectorTargetEditCamera::NameInUse(const std::string& name,
                                          const InspectionTarget* except) const {
  for (const auto& target : inspectionTargets)
    if (target && target.get() != except && target->LocationName == name) return true;
  if (UIRootLoader* loader = UIRootLoader::Instance()) {
    const bool ownRecord = except != nullptr && except->LocationName == name;
    if (!ownRecord && loader->GetInspectionTargetAdminDataJson(name)) return true;
  }
  return false;
}

std::string InspectorTargetEditCamera::NewTargetName() const {
  std::string name = kNewTargetName;
  // Counting starts at 2: if the plain name and the one ending in 2 are taken, the result ends in
  // 3.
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
  record.name = NewTargetName();
  InspectionTarget* target = CreateTargetObject(record, record.name);
  // Replaces the camera's angle given above with a rotation that faces the camera, and stores the
  // first record for the new name.
  UpdateInspectionTarget(target);
  SelectInspectionTarget(target);
  inspectionTargets.emplace_back(target);
  return target;
}

void InspectorTargetEditCamera::UpdateInspectionTarget(InspectionTarget* target) {
  if (target == nullptr) return;
  target->transform()->position(centerPoint());
  // The working object looks from the camera to the centre, and the target looks back: a working
  // forward of (0, 0, 1) gives the target (0, 0, -1). The target's forward times StartDistance
  // therefore ends at the edit camera.
  if (workingObject)
    target->transform()->rotation(
        engine::Quaternion::LookRotation(-workingObject->transform()->forward()));
  target->StartDistance = distanceFromCenter;
  target->MaxDistance = kMaxDistanceFactor * distanceFromCenter;
  if (UIRootLoader* loader = UIRootLoader::Instance())
    loader->UpdateInspectionTargetAdminData(
        target->LocationName, engine::FieldJson::ToJson(InspectionData::ToData(*target)));
}

bool InspectorTargetEditCamera::RenameInspectionTarget(InspectionTarget* target,
                                                       const std::string& newName) {
  // Keeping the same name counts as success and writes nothing.
  if (target == nullptr || newName == target->LocationName) return true;
  if (newName.empty() || NameInUse(newName, target)) {
    engine::Log::Warning("Inspection target rename refused: \"" + newName + "\" is in use");
    return false;
  }
  const std::string oldName = target->LocationName;
  target->LocationName = newName;
  target->sceneObject()->name(newName);
  UIRootLoader* loader = UIRootLoader::Instance();
  if (loader == nullptr) return true;
  // Records are keyed by name, so the old one has to be read before it is removed. Its stored
  // contents are reused with a new name; changes to the target's pose that were not saved are not
  // picked up here.
  const auto stored = loader->GetInspectionTargetAdminDataJson(oldName);
  if (!stored) return true;
  auto record = engine::FieldJson::FromJson<InspectionData>(*stored);
  if (!record) return true;
  record->name = newName;
  loader->RemoveInspectionTargetAdminData(oldName);
  loader->UpdateInspectionTargetAdminData(newName, engine::FieldJson::ToJson(*record));
  return true;
}

void InspectorTargetEditCamera::SelectInspectionTarget(InspectionTarget* target) {
  currentSelection = target;
}

void InspectorTargetEditCamera::DeleteInspectionTarget(InspectionTarget* target) {
  if (target == nullptr) return;
  std::erase_if(inspectionTargets,
                [target](const engine::Ref<InspectionTarget>& t) { return t.get() == target; });
  // The record is found by the target's name, so this comes before the object is destroyed.
  if (UIRootLoader* loader = UIRootLoader::Instance())
    loader->RemoveInspectionTargetAdminData(target->LocationName);
  engine::Object::Destroy(target->sceneObject());
  SelectInspectionTarget(nullptr);
}

// `forward` points from the centre towards the viewer, as a target's own forward does, hence the
// negation. A distance of 25 is cut to 20.
void InspectorTargetEditCamera::CenterOn(const engine::Vector3& point,
                                         const engine::Vector3& forward, float distance) {
  if (workingObject)
    workingObject->transform()->rotation(engine::Quaternion::LookRotation(-forward));
  centerPoint(point);
  distanceFromCenter = std::clamp(distance, 0.0f, 20.0f);
  PlaceCamera();
}

void InspectorTargetEditCamera::CenterOnScreenPoint(engine::Vector2 screenPoint) {
  engine::Camera* camera = GetComponent<engine::Camera>();
  if (camera == nullptr || !workingObject) return;
  engine::RaycastHit hit;
  const auto ray = camera->ScreenPointToRay(engine::Vector3(screenPoint.x, screenPoint.y, 0.0f));
  // A miss leaves the centre and the camera where they are.
  if (!engine::Physics::Raycast(ray, hit, engine::Mathf::Infinity, engine::Physics::AllLayers))
    return;
  // Looks straight at the surface: a hit at the origin with normal (0, 1, 0) and distance 2 puts
  // the camera at (0, 2, 0), facing down.
  workingObject->transform()->rotation(engine::Quaternion::LookRotation(-hit.normal));
  centerPoint(hit.point);
  PlaceCamera();
}

void InspectorTargetEditCamera::PlaceCamera() {
  if (!workingObject) return;
  // Clamped here too, because CenterOnScreenPoint arrives without having limited the distance.
  distanceFromCenter = std::clamp(distanceFromCenter, 0.0f, 20.0f);
  const engine::Transform* working = workingObject->transform();
  // Steps back from the centre against the viewing direction: centre (0, 1, 0), forward (0, 0, 1)
  // and distance 3 give (0, 1, -3).
  transform()->position(working->position() - working->forward() * distanceFromCenter);
  transform()->rotation(working->rotation());
}

}  // namespace Quorvanta::ViewHandling

// Culling areas: shapes, groups, areas and their manager.
#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "navigation/inspection/CullingArea.h"
#include "navigation/inspection/CullingGroup.h"
#include "navigation/inspection/CullingManager.h"
#include "navigation/inspection/OcclusionShape.h"

namespace Quorvanta::ViewHandling {

// Nested types are named with a plus sign between the outer and the inner type, as in
// "Quorvanta.ViewHandling.CullingArea+Type".
QV_REGISTER_TYPES(CullingTypes) {
  const std::string ns = "Quorvanta.ViewHandling.";
  engine::RegisterEnum<OcclusionShape::Shape>(ns + "OcclusionShape+Shape", kSystemModule, registry)
      .Value("BoundingBox", OcclusionShape::Shape::BoundingBox);
  engine::RegisterStruct<OcclusionShape>(ns + "OcclusionShape", kSystemModule, registry)
      .Field("shape", &OcclusionShape::shape)
      .Field("center", &OcclusionShape::center)
      .Field("x", &OcclusionShape::x)
      .Field("y", &OcclusionShape::y)
      .Field("z", &OcclusionShape::z);
  engine::RegisterClass<CullingGroup>(ns + "CullingGroup", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("objectsToCull", &CullingGroup::objectsToCull)
      .Field("exceptions", &CullingGroup::exceptions)
      .Field("extraObjects", &CullingGroup::extraObjects)
      .Field("lightsToCull", &CullingGroup::lightsToCull)
      .Field("invert", &CullingGroup::invert)
      .Field("shapes", &CullingGroup::shapes)
      .Field("maxSize", &CullingGroup::maxSize);
  engine::RegisterEnum<CullingArea::Type>(ns + "CullingArea+Type", kSystemModule, registry)
      .Value("CullWhenInArea", CullingArea::Type::CullWhenInArea)
      .Value("CullWhenOutsideArea", CullingArea::Type::CullWhenOutsideArea);
  engine::RegisterClass<CullingArea>(ns + "CullingArea", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("type", &CullingArea::type)
      .Field("groups", &CullingArea::groups)
      .Field("shapes", &CullingArea::shapes);
  engine::RegisterClass<CullingManager>(ns + "CullingManager", kSystemModule, registry)
      .Base<engine::Behaviour>();
}

bool OcclusionShape::PointInsideShape(const engine::Transform* owner,
                                      const engine::Vector3& point) {
  // A shape of another kind contains no point, so it never counts as being inside.
  if (shape != Shape::BoundingBox) return false;
  // The box is built at the first test and then reused, so later changes to the owner's transform
  // or to the shape's fields do not reach it.
  if (!gotBounds) {
    // Only the centre goes through the owner's transform; x, y and z are used as given, so the
    // owner's scale does not resize the box. Without an owner the centre is taken as it stands.
    const engine::Vector3 centre = owner != nullptr ? owner->TransformPoint(center) : center;
    bounds = engine::Bounds(centre, engine::Vector3(x, y, z));
    gotBounds = true;
  }
  return bounds.Contains(point);
}

// Hiding changes the layer and leaves the object active, so its components are not switched off by
// it.
void CullingGroup::DisableRenderers() {
  for (const auto& object : objectsToCull) {
    if (object.get() != nullptr) object->layer(invisibleLayer);
  }
}

void CullingGroup::EnableRenderers() {
  for (const auto& object : objectsToCull) {
    // The layer an object had before hiding is not stored. One that began on layer 5 comes back on
    // layer 0, so list only objects whose normal layer is 0.
    if (object.get() != nullptr) object->layer(visibleLayer);
  }
}

// The authoring lists are remapped as well, so that they stay in step with objectsToCull.
void CullingGroup::RemapRefs(const engine::RefRemap& remap) {
  engine::Behaviour::RemapRefs(remap);
  for (auto& object : objectsToCull)
    remap(object);
  for (auto& object : exceptions)
    remap(object);
  for (auto& object : extraObjects)
    remap(object);
  for (auto& light : lightsToCull)
    remap(light);
}

void CullingArea::Start() {
  CullingManager::Instance()->AddArea(this);
  // An area starts as shown, so its groups are left alone until an evaluation first asks for
  // hiding.
  isCulled_ = false;
}

void CullingArea::EvaluateStatus(const engine::Vector3& position) {
  bool inside = false;
  // The boxes form a union: one that contains the point is enough, and the rest are not tested.
  for (OcclusionShape& shape : shapes) {
    if (shape.PointInsideShape(transform(), position)) {
      inside = true;
      break;
    }
  }
  // Hides when both sides agree. For CullWhenInArea the left side is true, so a camera inside
  // gives true == true and hides. For CullWhenOutsideArea it is false, so a camera inside gives
  // false == true and shows, and one outside hides. An area without shapes counts as outside
  // everywhere.
  const bool hide = (type == Type::CullWhenInArea) == inside;
  if (hide) {
    DisableRenderers();
  } else {
    EnableRenderers();
  }
}

void CullingArea::DisableRenderers() {
  // Evaluation calls this or its counterpart after each camera move; the flag lets only a change
  // of state through to the groups, so their objects are not given a layer again each time.
  if (isCulled_) return;
  isCulled_ = true;
  for (const auto& group : groups) {
    if (group.get() != nullptr) group->DisableRenderers();
  }
}

void CullingArea::EnableRenderers() {
  if (!isCulled_) return;
  isCulled_ = false;
  for (const auto& group : groups) {
    if (group.get() != nullptr) group->EnableRenderers();
  }
}

void CullingArea::RemapRefs(const engine::RefRemap& remap) {
  engine::Behaviour::RemapRefs(remap);
  for (auto& group : groups)
    remap(group);
}

void CullingManager::AddArea(CullingArea* area) {
  if (area == nullptr) return;
  // Areas are appended without a search for repeats, which relies on each one registering once,
  // from its Start.
  allAreas.emplace_back(area);
  // The unloader empties the persistent exit list after each scenario, so the cleanup is
  // registered again by the first area of the next one.
  if (!cleanupRegistered_) {
    cleanupRegistered_ = true;
    ScenarioStages::PersistentRegisterSceneExitCallback(
        engine::Delegate<>(this, [this] { Cleanup(); }));
  }
}

void CullingManager::Cleanup() {
  allAreas.clear();
  // Falls together with the list. If it stayed set, the next scenario's areas would be added
  // without a cleanup and would remain in the list after that scenario.
  cleanupRegistered_ = false;
}

// Drives the culling: each frame the main camera's position goes to the registered areas, which
// decide for themselves whether to hide their groups.
void CullingManager::Update() {
  const engine::Camera* main = engine::Camera::main();
  if (main == nullptr) return;
  const engine::Vector3 position = main->transform()->position();
  // An exact comparison: a camera that stands still costs no shape tests, and turning on the spot
  // does not count as a move.
  if (position == cachedPositiion) return;
  cachedPositiion = position;
  for (const auto& entry : allAreas) {
    // An area that no longer exists yields null and is skipped; its entry stays in the list until
    // Cleanup.
    if (CullingArea* area = entry.get()) area->EvaluateStatus(position);
  }
}

}  // namespace Quorvanta::ViewHandling

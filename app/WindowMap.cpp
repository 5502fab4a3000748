/*
 * Describes as JSON what a pointer can act on in the window: the clickable UI controls, the
 * registered interactables and the state of the mouse device. Gather runs one collector for each
 * and adds the window's size. The collectors keep no state of their own and read the live scene,
 * so the result holds only for the moment it was taken. Engine screen points count from the bottom
 * left, and WindowPoint turns them into the top-left pixels reported as `at`.
 */
#include "app/WindowMap.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Find.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "engine/ui/text/Text.h"
#include "interaction/IInteractable.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"
#include "interaction/MouseDevice.h"
#include "ui/style/FontIcon.h"

namespace Quorvanta::App {

namespace {

using Json = nlohmann::ordered_json;

// Climbs to the root and puts each name in front, giving "/Canvas/Panel/OK"; null gives "".
// Siblings with the same name share a path, so it is not a unique key.
std::string PathOf(const engine::Transform* transform) {
  std::string path;
  for (const engine::Transform* t = transform; t != nullptr; t = t->parent())
    path = "/" + t->name() + path;
  return path;
}

// The first text shown on the object or below it, or "": an icon glyph is no label.
std::string LabelOf(const engine::SceneObject& object) {
  for (const engine::Text* text : object.GetComponentsInChildren<engine::Text>(false)) {
    if (dynamic_cast<const UI::FontIcon*>(text) != nullptr) continue;
    if (!text->text().empty()) return text->text();
  }
  return {};
}

// Window pixels from the top left of a screen point (pixels from the bottom left).
Json WindowPoint(float x, float y) {
  // The extra 1 maps the rows onto each other: at height 1080, y 0 becomes 1079 and y 1079 becomes
  // 0.
  return {{"x", std::lround(x)},
          {"y", std::lround(static_cast<float>(engine::Screen::height()) - 1.0f - y)}};
}

// The object a press at `point` goes to first (the event system's nearest raycast result
// there), or null.
engine::SceneObject* PressedAt(const engine::Vector2& point) {
  engine::EventSystem* events = engine::EventSystem::current();
  // Without an event system nothing counts as hit, and Controls reports each control as
  // unreachable.
  if (events == nullptr) return nullptr;
  engine::PointerEventData data(events);
  data.position = point;
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll(data, hits);
  return hits.empty() ? nullptr : hits.front().gameObject.get();
}

Json Controls() {
  Json controls = Json::array();
  for (engine::RectTransform* rect : engine::FindObjectsOfType<engine::RectTransform>()) {
    engine::SceneObject* object = rect->sceneObject();
    // Controls are recognised by their click handler, not by widget type, so custom clickable
    // objects are listed too.
    if (object == nullptr || !object->activeInHierarchy() ||
        !engine::ExecuteEvents::CanHandleEvent<engine::IPointerClickHandler>(object))
      continue;
    const engine::Canvas* canvas = object->GetComponentInParent<engine::Canvas>();
    if (canvas == nullptr) continue;
    const engine::Canvas* root = canvas->rootCanvas();
    // An overlay canvas is drawn without a camera, so null is passed to WorldToScreenPoint for it.
    const engine::Camera* camera =
        root != nullptr && root->renderMode() != engine::RenderMode::ScreenSpaceOverlay
            ? root->worldCamera()
            : nullptr;
    if (root != nullptr && root->renderMode() == engine::RenderMode::WorldSpace) continue;
    const auto corners = rect->GetWorldCorners();
    // The infinities let the first corner set all four bounds. Taking the extremes of the corners
    // gives an upright box even for a rotated rect.
    float left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    for (const engine::Vector3& corner : corners) {
      const engine::Vector2 p = engine::RectTransformUtility::WorldToScreenPoint(camera, corner);
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      bottom = std::min(bottom, p.y);
      top = std::max(top, p.y);
    }
    // Drops controls less than a pixel wide or high. The negated form also drops a NaN size, for
    // which a plain "less than 1" test would be false.
    if (!(right - left >= 1.0f) || !(top - bottom >= 1.0f)) continue;
    // The centre is not tested against the window's bounds, so `at` can lie outside the window.
    const engine::Vector2 centre((left + right) * 0.5f, (bottom + top) * 0.5f);
    Json entry = {{"path", PathOf(rect)}, {"name", object->name()}, {"label", LabelOf(*object)}};
    entry["at"] = WindowPoint(centre.x, centre.y);
    entry["width"] = std::lround(right - left);
    entry["height"] = std::lround(top - bottom);
    // A click there reaches the control when it is the click handler of what is hit.
    engine::SceneObject* hit = PressedAt(centre);
    // The hit is often a child, such as a button's text, so its click handler is compared with the
    // control instead of the hit itself.
    entry["reachable"] =
        hit != nullptr &&
        engine::ExecuteEvents::GetEventHandler<engine::IPointerClickHandler>(hit) == object;
    // For an unreachable control this names what is in the way, or is null when nothing was hit.
    entry["hit"] = hit != nullptr ? Json(PathOf(hit->transform())) : Json();
    controls.push_back(entry);
  }
  return controls;
}

// Prefers the camera of the first mouse device that has one, so that points are projected as that
// device sees them. The main camera is the fallback and may be null, which leaves `at` null in
// Interactables.
engine::Camera* PointerCamera() {
  for (const auto& device : InteractionSystem::InteractionManager::inputs()) {
    if (auto* mouse = dynamic_cast<InteractionSystem::MouseDevice*>(device.get())) {
      if (engine::Camera* camera = mouse->cam()) return camera;
    }
  }
  return engine::Camera::main();
}

Json Interactables() {
  Json list = Json::array();
  engine::Camera* camera = PointerCamera();
  // An object registered under several filters gets one entry for each of them.
  for (const auto& [filter, members] : InteractionSystem::InteractionManager::interactables()) {
    for (InteractionSystem::IInteractable* interactable : members) {
      engine::Behaviour* component = interactable != nullptr ? interactable->Object() : nullptr;
      engine::SceneObject* object = component != nullptr ? component->sceneObject() : nullptr;
      if (object == nullptr || !object->activeInHierarchy()) continue;
      Json entry = {{"path", PathOf(object->transform())}, {"filter", filter}};
      // Other kinds of interactable have no `state` key at all.
      if (const auto* interaction =
              dynamic_cast<const InteractionSystem::Interaction*>(interactable))
        entry["state"] = interaction->CurrentStateName;
      entry["at"] = nullptr;
      const auto* points = interactable->DeviceSnapPoints();
      // Counts real snap points only, so 0 tells the reader that `at` comes from the object's own
      // position.
      entry["points"] = points != nullptr ? points->size() : 0;
      // Without a snap point the device finds the object by its colliders only: its
      // position stands in.
      std::vector<engine::Ref<engine::Transform>> places;
      if (points != nullptr) places.assign(points->begin(), points->end());
      if (places.empty()) places.emplace_back(object->transform());
      if (camera != nullptr) {
        for (const auto& point : places) {
          if (!point) continue;
          const engine::Vector3 screen = camera->WorldToScreenPoint(point->position());
          // Depth is tested because a point behind the camera can still project to coordinates
          // inside the window. In `off_screen` the raw engine coordinates are kept, with y counted
          // from the bottom.
          if (screen.z > 0.0f && screen.x >= 0.0f && screen.y >= 0.0f &&
              screen.x < static_cast<float>(engine::Screen::width()) &&
              screen.y < static_cast<float>(engine::Screen::height()))
            entry["at"] = WindowPoint(screen.x, screen.y);
          else
            entry["off_screen"] = {{"x", screen.x}, {"y", screen.y}, {"depth", screen.z}};
          // Only the first point that is not null is used, even if it is off screen and a later
          // one would be visible.
          break;
        }
      }
      list.push_back(entry);
    }
  }
  return list;
}

const char* StateName(InteractionSystem::InteractionDevice::State state) {
  using State = InteractionSystem::InteractionDevice::State;
  switch (state) {
    case State::Search:
      return "search";
    case State::Snapped:
      return "snapped";
    case State::Interaction:
      return "interaction";
    case State::PostInteraction:
      return "post-interaction";
  }
  // Reached only by a value outside the named states.
  return "?";
}

// Gives JSON null, not an empty string, when there is no object, so `holding` is null while
// nothing is held.
Json PathOf(InteractionSystem::IInteractable* interactable) {
  engine::Behaviour* component = interactable != nullptr ? interactable->Object() : nullptr;
  if (component == nullptr || component->transform() == nullptr) return nullptr;
  return PathOf(component->transform());
}

Json Pointer() {
  for (const auto& device : InteractionSystem::InteractionManager::inputs()) {
    // Other devices are passed over, and the first mouse device supplies the whole entry. Without
    // one the pointer is null.
    if (dynamic_cast<InteractionSystem::MouseDevice*>(device.get()) == nullptr) continue;
    Json snapped = Json::array();
    for (InteractionSystem::IInteractable* snap : device->snaps)
      snapped.push_back(PathOf(snap));
    return {{"state", StateName(device->state)},
            {"filter", device->snapFilter},
            {"snapped", snapped},
            {"holding", PathOf(device->holding)}};
  }
  return nullptr;
}

}  // namespace

Json WindowMap::Gather() {
  Json map;
  map["width"] = engine::Screen::width();
  map["height"] = engine::Screen::height();
  map["controls"] = Controls();
  map["interactables"] = Interactables();
  map["pointer"] = Pointer();
  return map;
}

}  // namespace Quorvanta::App

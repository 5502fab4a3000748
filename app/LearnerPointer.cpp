/*
 * Turns object paths into scene objects and screen points, then plays pointer input at those
 * points by writing position and pressure into the static state of MouseWrapper. Control runs from
 * a path through FindObject and ScreenPointOf to Click, Drag or Rest, with frames advanced on the
 * LearnerContext between writes so that the running scene can react to each one. The
 * playbackTesting flag is the shared state: Place sets it, and it stays set until a click ends,
 * Release runs or OfferedSpot finds nothing. A drag that keeps pressing, or a Rest, therefore
 * leaves the pointer under playback when it returns.
 */
#include "app/LearnerPointer.h"

#include <string_view>
#include <vector>

#include "app/LearnerSteps.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"
#include "interaction/IInteractable.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"
#include "interaction/MouseDevice.h"
#include "interaction/MouseWrapper.h"

namespace Quorvanta::App {

namespace {

using InteractionSystem::MouseWrapper;

// The child of `object` named `name`, or null.
engine::SceneObject* Child(const engine::SceneObject& object, std::string_view name) {
  // Among siblings of the same name the first in child order wins, and a missing transform counts
  // as having no children.
  const engine::Transform* transform = object.transform();
  for (int32_t i = 0; transform && i < transform->childCount(); ++i) {
    engine::SceneObject* child = transform->GetChild(i)->sceneObject();
    if (child != nullptr && child->name() == name) return child;
  }
  return nullptr;
}

// The first mouse device that has a camera decides, so points are projected through the camera
// that device uses; the main camera stands in otherwise, and the result may still be null.
engine::Camera* PointerCamera() {
  for (const auto& device : InteractionSystem::InteractionManager::inputs()) {
    if (auto* mouse = dynamic_cast<InteractionSystem::MouseDevice*>(device.get())) {
      if (engine::Camera* camera = mouse->cam()) return camera;
    }
  }
  return engine::Camera::main();
}

// Frames the pointer rests where a drag starts, for the device to snap to what is there.
constexpr int kOfferFrames = 2;

// Longest wait for the pointer device to look for a target again, in seconds.
constexpr double kReadyLimit = 5.0;

// Lets the play run until the pointer device searches for a target (after the load and
// after an interaction it rests a moment first).
void WaitUntilSearching(LearnerContext& context) {
  // Other kinds of device are ignored, so with no mouse device at all this is true at once and
  // nothing is waited for.
  const auto searching = [] {
    for (const auto& device : InteractionSystem::InteractionManager::inputs()) {
      if (dynamic_cast<InteractionSystem::MouseDevice*>(device.get()) != nullptr &&
          device->state != InteractionSystem::InteractionDevice::State::Search)
        return false;
    }
    return true;
  };
  const double end = engine::Time::timeAsDouble() + kReadyLimit;
  // The frame count ends the loop even if the clock does not advance. Running out of either limit
  // is not reported: the caller goes on as if the device were searching.
  for (int i = 0;
       i < 10000 && !searching() && engine::Time::timeAsDouble() < end && !context.stopped(); ++i)
    context.Frames(1);
}

void Place(const engine::Vector3& point, float pressure) {
  MouseWrapper::playbackTesting() = true;
  MouseWrapper::mousePosition() = point;
  MouseWrapper::mousePressure() = pressure;
}

}  // namespace

engine::SceneObject* LearnerPointer::FindObject(const std::string& path) {
  std::string_view rest(path);
  if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  if (rest.empty()) return nullptr;
  const size_t cut = rest.find('/');
  // Without a slash, cut is npos and substr takes the whole rest as the root name.
  const std::string_view rootName = rest.substr(0, cut);
  for (int32_t i = 0; i < engine::SceneManager::sceneCount(); ++i) {
    for (engine::SceneObject* root : engine::SceneManager::GetSceneAt(i).GetRootObjects()) {
      if (root == nullptr || root->name() != rootName) continue;
      engine::SceneObject* object = root;
      std::string_view below =
          cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
      // Each round takes one name off the front: for "Furnace/Door/Knob" below goes from
      // "Door/Knob" to "Knob" to empty. A name without a match makes object null, and the search
      // moves on to the next root of the same name. Below a root there is no such retry, as only
      // the first child of each name is followed.
      while (object != nullptr && !below.empty()) {
        const size_t next = below.find('/');
        object = Child(*object, below.substr(0, next));
        below = next == std::string_view::npos ? std::string_view() : below.substr(next + 1);
      }
      if (object != nullptr) return object;
    }
  }
  return nullptr;
}

InteractionSystem::IInteractable* LearnerPointer::InteractableOn(
    const engine::SceneObject& object) {
  return object.GetComponent<InteractionSystem::IInteractable>();
}

LearnerPointer::Aim LearnerPointer::AimAt(const std::string& path) {
  Aim aim;
  aim.object = FindObject(path);
  if (aim.object == nullptr) {
    aim.failure = "no object at this path";
    return aim;
  }
  aim.target = InteractableOn(*aim.object);
  if (aim.target == nullptr) {
    aim.failure = "nothing to interact with on the object";
    return aim;
  }
  // From here on a failure leaves object and target filled in, so callers have to test failure
  // rather than the pointers.
  const auto point = ScreenPoint(*aim.target);
  if (!point) {
    aim.failure = "the object has no snap point in view";
    return aim;
  }
  aim.point = *point;
  return aim;
}

std::optional<engine::Vector3> LearnerPointer::ScreenPoint(
    const InteractionSystem::IInteractable& target) {
  const auto* points = target.DeviceSnapPoints();
  engine::Camera* camera = PointerCamera();
  if (points == nullptr || camera == nullptr) return std::nullopt;
  for (const auto& point : *points) {
    const engine::Transform* transform = point.get();
    if (transform == nullptr) continue;
    // The first snap point that is not null decides alone; if it lies behind the camera the result
    // is none, and later points are not tried.
    return ScreenPointOf(transform->position());
  }
  return std::nullopt;
}

std::optional<engine::Vector3> LearnerPointer::ScreenPointOf(const engine::Vector3& world) {
  engine::Camera* camera = PointerCamera();
  // Viewport z is the depth in front of the camera. Only depth is tested, so a point beyond the
  // screen's edges still gets a result, with coordinates outside the screen.
  if (camera == nullptr || camera->WorldToViewportPoint(world).z <= 0.0f) return std::nullopt;
  engine::Vector3 screen = camera->WorldToScreenPoint(world);
  screen.z = 0.0f;
  return screen;
}

std::string LearnerPointer::StateOf(const InteractionSystem::IInteractable& target) {
  const auto* interaction = dynamic_cast<const InteractionSystem::Interaction*>(&target);
  return interaction != nullptr ? interaction->CurrentStateName : std::string();
}

void LearnerPointer::Click(const engine::Vector3& point, LearnerContext& context) {
  WaitUntilSearching(context);
  Place(point, 0.0f);
  context.Frames(1);
  // The frame already run at zero pressure lets the pointer arrive before the press, so position
  // and press do not change in the same frame.
  MouseWrapper::mousePressure() = 1.0f;
  context.Frames(1);
  MouseWrapper::mousePressure() = 0.0f;
  // The pointer stays for the frame after the release, in which a tap completes.
  context.Frames(2);
  MouseWrapper::playbackTesting() = false;
}

void LearnerPointer::Drag(const engine::Vector3& from, const engine::Vector3& to, bool keepPressing,
                          LearnerContext& context) {
  Place(from, 0.0f);
  context.Frames(1);
  MouseWrapper::mousePressure() = 1.0f;
  // The press is held at the start before the position changes, so that the grab happens at from
  // and not at to.
  context.Seconds(0.1);
  MouseWrapper::mousePosition() = to;
  context.Seconds(0.2);
  if (keepPressing) return;
  Release(context);
}

std::optional<engine::Vector3> LearnerPointer::OfferedSpot(
    const InteractionSystem::IInteractable& grabbed, const engine::Bounds& grip,
    LearnerContext& context) {
  // The match is by address, so another interactable offered at the same place does not count.
  const auto offered = [&grabbed] {
    for (const auto& device : InteractionSystem::InteractionManager::inputs()) {
      if (device == nullptr) continue;
      for (const InteractionSystem::IInteractable* snap : device->Snaps()) {
        if (snap == &grabbed) return true;
      }
    }
    return false;
  };
  // The centre of the grip first, then its corners and the middles of its faces: where a
  // tool's body is nearer the pointer than the part, another spot of the part may not be.
  const engine::Vector3 c = grip.center;
  // Extents are half sizes, so centre plus or minus extents reaches the faces. That gives 15
  // spots: the centre, 8 corners and 6 face middles. With centre (0, 1, 0) and extents (0.5, 0.2,
  // 0.1) the first corner is (-0.5, 0.8, -0.1) and the first face middle (-0.5, 1, 0).
  const engine::Vector3 e = grip.extents;
  std::vector<engine::Vector3> spots{c};
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f})
      for (float z : {-1.0f, 1.0f})
        spots.push_back(c + engine::Vector3(x * e.x, y * e.y, z * e.z));
  for (float sign : {-1.0f, 1.0f}) {
    spots.push_back(c + engine::Vector3(sign * e.x, 0.0f, 0.0f));
    spots.push_back(c + engine::Vector3(0.0f, sign * e.y, 0.0f));
    spots.push_back(c + engine::Vector3(0.0f, 0.0f, sign * e.z));
  }
  for (const engine::Vector3& spot : spots) {
    const auto from = ScreenPointOf(spot);
    // ScreenPointOf lets points beyond the screen's edges through, so they are dropped here before
    // any frames are spent on them.
    if (!from || from->x < 0.0f || from->y < 0.0f ||
        from->x > static_cast<float>(engine::Screen::width()) ||
        from->y > static_cast<float>(engine::Screen::height()))
      continue;
    WaitUntilSearching(context);
    Place(*from, 0.0f);
    context.Frames(kOfferFrames);
    if (offered()) return from;
  }
  MouseWrapper::playbackTesting() = false;
  context.Frames(1);
  return std::nullopt;
}

bool LearnerPointer::DragInteractable(const InteractionSystem::IInteractable& grabbed,
                                      const engine::Bounds& grip, const engine::Vector3& to,
                                      LearnerContext& context) {
  const auto from = OfferedSpot(grabbed, grip, context);
  if (!from) return false;
  // The pointer already rests at this spot with no pressure, so the drag's own placing does not
  // move it away from the offer just found.
  Drag(*from, to, false, context);
  return true;
}

void LearnerPointer::Rest(const engine::Vector3& point, double seconds, LearnerContext& context) {
  WaitUntilSearching(context);
  Place(point, 0.0f);
  context.Seconds(seconds);
}

void LearnerPointer::Release(LearnerContext& context) {
  // The zero pressure has to be seen for a couple of frames while playback is still on; clearing
  // the flag first would end playback before the release was played.
  MouseWrapper::mousePressure() = 0.0f;
  context.Frames(2);
  MouseWrapper::playbackTesting() = false;
}

}  // namespace Quorvanta::App

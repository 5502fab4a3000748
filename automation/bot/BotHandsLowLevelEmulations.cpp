/*
 * Plays a hand for bot runs by feeding pointer input or UI events to the application over several
 * frames. Object clicks and drags wait for the pointer devices, take over the shared MouseWrapper
 * state, change it step by step and hand it back. UI clicks leave that state alone: they raycast
 * through the event system, or go to a given control, and send the press and the release on
 * separate frames. Because the MouseWrapper state is shared, the pointer routines must run one
 * after another.
 */
#include "automation/bot/BotHandsLowLevelEmulations.h"

#include <fmt/format.h>

#include <set>
#include <vector>

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Primitive.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "interaction/IInteractable.h"
#include "interaction/InteractionDevice.h"
#include "interaction/InteractionManager.h"
#include "interaction/MouseDevice.h"
#include "interaction/MouseWrapper.h"

namespace Quorvanta::BotHands {

QV_REGISTER_TYPES(BotHandsLowLevelEmulations) {
  engine::RegisterClass<BotHandsLowLevelEmulations>("Quorvanta.BotHands.BotHandsLowLevelEmulations",
                                                    kSystemModule, registry)
      .Base<engine::Behaviour>();
  engine::RegisterClass<BotHandsDebugHelper>("Quorvanta.BotHands.BotHandsDebugHelper",
                                             kSystemModule, registry);
}

namespace {
using InteractionSystem::MouseWrapper;

// The pointer devices look for a target (after the load and after an interaction they
// rest a moment first, and a press meanwhile is not taken).
bool DevicesSearching() {
  for (const auto& device : InteractionSystem::InteractionManager::inputs()) {
    // Devices of other kinds are passed over, so without a mouse device the answer is true and
    // nobody waits.
    if (dynamic_cast<InteractionSystem::MouseDevice*>(device.get()) != nullptr &&
        device->state != InteractionSystem::InteractionDevice::State::Search)
      return false;
  }
  return true;
}

// The longest wait for the devices to search again, seconds.
constexpr float kReadyLimit = 5.0f;
// The longest wait for the pointer device to offer a probe under the pointer, seconds.
constexpr float kOfferLimit = 0.5f;

// Whether the pointer device has snapped to `probe` or an object below it.
bool Offers(const engine::SceneObject* probe) {
  if (probe == nullptr) return false;
  for (const auto& device : InteractionSystem::InteractionManager::inputs()) {
    if (dynamic_cast<InteractionSystem::MouseDevice*>(device.get()) == nullptr) continue;
    if (device->state != InteractionSystem::InteractionDevice::State::Snapped) continue;
    for (InteractionSystem::IInteractable* snap : device->snaps) {
      engine::Behaviour* on = snap != nullptr ? snap->Object() : nullptr;
      if (on != nullptr && on->transform() != nullptr &&
          on->transform()->IsChildOf(probe->transform()))
        return true;
    }
  }
  return false;
}
}  // namespace

engine::Routine BotHandsLowLevelEmulations::ClickObject(engine::Vector3 position) {
  if (!DevicesSearching()) {
    // The limit ends the wait even when a device does not return to Search: begun at 10 s, it
    // gives up at 15 s and the click is played anyway.
    const float limit = engine::Time::time() + kReadyLimit;
    auto ready = engine::Wait::Until(
        [limit] { return DevicesSearching() || engine::Time::time() >= limit; });
    co_await ready;
  }
  // Set before position and pressure are written and cleared after the release. The frame after
  // each write lets an update run on it; merging two steps would hide one from the interaction
  // system.
  MouseWrapper::playbackTesting() = true;
  co_await engine::Wait::NextFrame();
  MouseWrapper::mousePosition() = position;
  co_await engine::Wait::NextFrame();
  MouseWrapper::mousePressure() = 1.0f;
  co_await engine::Wait::NextFrame();
  MouseWrapper::mousePressure() = 0.0f;
  co_await engine::Wait::NextFrame();
  MouseWrapper::playbackTesting() = false;
  co_await engine::Wait::NextFrame();
}

engine::Routine BotHandsLowLevelEmulations::DragFromTo(engine::Vector3 from, engine::Vector3 to,
                                                       bool release) {
  if (!DevicesSearching()) {
    const float limit = engine::Time::time() + kReadyLimit;
    auto ready = engine::Wait::Until(
        [limit] { return DevicesSearching() || engine::Time::time() >= limit; });
    co_await ready;
  }
  MouseWrapper::playbackTesting() = true;
  co_await engine::Wait::NextFrame();
  MouseWrapper::mousePosition() = from;
  co_await engine::Wait::NextFrame();
  MouseWrapper::mousePressure() = 1.0f;
  // The press is held at `from` before the jump and at `to` before the release, so grab and drop
  // both get time to register. The timed waits add up to 0.4 s, besides three single frames.
  co_await engine::Wait::Seconds(0.1f);
  MouseWrapper::mousePosition() = to;
  co_await engine::Wait::Seconds(0.2f);
  // Without `release` the pressure is still 1 when the routine ends; a later click or releasing
  // drag sets it back to 0.
  if (release) MouseWrapper::mousePressure() = 0.0f;
  co_await engine::Wait::Seconds(0.1f);
  MouseWrapper::playbackTesting() = false;
  co_await engine::Wait::NextFrame();
}

engine::Routine BotHandsLowLevelEmulations::DragProbeFromTo(
    engine::Vector3 from, engine::Vector3 to, engine::Ref<engine::SceneObject> probe) {
  // Cleared first, so a refusal of an earlier drag is not read as this one's.
  dragRefused_ = false;
  if (!DevicesSearching()) {
    const float limit = engine::Time::time() + kReadyLimit;
    auto ready = engine::Wait::Until(
        [limit] { return DevicesSearching() || engine::Time::time() >= limit; });
    co_await ready;
  }
  MouseWrapper::playbackTesting() = true;
  co_await engine::Wait::NextFrame();
  MouseWrapper::mousePosition() = from;
  // Counted from the move, not from the start of the routine: moved at 20 s, the pointer rests
  // until about 20.5 s at the latest.
  const float limit = engine::Time::time() + kOfferLimit;
  // Three things end the wait: the probe is gone, it is offered, or the time is up.
  auto offered = engine::Wait::Until(
      [probe, limit] { return !probe || Offers(probe.get()) || engine::Time::time() >= limit; });
  co_await offered;
  // The wait does not tell what ended it, so probe and offer are tested again; an offer that
  // arrives right at the limit still counts.
  if (!probe || !Offers(probe.get())) {
    dragRefused_ = true;
    // No pressure has been written yet, so clearing the flag is all it takes to hand the pointer
    // back.
    MouseWrapper::playbackTesting() = false;
    co_await engine::Wait::NextFrame();
    co_return;
  }
  MouseWrapper::mousePressure() = 1.0f;
  co_await engine::Wait::Seconds(0.1f);
  MouseWrapper::mousePosition() = to;
  co_await engine::Wait::Seconds(0.2f);
  MouseWrapper::mousePressure() = 0.0f;
  co_await engine::Wait::Seconds(0.1f);
  MouseWrapper::playbackTesting() = false;
  co_await engine::Wait::NextFrame();
}

engine::Routine BotHandsLowLevelEmulations::ClickUI(engine::Vector3 position) {
  // Each half casts its own ray, so when the UI changes in the frame between, the release goes to
  // what is there then.
  UIClick(position.x, position.y, true);
  co_await engine::Wait::NextFrame();
  UIClick(position.x, position.y, false);
  co_await engine::Wait::NextFrame();
}

void BotHandsLowLevelEmulations::UIClick(float x, float y, bool down) {
  engine::EventSystem* eventSystem = engine::EventSystem::current();
  if (eventSystem == nullptr) return;
  engine::PointerEventData data(eventSystem);
  data.position = engine::Vector2(x, y);
  data.pressPosition = data.position;
  std::vector<engine::RaycastResult> hits;
  eventSystem->RaycastAll(data, hits);

  // A label and the button that holds it are often both hit: each object is served once.
  std::set<const engine::SceneObject*> served;
  auto send = [&](engine::SceneObject* object) {
    // insert() reports false for an object already served. With a label and its button both hit,
    // the label's turn serves the button as its parent, and the button's own hit then skips it and
    // goes on to the parent above.
    if (object == nullptr || object->layer() != kUILayer || !served.insert(object).second) return;
    if (down) {
      engine::ExecuteEvents::Execute<engine::IPointerDownHandler>(
          object, data, &engine::ExecuteEvents::pointerDownHandler);
    } else {
      engine::ExecuteEvents::Execute<engine::IPointerUpHandler>(
          object, data, &engine::ExecuteEvents::pointerUpHandler);
      engine::ExecuteEvents::Execute<engine::IPointerClickHandler>(
          object, data, &engine::ExecuteEvents::pointerClickHandler);
    }
  };
  // The screen-space hits are all served, not the front one alone, so overlapping elements can
  // each get the event.
  for (const engine::RaycastResult& hit : hits) {
    if (hit.distance > 0.0f) continue;  // world-space UI
    engine::SceneObject* object = hit.gameObject.get();
    if (object == nullptr) continue;
    send(object);
    // One level up and no further: a handler higher in the tree is reached only when that object
    // or a direct child of it is hit.
    if (engine::Transform* parent = object->transform()->parent()) send(parent->sceneObject());
  }
}

bool BotHandsLowLevelEmulations::UIHitAt(float x, float y) {
  engine::EventSystem* eventSystem = engine::EventSystem::current();
  if (eventSystem == nullptr) return false;
  engine::PointerEventData data(eventSystem);
  data.position = engine::Vector2(x, y);
  std::vector<engine::RaycastResult> hits;
  eventSystem->RaycastAll(data, hits);
  for (const engine::RaycastResult& hit : hits) {
    // The same distance rule as in UIClick, so world-space UI does not count as a hit.
    if (hit.distance <= 0.0f && hit.gameObject) return true;
  }
  return false;
}

void BotHandsLowLevelEmulations::UIClickObject(engine::SceneObject* object, float x, float y,
                                               bool down) {
  if (object == nullptr) return;
  // Without an event system of the scene the event carries none.
  engine::PointerEventData data(engine::EventSystem::current());
  data.position = engine::Vector2(x, y);
  data.pressPosition = data.position;
  std::set<const engine::SceneObject*> served;
  // Unlike in UIClick there is no layer test: the caller has chosen the object, and it is served
  // on whatever layer it is.
  auto send = [&](engine::SceneObject* target) {
    if (target == nullptr || !served.insert(target).second) return;
    if (down) {
      engine::ExecuteEvents::Execute<engine::IPointerDownHandler>(
          target, data, &engine::ExecuteEvents::pointerDownHandler);
    } else {
      engine::ExecuteEvents::Execute<engine::IPointerUpHandler>(
          target, data, &engine::ExecuteEvents::pointerUpHandler);
      engine::ExecuteEvents::Execute<engine::IPointerClickHandler>(
          target, data, &engine::ExecuteEvents::pointerClickHandler);
    }
  };
  send(object);
  if (engine::Transform* parent = object->transform()->parent()) send(parent->sceneObject());
}

engine::Routine BotHandsLowLevelEmulations::ClickUIAt(engine::Vector3 position,
                                                      engine::Ref<engine::SceneObject> control) {
  // Decided once, before the press, so both halves take the same route. Without a control there is
  // nothing to address directly, so the raycast route is taken even when nothing was hit.
  if (UIHitAt(position.x, position.y) || !control) {
    co_await ClickUI(position);
    co_return;
  }
  UIClickObject(control.get(), position.x, position.y, true);
  co_await engine::Wait::NextFrame();
  // The press may have removed the control by now, so the reference is tested again before the
  // release.
  if (control) UIClickObject(control.get(), position.x, position.y, false);
  co_await engine::Wait::NextFrame();
}

engine::SceneObject* BotHandsDebugHelper::VisualizeClickSpot(const engine::Vector3& spot) {
  engine::SceneObject* cube = engine::CreatePrimitive(engine::PrimitiveType::Cube);
  cube->name(fmt::format(" CUBE {}", spot.x));
  cube->transform()->position(spot);
  cube->transform()->localScale(engine::Vector3(0.01f, 0.01f, 0.01f));
  // With its colliders on, the marker could itself be hit at the spot it marks.
  for (engine::Collider* collider : cube->GetComponents<engine::Collider>()) {
    collider->enabled(false);
  }
  return cube;
}

}  // namespace Quorvanta::BotHands

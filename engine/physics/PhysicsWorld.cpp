/*
 * Keeps the lists of existing colliders and rigid bodies and runs the fixed step over them: bodies
 * integrate first, then each trigger is tested against the colliders near it. The contacts found
 * are compared with those the previous step left in the settings, and the difference becomes exit,
 * enter and stay calls on the listeners. The two lists outlive a world, while settings, ignored
 * pairs and contacts are replaced once the engine's generation changes. Adding the first collider
 * or body also registers the fixed-step service.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Lifecycle.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderIndex.h"
#include "engine/physics/PhysicsListeners.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"

namespace engine::detail {

namespace {

struct Registry {
  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  Connection service;
  // Set once and not cleared again, so the step is registered a single time however many worlds
  // follow.
  bool serviceAdded = false;
};

// Never freed: colliders of the last world are destroyed after static destructors run.
Registry& Reg() {
  static auto* registry = new Registry();
  return *registry;
}

void EnsureService() {
  Registry& r = Reg();
  if (r.serviceAdded) return;
  r.serviceAdded = true;
  r.service = Player::AddService(PlayerStage::FixedStep,
                                 Delegate<>([] { PhysicsWorld::Step(Time::fixedDeltaTime()); }));
}

// Keeps the order of the remaining items, since the lists promise creation order; an item that is
// not in the list is ignored.
template <class T>
void Erase(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

struct WorldState {
  // Starts at the largest value so that the first settings() call sees a mismatch and takes over
  // the engine's generation.
  uint64_t generation = ~uint64_t{0};
  PhysicsSettings settings;
};

// A collider taking part in this step's trigger test.
struct Participant {
  Collider* collider;
  // Points into the collider's cached shape, so a participant is only good for the test it was
  // made for.
  const detail::Shape* shape;
  Bounds bounds;
  const SceneObject* object;
  const Rigidbody* body;
  bool hasBody;
};

Participant Take(Collider* c) {
  const Collider::CachedShape& cached = c->cachedShape();
  Participant p{c, &cached.shape, cached.bounds, c->sceneObject(), c->attachedRigidbody(), false};
  // A character controller counts as a body even with no rigid body attached.
  p.hasBody = p.body != nullptr || dynamic_cast<const CharacterController*>(c) != nullptr;
  return p;
}

// Packs both instance ids into one sortable number, the trigger in the high half: ids 1 and 2 give
// 0x0000000100000002. Going through uint32_t keeps a negative id from spreading its sign bits over
// the other half.
uint64_t Key(int32_t trigger, int32_t other) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(trigger)) << 32) |
         static_cast<uint32_t>(other);
}

enum class TriggerEvent { Enter, Stay, Exit };

// Tells the listeners of `self` (on its object and on its body's object) about `other`.
void Notify(Collider& self, Collider& other, TriggerEvent event) {
  SceneObject* object = self.sceneObject();
  // When a collider's own object is inactive its listeners hear nothing, so after a deactivation
  // only the other side is told of the exit.
  if (!object || !object->activeInHierarchy()) return;
  // Listeners are collected before the first call, because a callback may add or destroy
  // components while the list would still be walked.
  std::vector<Ref<Component>> listeners;
  auto gather = [&](const SceneObject& o) {
    for (Component* c : o.components()) {
      if (dynamic_cast<ITriggerListener*>(c)) listeners.emplace_back(c);
    }
  };
  gather(*object);
  if (const Rigidbody* body = self.attachedRigidbody()) {
    // A body on the collider's own object is skipped, or its listeners would be told twice.
    if (body->sceneObject() && body->sceneObject() != object) gather(*body->sceneObject());
  }
  const Ref<Collider> otherRef(&other);
  for (const Ref<Component>& ref : listeners) {
    // Both references are read again for each listener, as an earlier callback may have destroyed
    // the component or the other collider.
    Component* c = ref.get();
    Collider* o = otherRef.get();
    if (!c || !o) continue;
    auto* listener = dynamic_cast<ITriggerListener*>(c);
    Lifecycle::Safely(c, [&] {
      switch (event) {
        case TriggerEvent::Enter:
          listener->OnTriggerEnter(*o);
          break;
        case TriggerEvent::Stay:
          listener->OnTriggerStay(*o);
          break;
        case TriggerEvent::Exit:
          listener->OnTriggerExit(*o);
          break;
      }
    });
  }
}

// Tells both sides, the trigger's listeners first. A contact with a destroyed collider is dropped
// here, which is why destruction brings no exit call.
void Dispatch(const TriggerContact& contact, TriggerEvent event) {
  Collider* trigger = contact.trigger.get();
  Collider* other = contact.other.get();
  if (!trigger || !other) return;
  Notify(*trigger, *other, event);
  // The first call may have destroyed either side.
  trigger = contact.trigger.get();
  other = contact.other.get();
  if (!trigger || !other) return;
  Notify(*other, *trigger, event);
}

void StepTriggers() {
  PhysicsSettings& settings = PhysicsWorld::settings();
  // Pairs that lost a collider can no longer match, so they are dropped before the list is
  // searched below.
  std::erase_if(settings.ignoredPairs,
                [](const auto& pair) { return !pair.first || !pair.second; });

  // Each trigger against the colliders near it, both in creation order: the contacts come
  // in the order a walk over every pair would give. A trigger meets another trigger once,
  // from the one created first.
  std::vector<TriggerContact> current;
  std::vector<Collider*> triggers;
  ColliderIndex::Triggers(triggers);
  std::vector<Collider*> near;
  for (Collider* trigger : triggers) {
    if (!trigger->takesPart()) continue;
    const Participant t = Take(trigger);
    ColliderIndex::BoxCandidates(t.bounds, near);
    const uint64_t order = ColliderIndex::Order(*trigger);
    for (Collider* other : near) {
      if (other == trigger || !other->takesPart()) continue;
      // That pair was met from the other side.
      if (other->isTrigger && ColliderIndex::Order(*other) < order) continue;
      const Participant o = Take(other);
      // Colliders of one object or one body do not trigger each other. The exact shape test is
      // left until last, after the cheaper rejections.
      if (t.object == o.object) continue;
      if (t.body && t.body == o.body) continue;
      if (!t.hasBody && !o.hasBody) continue;
      if (!t.bounds.Intersects(o.bounds)) continue;
      if (PhysicsWorld::IgnoresCollision(*t.collider, *o.collider)) continue;
      if (!ShapesOverlap(*t.shape, *o.shape)) continue;
      // The ids are stored beside the references so that the contact can still be keyed next step
      // if a collider is gone by then.
      current.push_back({Ref<Collider>(t.collider), Ref<Collider>(o.collider),
                         t.collider->GetInstanceID(), o.collider->GetInstanceID()});
    }
  }

  std::vector<TriggerContact> previous = std::move(settings.contacts);
  // Stored before any listener runs, and the loops below walk local lists, so a callback that
  // resets the world cannot pull the contacts from under them.
  settings.contacts = current;
  if (previous.empty() && current.empty()) return;

  std::vector<uint64_t> before;
  before.reserve(previous.size());
  for (const auto& c : previous)
    before.push_back(Key(c.triggerId, c.otherId));
  std::sort(before.begin(), before.end());
  std::vector<uint64_t> now;
  now.reserve(current.size());
  for (const auto& c : current)
    now.push_back(Key(c.triggerId, c.otherId));
  std::sort(now.begin(), now.end());
  auto contains = [](const std::vector<uint64_t>& keys, uint64_t key) {
    return std::binary_search(keys.begin(), keys.end(), key);
  };

  // Exits go out first, then enters, then stays: with contacts A and B before and B and C now, A
  // exits, C enters and B stays.
  for (const auto& c : previous) {
    if (!contains(now, Key(c.triggerId, c.otherId))) Dispatch(c, TriggerEvent::Exit);
  }
  for (const auto& c : current) {
    if (!contains(before, Key(c.triggerId, c.otherId))) Dispatch(c, TriggerEvent::Enter);
  }
  for (const auto& c : current) {
    if (contains(before, Key(c.triggerId, c.otherId))) Dispatch(c, TriggerEvent::Stay);
  }
}

}  // namespace

void PhysicsWorld::Add(Collider* collider) {
  Reg().colliders.push_back(collider);
  ColliderIndex::Add(collider);
  EnsureService();
}

void PhysicsWorld::Remove(Collider* collider) {
  Erase(Reg().colliders, collider);
  ColliderIndex::Remove(collider);
}

void PhysicsWorld::Add(Rigidbody* body) {
  Reg().bodies.push_back(body);
  EnsureService();
}

void PhysicsWorld::Remove(Rigidbody* body) {
  Erase(Reg().bodies, body);
}

const std::vector<Collider*>& PhysicsWorld::colliders() {
  return Reg().colliders;
}

PhysicsSettings& PhysicsWorld::settings() {
  static auto* state = new WorldState();
  const uint64_t generation = Engine::generation();
  // The reset happens on the first call after the generation changes and reuses the same storage,
  // so a reference held across it sees the new world's values.
  if (state->generation != generation) {
    state->settings = PhysicsSettings();
    state->generation = generation;
  }
  return state->settings;
}

bool PhysicsWorld::IgnoresCollision(const Collider& a, const Collider& b) {
  const PhysicsSettings& s = settings();
  const SceneObject* oa = a.sceneObject();
  const SceneObject* ob = b.sceneObject();
  if (oa && ob) {
    const int32_t la = oa->layer();
    const int32_t lb = ob->layer();
    // Layers outside 0..31 skip the matrix, as they would overrun the array or the shift. Only the
    // row of a's layer is read, so both entries must be set together: bit 5 of entry 3 covers
    // layers 3 and 5 in that order, bit 3 of entry 5 the reverse.
    if (la >= 0 && la < 32 && lb >= 0 && lb < 32 && (s.ignoredLayers[la] >> lb & 1u) != 0) {
      return true;
    }
  }
  for (const auto& [first, second] : s.ignoredPairs) {
    if ((first == &a && second == &b) || (first == &b && second == &a)) return true;
  }
  return false;
}

void PhysicsWorld::Step(float deltaTime) {
  // Bodies first, so that trigger contacts see where they moved to.
  const std::vector<Rigidbody*> bodies = Reg().bodies;
  // Walking a copy keeps the loop valid if a body is added meanwhile; that body waits for the next
  // step.
  for (Rigidbody* body : bodies) {
    const SceneObject* object = body->sceneObject();
    if (!body->alive() || !object || !object->activeInHierarchy()) continue;
    body->Integrate(deltaTime);
  }
  StepTriggers();
}

}  // namespace engine::detail

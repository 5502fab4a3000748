#include "engine/core/Lifecycle.h"

#include <memory>
#include <vector>

#include "engine/core/ActivityEpoch.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/BehaviourPasses.h"
#include "engine/runtime/PlayerState.h"
#include "engine/runtime/RoutineScheduler.h"

namespace engine {

namespace {

// The subtree of `root` in pre-order.
void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
  out.push_back(&root);
  Transform* t = root.transform();
  for (int32_t i = 0; i < t->childCount(); ++i)
    CollectSubtree(*t->GetChild(i)->sceneObject(), out);
}

// The subtree of `root` below it in pre-order, without the objects inactive in
// themselves and their subtrees.
void CollectActiveChildren(SceneObject& root, std::vector<Ref<SceneObject>>& out) {
  Transform* t = root.transform();
  for (int32_t i = 0; i < t->childCount(); ++i) {
    SceneObject* child = t->GetChild(i)->sceneObject();
    if (!child->activeSelf()) continue;
    out.emplace_back(child);
    CollectActiveChildren(*child, out);
  }
}

// The snapshot buffers of activation walks, kept between walks so that a walk allocates
// nothing once they have grown. A callback inside a walk may start another walk (it
// changes some object's activity), so each level of nesting leases its own pair.
struct WalkBuffers {
  std::vector<Ref<SceneObject>> objects;
  std::vector<Ref<Behaviour>> behaviours;

  class Lease {
   public:
    Lease() {
      if (Levels().size() == depth_) Levels().push_back(std::make_unique<WalkBuffers>());
      buffers_ = Levels()[depth_++].get();
    }
    // Emptied on the way out: a kept handle would keep its object's record alive.
    ~Lease() {
      buffers_->objects.clear();
      buffers_->behaviours.clear();
      --depth_;
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    WalkBuffers* operator->() const { return buffers_; }

   private:
    static std::vector<std::unique_ptr<WalkBuffers>>& Levels() {
      thread_local std::vector<std::unique_ptr<WalkBuffers>> levels;
      return levels;
    }
    static inline thread_local size_t depth_ = 0;
    WalkBuffers* buffers_;
  };
};

template <class F>
void ForEachBehaviour(const std::vector<SceneObject*>& objects, F&& f) {
  for (SceneObject* object : objects) {
    const std::vector<Component*> components = object->components();
    for (Component* c : components) {
      if (auto* b = dynamic_cast<Behaviour*>(c)) f(*b);
    }
  }
}

}  // namespace

void Lifecycle::Refresh(Behaviour& b) {
  SceneObject* object = b.sceneObject();
  if (!object) return;
  auto active = [&] { return b.alive() && object->alive() && object->activeInHierarchy(); };
  if (!b.awakened_ && active()) {
    b.awakened_ = true;
    Safely(&b, [&] { b.Awake(); });
  }
  const bool want = b.awakened_ && b.enabled_ && active();
  if (want == b.running_) return;
  // The flag flips before the callback, so that a change made inside it (disabling
  // itself in OnEnable) is seen as a change from the new state.
  b.running_ = want;
  if (want) {
    PlayerState::Current().AddRunning(&b);
    Safely(&b, [&] { b.OnEnable(); });
  } else {
    PlayerState::Current().RemoveRunning(&b);
    Safely(&b, [&] { b.OnDisable(); });
  }
}

void Lifecycle::ActivationChanged(SceneObject& root) {
  ++detail::ActivityEpochCounter();
  // Snapshots of the subtree and of each object's behaviours, as handles: callbacks may
  // destroy or add objects and components while the walk goes on. Below the root, an
  // object inactive in itself is left out with its subtree: it is inactive in the
  // hierarchy before and after this change, so none of its behaviours runs or has
  // routines, and a callback that activates it on the way walks it on its own.
  WalkBuffers::Lease lease;
  std::vector<Ref<SceneObject>>& objects = lease->objects;
  std::vector<Ref<Behaviour>>& behaviours = lease->behaviours;
  objects.emplace_back(&root);
  CollectActiveChildren(root, objects);
  for (const Ref<SceneObject>& ref : objects) {
    SceneObject* object = ref.get();
    if (!object) continue;
    for (Component* c : object->components()) {
      if (auto* b = dynamic_cast<Behaviour*>(c)) behaviours.emplace_back(b);
    }
    for (const Ref<Behaviour>& behaviour : behaviours) {
      Behaviour* b = behaviour.get();
      if (!b) continue;
      Refresh(*b);
      if (b->alive() && !object->activeInHierarchy()) b->StopAllRoutines();
    }
    behaviours.clear();
  }
}

void Lifecycle::DestroyObject(SceneObject& root) {
  // Mark the whole tree first, so that callbacks can neither add to it nor move parts
  // of it away. Parts already being destroyed on their own are left to that.
  std::vector<SceneObject*> all;
  CollectSubtree(root, all);
  std::vector<SceneObject*> objects;
  for (SceneObject* o : all) {
    if (o == &root || o->MarkDestroying()) objects.push_back(o);
  }
  for (SceneObject* o : objects) {
    for (Component* c : o->components())
      c->MarkDestroying();
  }

  ForEachBehaviour(objects, [](Behaviour& b) {
    Refresh(b);  // OnDisable for the running ones
    b.StopAllRoutines();
    b.CancelInvoke();
  });
  ForEachBehaviour(objects, [](Behaviour& b) {
    if (b.awakened_) Safely(&b, [&] { b.OnDestroy(); });
  });

  root.transform()->Unlink();
  // Children first, each object after its components.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    SceneObject* o = *it;
    const std::vector<Component*> components = o->components();
    for (Component* c : components)
      c->FinishDestroy();
    o->FinishDestroy();
  }
}

void Lifecycle::DestroyComponent(Component& component) {
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    Refresh(*b);
    b->StopAllRoutines();
    b->CancelInvoke();
    if (b->awakened_) Safely(b, [&] { b->OnDestroy(); });
  }
  if (SceneObject* o = component.sceneObject()) o->RemoveComponent(&component);
  component.sceneObject_ = nullptr;
  component.FinishDestroy();
}

void Lifecycle::RunStart() {
  // Most frames start nothing: the walk runs only when a behaviour not yet started has
  // joined the list since the last one.
  PlayerState& state = PlayerState::Current();
  if (!state.TakeStartsDue()) return;
  state.ForEachRunning(PlayerState::kEveryBehaviour, [](Behaviour& b) {
    if (!b.running_ || b.started_) return;
    b.started_ = true;
    Safely(&b, [&] { b.Start(); });
  });
}

namespace {
template <class F>
void RunStarted(uint8_t frameSteps, F&& step) {
  PlayerState::Current().ForEachRunning(frameSteps, [&step](Behaviour& b) {
    if (b.isActiveAndEnabled()) step(b);
  });
}
}  // namespace

void Lifecycle::RunUpdate() {
  RunStarted(BehaviourPasses::kUpdate, [](Behaviour& b) {
    if (b.started_) Safely(&b, [&] { b.Update(); });
  });
}

void Lifecycle::RunFixedUpdate() {
  RunStarted(BehaviourPasses::kFixedUpdate, [](Behaviour& b) {
    if (b.started_) Safely(&b, [&] { b.FixedUpdate(); });
  });
}

void Lifecycle::RunLateUpdate() {
  RunStarted(BehaviourPasses::kLateUpdate, [](Behaviour& b) {
    if (b.started_) Safely(&b, [&] { b.LateUpdate(); });
  });
}

void Lifecycle::RunApplicationQuit() {
  RunStarted(PlayerState::kEveryBehaviour,
             [](Behaviour& b) { Safely(&b, [&] { b.OnApplicationQuit(); }); });
}

}  // namespace engine

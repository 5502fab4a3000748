#include "engine/core/Lifecycle.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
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
  std::vector<SceneObject*> objects;
  CollectSubtree(root, objects);
  std::vector<Ref<SceneObject>> refs(objects.begin(), objects.end());
  for (const Ref<SceneObject>& ref : refs) {
    SceneObject* object = ref.get();
    if (!object) continue;
    const std::vector<Ref<Component>> components(object->components().begin(),
                                                 object->components().end());
    for (const Ref<Component>& c : components) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (!b) continue;
      Refresh(*b);
      if (b->alive() && !object->activeInHierarchy()) b->StopAllRoutines();
    }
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
  for (const Ref<Behaviour>& ref : PlayerState::Current().runningSnapshot()) {
    Behaviour* b = ref.get();
    if (!b || !b->running_ || b->started_) continue;
    b->started_ = true;
    Safely(b, [&] { b->Start(); });
  }
}

namespace {
template <class F>
void RunStarted(F&& step) {
  for (const Ref<Behaviour>& ref : PlayerState::Current().runningSnapshot()) {
    Behaviour* b = ref.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    step(*b);
  }
}
}  // namespace

void Lifecycle::RunUpdate() {
  RunStarted([](Behaviour& b) {
    if (b.started_) Safely(&b, [&] { b.Update(); });
  });
}

void Lifecycle::RunFixedUpdate() {
  RunStarted([](Behaviour& b) {
    if (b.started_) Safely(&b, [&] { b.FixedUpdate(); });
  });
}

void Lifecycle::RunLateUpdate() {
  RunStarted([](Behaviour& b) {
    if (b.started_) Safely(&b, [&] { b.LateUpdate(); });
  });
}

void Lifecycle::RunApplicationQuit() {
  RunStarted([](Behaviour& b) { Safely(&b, [&] { b.OnApplicationQuit(); }); });
}

}  // namespace engine

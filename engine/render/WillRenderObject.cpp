/*
 * Keeps one list of live implementers, which constructors join and the destructor leaves. Notify
 * walks it twice in effect: it first collects the behaviours the camera is about to draw, then
 * calls them, so a call may create or destroy implementers without disturbing the walk.
 */
#include "engine/render/WillRenderObject.h"

#include <algorithm>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Every live implementer, in the order made; the few that exist are walked per render
// instead of every renderer of the world.
std::vector<IWillRenderObject*>& Implementers() {
  // Allocated once and not freed, so an implementer destroyed during program exit still finds a
  // list to leave.
  static auto* list = new std::vector<IWillRenderObject*>();
  return *list;
}

bool DrawnBy(const Camera& camera, const SceneObject& object) {
  if (!camera.DrawsLayer(object.layer())) return false;
  for (const Renderer* renderer : object.GetComponents<Renderer>()) {
    if (renderer->isActiveAndEnabled()) return true;
  }
  return false;
}

}  // namespace

IWillRenderObject::IWillRenderObject() {
  Implementers().push_back(this);
}

// A copy is an object of its own and must be listed under its own address; assignment leaves the
// list alone.
IWillRenderObject::IWillRenderObject(const IWillRenderObject&) {
  Implementers().push_back(this);
}

IWillRenderObject::~IWillRenderObject() {
  std::erase(Implementers(), this);
}

bool WillRenderObject::Notify(Camera& camera) {
  if (Implementers().empty()) return false;
  // Held as references first: a call may destroy another implementer.
  std::vector<Ref<Behaviour>> due;
  for (IWillRenderObject* implementer : Implementers()) {
    auto* behaviour = dynamic_cast<Behaviour*>(implementer);
    if (behaviour != nullptr && behaviour->isActiveAndEnabled() &&
        DrawnBy(camera, *behaviour->sceneObject())) {
      due.emplace_back(behaviour);
    }
  }
  bool called = false;
  for (const Ref<Behaviour>& entry : due) {
    Behaviour* behaviour = entry.get();
    // Asked again because an earlier call may have destroyed or disabled this one since it was
    // collected.
    if (behaviour == nullptr || !behaviour->isActiveAndEnabled()) continue;
    auto* implementer = dynamic_cast<IWillRenderObject*>(behaviour);
    if (implementer == nullptr) continue;
    called = true;
    Lifecycle::Safely(behaviour, [implementer] { implementer->OnWillRenderObject(); });
  }
  return called;
}

}  // namespace engine

#include "engine/core/ObjectTable.h"

#include <algorithm>

#include "engine/runtime/Engine.h"

namespace engine {

ObjectTable::ObjectTable() = default;

ObjectTable::~ObjectTable() {
  // Objects still owned here are freed without callbacks; their handles read null.
  FreeGraveyard();
  while (!owned_.empty()) {
    auto node = owned_.extract(owned_.begin());
  }
}

ObjectTable& ObjectTable::Current() {
  return Engine::Get().objects();
}

void ObjectTable::AdoptObject(std::unique_ptr<Object> object) {
  if (!object) return;
  const int32_t id = object->id_;
  owned_[id] = std::move(object);
}

Object* ObjectTable::Find(int32_t instanceId) const {
  auto it = owned_.find(instanceId);
  return it != owned_.end() && it->second->alive() ? it->second.get() : nullptr;
}

void ObjectTable::Bury(Object* object) {
  auto it = owned_.find(object->id_);
  if (it == owned_.end() || it->second.get() != object) return;
  graveyard_.push_back(std::move(it->second));
  owned_.erase(it);
}

void ObjectTable::ScheduleDestroy(Object* object, double due) {
  if (!object || !object->alive()) return;
  pending_.push_back({Ref<Object>(object), due});
}

void ObjectTable::DestroyDue(double now) {
  // Destructions requested by the callbacks that run here wait for the next pass.
  std::vector<Pending> due;
  auto split = std::stable_partition(pending_.begin(), pending_.end(), [now](const Pending& p) {
    return p.object != nullptr && p.due > now + 1e-6;  // float delays
  });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
  pending_.erase(split, pending_.end());
  for (const Pending& p : due)
    Object::DestroyImmediate(p.object.get());
}

void ObjectTable::DestroyAll() {
  pending_.clear();
  // Destroying one object may destroy others (its components and children), so walk
  // by id and look each up again.
  for (int32_t id = 0;;) {
    auto it = owned_.upper_bound(id);
    if (it == owned_.end()) break;
    id = it->first;
    if (it->second->alive()) Object::DestroyImmediate(it->second.get());
  }
}

void ObjectTable::FreeGraveyard() {
  // Destructors may destroy further objects (a routine frame holding a handle), so loop.
  while (!graveyard_.empty()) {
    std::vector<std::unique_ptr<Object>> dead;
    dead.swap(graveyard_);
    dead.clear();
  }
}

}  // namespace engine

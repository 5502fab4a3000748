#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// Owns every engine object of one world, from creation until destruction. Destroyed
// objects move to a graveyard that is freed at the end of each frame, so that raw
// pointers held within one call stay valid while their handles already read null.
class ObjectTable {
 public:
  ObjectTable();
  ~ObjectTable();
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  // The table of the current world.
  static ObjectTable& Current();

  // Takes ownership of a new object; returns it.
  template <class T>
  T* Adopt(std::unique_ptr<T> object) {
    T* raw = object.get();
    AdoptObject(std::unique_ptr<Object>(std::move(object)));
    return raw;
  }

  int32_t NextId() { return nextId_++; }
  // The live object with this instance id, or null.
  Object* Find(int32_t instanceId) const;
  size_t liveCount() const { return owned_.size(); }

  // Destruction requested by Object::Destroy: due at `due` seconds of scaled time.
  void ScheduleDestroy(Object* object, double due);
  // Destroys every scheduled object whose time has come.
  void DestroyDue(double now);
  // Destroys every object still alive, in creation order.
  void DestroyAll();
  // Frees the memory of destroyed objects.
  void FreeGraveyard();

 private:
  friend class Object;
  void AdoptObject(std::unique_ptr<Object> object);
  void Bury(Object* object);

  struct Pending {
    Ref<Object> object;
    double due;
  };

  int32_t nextId_ = 1;
  std::map<int32_t, std::unique_ptr<Object>> owned_;
  std::vector<std::unique_ptr<Object>> graveyard_;
  std::vector<Pending> pending_;
};

// Creates an engine object that is not a scene object or component (a texture, a
// material, a mesh) and hands it to the object table.
template <class T, class... A>
T* NewObject(A&&... args) {
  return ObjectTable::Current().Adopt(std::make_unique<T>(std::forward<A>(args)...));
}

}  // namespace engine
